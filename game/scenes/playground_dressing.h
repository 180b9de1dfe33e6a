#pragma once
// The looks of the free-drive playground: daylight, sky and haze, grass, a
// stadium-shaped road loop with kerbs round the lot, parking bays, scenery,
// and meshes for the lot's physical props.
namespace eng {
class World;
}

namespace game {

void dress_playground(eng::World& world);

}  // namespace game
