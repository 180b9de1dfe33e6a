// The renderer's parts that need no GL: UTF-8 decoding, matrices, texture
// limits, the grouping of big meshes and particle emission.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/quality_settings.h"
#include "engine/render/font.h"
#include "engine/render/gpu_cache.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_math.h"

namespace {

// Calls the engine's rendering helpers directly and checks the values they return. The mesh tests
// build their input with quad_row, and triangles_in turns an index range into an unordered set, so
// regrouped triangles can be compared with the originals. The particle tests get a new World with
// one ParticleSystem each and move time on by hand through simulate. The texture test changes a
// global setting and resets it at its end.
TEST(Utf8, DecodesValidSequencesAndReplacesBrokenOnes) {
  const struct {
    std::string text;
    std::u32string expected;
  } cases[] = {
      {"abc", U"abc"},
      {"\xc3\x84rger", U"\u00c4rger"},
      {"\xe2\x82\xac 5", U"\u20ac 5"},
      {"\xf0\x9f\x9a\x97", U"\U0001F697"},
      {"a\xffz", U"a\uFFFDz"},
      {"\xe2\x82", U"\uFFFD\uFFFD"},            // cut short
      {"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a UTF-16 surrogate
  };
  // Each byte of a broken sequence becomes its own U+FFFD: two bytes cut short give two, the three
  // surrogate bytes give three, and the z after \xff still decodes.
  for (const auto& c : cases) EXPECT_EQ(eng::decode_utf8(c.text), c.expected) << c.text;
}

TEST(RenderMath, ViewMatrixPutsWhatTheCameraFacesDownMinusZAndKeepsRightOnTheRight) {
  eng::Quat yaw = eng::Quat::from_euler({0, 90, 0});  // facing +x
  eng::Mat4 view = eng::view_matrix({1, 2, 3}, yaw);
  eng::Vec3 ahead = eng::transform_point(view, {1 + 5, 2, 3});
  EXPECT_NEAR(ahead.z, -5, 1e-4);
  EXPECT_NEAR(ahead.x, 0, 1e-4);
  // One metre along the camera's own right must come out as x = +1; -1 would mean a mirrored
  // picture.
  eng::Vec3 right = eng::transform_point(view, eng::Vec3{1, 2, 3} + yaw * eng::Vec3::right());
  EXPECT_NEAR(right.x, 1, 1e-4);
  // Rotation, translation and unequal scales together need a full inverse; transposing the
  // rotation part, enough for a rigid transform, would fail here.
  eng::Mat4 m = eng::model_matrix({1, 2, 3}, yaw, {2, 3, 4});
  eng::Mat4 round_trip = eng::multiply(m, eng::inverse(m));
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(round_trip[static_cast<std::size_t>(i)], i % 5 == 0 ? 1 : 0, 1e-5) << i;
}

TEST(TextureLimit, UploadSizeFollowsTheMasterTextureLimit) {
  eng::Texture t = eng::Texture::solid(64, 32, {1, 0, 0, 1});
  t.set_pixel(0, 0, {0, 0, 0, 1});
  const struct { int limit, width, height; } cases[] = {{0, 64, 32}, {1, 32, 16}, {2, 16, 8}, {3, 8, 4}};
  for (const auto& c : cases) {
    eng::QualitySettings::set_master_texture_limit(c.limit);
    eng::Texture d = eng::downscaled(t, c.limit);
    // limited_side reads the global limit while downscaled is handed it, so both ways must give
    // the same width: at limit 2, 64 becomes 16.
    EXPECT_EQ(d.width, eng::QualitySettings::limited_side(64));
    EXPECT_EQ(d.width, c.width);
    EXPECT_EQ(d.height, c.height);
    EXPECT_TRUE(d.is_consistent());
  }
  // The black corner pixel is averaged in, not dropped or kept whole.
  eng::Texture half = eng::downscaled(t, 1);
  // At limit 1 this pixel averages a 2x2 block of one black and three red pixels: (0 + 1 + 1 + 1)
  // / 4 = 0.75.
  EXPECT_NEAR(half.pixel(0, 0).r, 0.75f, 0.01f);
  // The checks above are EXPECTs, which carry on after a failure, so the global limit is put back
  // for later tests even then.
  eng::QualitySettings::reset();
}

// A mesh of `quads` unit quads in a row along x, `gap` metres apart, in two submeshes.
eng::Mesh quad_row(int quads, float gap) {
  eng::Mesh m;
  for (int i = 0; i < quads; ++i) {
    const float x = static_cast<float>(i) * gap;
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (eng::Vec3 p : {eng::Vec3{x, 0, 0}, eng::Vec3{x + 1, 0, 0}, eng::Vec3{x + 1, 0, 1}, eng::Vec3{x, 0, 1}})
      m.vertices.push_back({p});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});  // facing up
    // The first submesh ends after quad number quads / 2: of 1200 quads it gets 0 to 600, which is
    // 601, and the second gets 599.
    if (i == quads / 2) m.end_submesh();
  }
  m.end_submesh();
  return m;
}

