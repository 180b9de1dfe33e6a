// The renderer's parts that need no GL: UTF-8 decoding, matrices, texture
// limits and particle emission.
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/quality_settings.h"
#include "engine/render/font.h"
#include "engine/render/gpu_cache.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_math.h"

namespace {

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
  for (const auto& c : cases) EXPECT_EQ(eng::decode_utf8(c.text), c.expected) << c.text;
}

TEST(RenderMath, ViewMatrixPutsWhatTheCameraFacesDownMinusZAndKeepsRightOnTheRight) {
  eng::Quat yaw = eng::Quat::from_euler({0, 90, 0});  // facing +x
  eng::Mat4 view = eng::view_matrix({1, 2, 3}, yaw);
  eng::Vec3 ahead = eng::transform_point(view, {1 + 5, 2, 3});
  EXPECT_NEAR(ahead.z, -5, 1e-4);
  EXPECT_NEAR(ahead.x, 0, 1e-4);
  eng::Vec3 right = eng::transform_point(view, eng::Vec3{1, 2, 3} + yaw * eng::Vec3::right());
  EXPECT_NEAR(right.x, 1, 1e-4);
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
    EXPECT_EQ(d.width, eng::QualitySettings::limited_side(64));
    EXPECT_EQ(d.width, c.width);
    EXPECT_EQ(d.height, c.height);
    EXPECT_TRUE(d.is_consistent());
  }
  // The black corner pixel is averaged in, not dropped or kept whole.
  eng::Texture half = eng::downscaled(t, 1);
  EXPECT_NEAR(half.pixel(0, 0).r, 0.75f, 0.01f);
  eng::QualitySettings::reset();
}

class Particles : public ::testing::Test {
 protected:
  eng::World world;
  eng::ParticleSystem& ps = world.create("fx").add<eng::ParticleSystem>();
};

TEST_F(Particles, PlayEmitsAtTheRateAndStopLetsTheLivingOnesFinish) {
  EXPECT_TRUE(ps.is_playing());  // play on awake
  ps.emission_rate = 50;
  ps.start_lifetime = 1;
  for (int i = 0; i < 10; ++i) ps.simulate(0.02f);
  EXPECT_EQ(ps.particles().size(), 10u);
  ps.stop();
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
  ps.simulate(0.1f);
  EXPECT_EQ(ps.particles().size(), 50u);
  ps.simulate(0.15f);
  EXPECT_FALSE(ps.is_playing());
}

TEST_F(Particles, GravityPullsParticlesDownAndTheyLeaveFromTheEmitter) {
  ps.gravity_modifier = 1;
  ps.start_speed = 0;
  ps.emission_rate = 0;
  ps.game_object().transform().set_position({5, 1, 0});
  ps.emit(1);
  EXPECT_EQ(ps.particles()[0].position, (eng::Vec3{5, 1, 0}));
  ps.simulate(0.5f);
  EXPECT_LT(ps.particles()[0].position.y, 1 - 1.0f);
  EXPECT_TRUE(eng::Operations::call(ps, "stop"));
  EXPECT_FALSE(ps.is_playing());
}

}  // namespace
