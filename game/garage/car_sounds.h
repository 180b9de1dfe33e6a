#pragma once
// The sounds of a roster car: its own engine loop (pitched by revs, louder with
// throttle), the idle layer, tyre skid and wind loops, and the one-shot sources
// for crashes and gear shifts, all from the game's synthesised clips.
#include <string_view>

namespace eng {
class GameObject;
}

namespace game {

// Returns false (and adds nothing) when the object has no car controller or
// the car has no art.
bool attach_car_sounds(eng::GameObject& car, std::string_view car_name);

}  // namespace game
