// Every generated mesh shows its outside: the renderer keeps triangles that are
// counter-clockwise seen from outside in its left-handed frame (x right, y up,
// z forward), where the right-hand cross product of such a triangle's edges
// points inwards, against the face's normal. A mesh wound the other way is drawn
// inside out: the far faces show, lit from the wrong side (the road and ground
// once took no sun and no headlight).
#include <gtest/gtest.h>

#include <string>

#include "engine/render/mesh.h"
#include "game/art/mesh_builder.h"
#include "game/art/track_kit.h"

namespace {

// Triangles whose winding puts their outside where their normal is not.
int inside_out_triangles(const eng::Mesh& mesh) {
  int wrong = 0;
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const eng::Vertex& a = mesh.vertices[mesh.indices[i]];
    const eng::Vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
    const eng::Vec3 c = mesh.vertices[mesh.indices[i + 2]].position;
    const eng::Vec3 right_hand = eng::cross(b - a.position, c - a.position);
    if (eng::dot(right_hand, a.normal) > 0) ++wrong;
  }
  return wrong;
}

TEST(MeshWinding, ABuiltBoxIsCounterClockwiseFromOutside) {
  game::art::MeshBuilder m;
  m.box({0, 0, 0}, {2, 1, 3});
  const auto box = m.finish("box");
  ASSERT_FALSE(box->indices.empty());
  EXPECT_EQ(inside_out_triangles(*box), 0);
}

TEST(MeshWinding, EveryKitMeshShowsItsOutside) {
  for (const auto& mesh : game::art::build_track_kit()) {
    EXPECT_EQ(inside_out_triangles(*mesh), 0) << mesh->name;
  }
}

}  // namespace
