#pragma once

#include "game/session/session.h"
// The car the player drives: one answer for every scene that puts the player in
// a car (parking, the free drive, the career and stand-in races, the guided
// drive, the online race) and for those that show or sound it (the podium, the
// engine sounds, the computer's launch torque).
//
// The garage publishes the roster index on its stand here (it is
// Modification::car_index), so the choice outlives the menu scene. Once a garage
// has shown a car in this process, that car is driven. Before that (a scene
// started directly, as the harness's --scene does) the stored selection
// "carmodels" is driven when that car is owned, else the scene's `fallback`.
namespace game {

namespace driven_car_detail {
inline int& index = session_value<int>(0);
inline bool& chosen = session_value<bool>(false);
}  // namespace driven_car_detail

int driven_car(int fallback);

}  // namespace game