// Ignores the order of triangles but not their winding: 0 1 2 rewritten as 1 2 0 counts as another
// triangle, and a duplicate must occur as often on both sides. The range must lie within the
// indices and hold whole triangles, as nothing is checked here.
std::multiset<std::array<std::uint32_t, 3>> triangles_in(const std::vector<std::uint32_t>& indices, eng::Submesh r) {
  std::multiset<std::array<std::uint32_t, 3>> out;
  for (std::uint32_t t = r.first_index; t < r.first_index + r.index_count; t += 3)
    out.insert({indices[t], indices[t + 1], indices[t + 2]});
  return out;
}

TEST(MeshClusters, ABigMeshIsGroupedBySquareWithinEachSubmeshKeepingEveryTriangleAsWound) {
  const eng::Mesh row = quad_row(1200, 1.5f);  // 2400 triangles over 1.8 km
  std::vector<std::uint32_t> indices;
  const auto clusters = eng::cluster_mesh(row, indices);
  ASSERT_EQ(clusters.size(), row.submeshes.size());
  // An ASSERT, because the ranges of the row are used below to read the new indices unchecked.
  ASSERT_EQ(indices.size(), row.indices.size());
  for (std::size_t s = 0; s < clusters.size(); ++s) {
    const eng::Submesh range = row.submeshes[s];
    SCOPED_TRACE(s);
    // The same triangles, each with its corners in their order, in the same submesh.
    EXPECT_EQ(triangles_in(indices, range), triangles_in(row.indices, range));
    std::uint32_t at = range.first_index;
    for (const eng::GpuCluster& c : clusters[s]) {
      EXPECT_EQ(c.range.first_index, at);  // one after another, covering the submesh
      at += c.range.index_count;
      for (std::uint32_t i = c.range.first_index; i < c.range.first_index + c.range.index_count; ++i) {
        const eng::Vec3 p = row.vertices[indices[i]].position;
        EXPECT_TRUE(p.x >= c.bounds.min.x && p.x <= c.bounds.max.x && p.z >= c.bounds.min.z && p.z <= c.bounds.max.z);
      }
      // The extra 1.5 m leaves room for triangles that reach over the border of the square they
      // are grouped by; each one here is 1 m wide.
      EXPECT_LE(c.bounds.max.x - c.bounds.min.x, eng::kClusterSide + 1.5f);
      // The row's quads face straight up, so every group faces up without spread.
      EXPECT_EQ(c.facing, (eng::Vec3{0, 1, 0}));
      EXPECT_NEAR(c.spread, 1, 1e-5f);
    }
    EXPECT_EQ(at, range.first_index + range.index_count);
    EXPECT_GT(clusters[s].size(), 10u);
  }
}

// A face can be seen when its normal is within 90 degrees of the direction to the eye. From {150,
// 300, 0} that direction is about 153 degrees from straight down, and a 30 degree tilt still
// leaves 123, so the group is away. From {300, 100, 0} it is about 108, and the tilt brings it to
// 78, so a face may show.
TEST(MeshClusters, AGroupFacesAwayOnlyFromAnEyeBehindEveryOneOfItsTriangles) {
  // A group of 10 m x 10 m round the origin, one metre thick, its faces turned
  // up to 30 degrees from straight down.
  const eng::GpuCluster down{{0, 6}, {{-5, -0.5f, -5}, {5, 0.5f, 5}}, {0, -1, 0}, std::cos(30 * eng::kDegToRad)};
  const struct {
    const char* where;
    eng::Vec3 eye;
    // Cosine of the widest angle between a face and the group's facing: 1 is no tilt, and -1 is
    // 180 degrees, with which a group is kept from any eye.
    float spread;
    bool away;
  } cases[] = {
      {"high above", {0, 200, 0}, down.spread, true},
      {"high above and to the side", {150, 300, 0}, down.spread, true},
      {"above but so far aside that a tilted face may turn to it", {300, 100, 0}, down.spread, false},
      {"level with it", {100, 0, 0}, down.spread, false},
      {"below", {0, -50, 0}, down.spread, false},
      {"inside its bounds", {0, 0, 0}, down.spread, false},
      {"high above, with a degenerate triangle", {0, 200, 0}, -1, false},
  };
  for (const auto& c : cases) {
    eng::GpuCluster g = down;
    g.spread = c.spread;
    EXPECT_EQ(eng::faces_away(g, c.eye), c.away) << c.where;
  }
}

