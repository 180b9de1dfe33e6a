#pragma once
// The looks of the free-drive playground: daylight, sky and haze, grass, a
// stadium-shaped road loop with kerbs round the lot, parking bays, scenery,
// and the looks of the lot's physical props.
#include "engine/core/math.h"

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace game {

// Builds the art first when it is missing.
void dress_playground(eng::World& world);

enum class PropKind { cone, crate, wall };
// The meshes of the props (the kit's cone and wall, and a crate); built once.
void add_prop_meshes();
// Gives a physical prop of `size` (its box collider, centred on the object) the
// kit's look, stretched to that size. Needs add_prop_meshes() first.
bool show_prop(eng::GameObject& prop, PropKind kind, eng::Vec3 size);

}  // namespace game
