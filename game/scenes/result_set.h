#pragma once
// The set both result scenes stand their podium in: a plaza before a
// grandstand full of supporters with banners along its front, and the track's
// skyline behind; and the podium's steps, each lit along its foot.
#include "engine/core/math.h"
#include "game/art/mesh_builder.h"

namespace game {

// The plaza, the grandstand (from z = 10 back) and the skyline, for a camera
// in front of the podium looking along +z.
void add_result_backdrop(art::MeshBuilder& m);

// One step of the podium standing on the ground: `centre` at its middle,
// `size` its size; `trim` edges its top and marks its front (gold for the
// winner, silver for second).
void add_podium_step(art::MeshBuilder& m, eng::Vec3 centre, eng::Vec3 size, eng::Color trim);

// A gold cup standing on its foot at the origin, about 1.3 high.
void add_trophy_cup(art::MeshBuilder& m);

}  // namespace game