TEST(MeshClusters, SmallOrCompactMeshesAndBrokenIndicesAreUploadedAsTheyAre) {
  const struct {
    const char* what;
    // The first two meshes each miss one condition: 200 triangles are too few although they span
    // 397 m, and 2400 triangles are enough but lie within 13 m.
    eng::Mesh mesh;
  } cases[] = {
      {"few triangles", quad_row(100, 4)},
      {"many triangles in one square", quad_row(1200, 0.01f)},
      {"an index past the vertices",
       [] {
         eng::Mesh m = quad_row(1200, 1.5f);
         // The 4800 vertices have indices 0 to 4799, so 4800 is the first bad one. It alone makes
         // cluster_mesh decline both submeshes.
         m.indices[7] = static_cast<std::uint32_t>(m.vertices.size());
         return m;
       }()},
  };
  for (const auto& c : cases) {
    std::vector<std::uint32_t> indices;
    EXPECT_TRUE(eng::cluster_mesh(c.mesh, indices).empty()) << c.what;
    EXPECT_EQ(indices, c.mesh.indices) << c.what;
  }
}

TEST(MeshUpload, EachDistinctVertexIsUploadedOnceAndEveryTriangleKeepsItsCorners) {
  // A quad written as two triangles of three vertices each, as the mesh
  // builder writes faces, and a red triangle on one of its corners.
  eng::Mesh m;
  const eng::Vec3 p[4] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
  for (int corner : {0, 1, 2, 0, 2, 3}) m.vertices.push_back({p[corner]});
  for (eng::Vec3 q : {p[2], eng::Vec3{2, 0, 1}, eng::Vec3{2, 0, 2}})
    m.vertices.push_back({q, {0, 1, 0}, {}, {1, 0, 0, 1}});
  for (std::uint32_t i = 0; i < 9; ++i) m.indices.push_back(i);
  m.indices.push_back(99);  // out of range: left for the draw to skip, as before
  // shared_vertices rewrites the indices it is given, so it works on a copy and m.indices stays
  // for the comparison.
  std::vector<std::uint32_t> indices = m.indices;
  const std::vector<eng::Vertex> shared = eng::shared_vertices(m.vertices, indices);
  EXPECT_EQ(shared.size(), 4u + 3u);  // the red corner is not the quad's
  ASSERT_EQ(indices.size(), m.indices.size());
  for (std::size_t i = 0; i < 9; ++i) {
    const eng::Vertex& was = m.vertices[m.indices[i]];
    const eng::Vertex& is = shared[indices[i]];
    EXPECT_EQ(is.position, was.position) << i;
    EXPECT_EQ(is.color.r, was.color.r) << i;
  }
  EXPECT_EQ(indices[9], 99u);
}

class Particles : public ::testing::Test {
 protected:
  eng::World world;
  // Initialised from world, so it must stay declared after it.
  eng::ParticleSystem& ps = world.create("fx").add<eng::ParticleSystem>();
};

TEST_F(Particles, PlayEmitsAtTheRateAndStopLetsTheLivingOnesFinish) {
  EXPECT_TRUE(ps.is_playing());  // play on awake
  ps.emission_rate = 50;
  ps.start_lifetime = 1;
  for (int i = 0; i < 10; ++i) ps.simulate(0.02f);
  EXPECT_EQ(ps.particles().size(), 10u);
  ps.stop();
  // The oldest particle is now at most 0.7 s old, within its 1 s lifetime. The next step takes
  // even the youngest to 1.1 s or more.
  ps.simulate(0.5f);
  EXPECT_EQ(ps.particles().size(), 10u);
  EXPECT_TRUE(ps.is_alive());
  ps.simulate(0.6f);
  EXPECT_TRUE(ps.particles().empty());
  EXPECT_FALSE(ps.is_alive());
}

TEST_F(Particles, OneShotStopsEmittingAfterItsDurationAndMaxParticlesCaps) {
  ps.looping = false;
  ps.duration = 0.2f;
  ps.emission_rate = 1000;
  ps.max_particles = 50;
  ps.start_lifetime = 5;
  ps.play();
  // 0.1 s at 1000 a second would give 100 particles, twice the cap.
  ps.simulate(0.1f);
  EXPECT_EQ(ps.particles().size(), 50u);
  // 0.25 s in all is past the 0.2 s duration, so playing ends although the particles' 5 s are far
  // from over.
  ps.simulate(0.15f);
  EXPECT_FALSE(ps.is_playing());
}

TEST_F(Particles, GravityPullsParticlesDownAndTheyLeaveFromTheEmitter) {
  ps.gravity_modifier = 1;
  ps.start_speed = 0;
  // With no emission over time, the particle from emit stays the only one, and index 0 keeps
  // meaning it.
  ps.emission_rate = 0;
  ps.game_object().transform().set_position({5, 1, 0});
  ps.emit(1);
  EXPECT_EQ(ps.particles()[0].position, (eng::Vec3{5, 1, 0}));
  ps.simulate(0.5f);
  // Half a second of free fall is about 0.5 * 9.81 * 0.25 = 1.2 m, enough to take it from y = 1 to
  // below 0.
  EXPECT_LT(ps.particles()[0].position.y, 1 - 1.0f);
  EXPECT_TRUE(eng::Operations::call(ps, "stop"));
  EXPECT_FALSE(ps.is_playing());
}

}  // namespace
