/*
 * Checks what materials store and share, which cameras the static Camera queries find and in what
 * order, how a projection override takes effect, and how the texture limit shrinks sides. The
 * camera fixture creates its cameras in its own World, yet Camera::all and Camera::main find them
 * without being handed it. The texture limit is static as well, so its test resets it before
 * ending.
 */
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/camera.h"
#include "engine/media/material.h"
#include "engine/media/quality_settings.h"
#include "log_watch.h"

using eng::Camera;
using eng::Color;
using eng::Material;
using eng::World;

namespace {

TEST(MaterialTest, ColourPropertiesGetSetAndHas) {
  auto body = Material::make("body_3");
  const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
  EXPECT_TRUE(body->has_color("_Color"));
  EXPECT_FALSE(body->has_color("_ColOut"));

  body->set_color("_ColOut", red);
  body->set_color("_ColIn", blue);
  body->set_color(Color{0, 1, 0, 1});
  EXPECT_EQ(body->get_color("_ColOut"), red);
  EXPECT_EQ(body->get_color("_ColIn"), blue);
  EXPECT_EQ(body->get_color("_Color"), (Color{0, 1, 0, 1}));  // the main colour is "_Color"
  body->set_color("_ColIn", red);
  EXPECT_EQ(body->get_color("_ColIn"), red);
  EXPECT_EQ(body->color_property_names(), (std::vector<std::string>{"_ColIn", "_ColOut", "_Color"}));

  LogWatch log;
  // A missing colour is not fatal: the read gives black and logs one warning that names both the
  // material and the property.
  EXPECT_EQ(body->get_color("_Missing"), Color::black());
  ASSERT_EQ(log.warnings().size(), 1u);
  EXPECT_NE(log.warnings()[0].find("body_3"), std::string::npos);
  EXPECT_NE(log.warnings()[0].find("_Missing"), std::string::npos);
}

TEST(MaterialTest, SharedMaterialShowsChangesEverywhereAndACloneDoesNot) {
  auto body = Material::make("body");
  auto garage_copy = body;  // the race car holds the same material
  auto decal = std::make_shared<eng::Texture>(eng::Texture::solid(2, 2, Color::white(), "decal_1"));
  body->set_main_texture(decal);
  body->set_color("_ColOut", Color{1, 0, 0, 1});
  EXPECT_EQ(garage_copy->main_texture(), decal);
  EXPECT_EQ(garage_copy->get_color("_ColOut"), (Color{1, 0, 0, 1}));

  // The clone gets its own colours but points to the same texture object.
  auto own = body->clone();
  own->set_color("_ColOut", Color::black());
  EXPECT_EQ(body->get_color("_ColOut"), (Color{1, 0, 0, 1}));
  EXPECT_EQ(own->main_texture(), decal);
}

struct CameraTest : ::testing::Test {
  World world;
  Camera& add(const char* name, float depth, const char* tag = "Untagged") {
    eng::GameObject& o = world.create(name);
    o.set_tag(tag);
    Camera& c = o.add<Camera>();
    c.depth = depth;
    return c;
  }
};

TEST_F(CameraTest, AllListsActiveEnabledCamerasByDepthAndMainIsTheFirstTagged) {
  Camera& hud = add("hud", 5);
  Camera& sky = add("sky", -1);
  Camera& chase = add("chase", 0, "MainCamera");
  Camera& mirror = add("mirror", 0, "MainCamera");  // same depth: creation order
  // off and hidden have the lowest depths and the main tag, so they would head both results if the
  // enabled or active state were ignored.
  Camera& off = add("off", -5, "MainCamera");
  off.set_enabled(false);
  Camera& hidden = add("hidden", -4, "MainCamera");
  hidden.game_object().set_active(false);

  EXPECT_EQ(Camera::all(), (std::vector<Camera*>{&sky, &chase, &mirror, &hud}));
  EXPECT_EQ(Camera::main(), &chase);
  chase.set_enabled(false);
  EXPECT_EQ(Camera::main(), &mirror);
  mirror.game_object().set_tag("Untagged");
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, ProjectionOverrideReplacesThePerspective) {
  Camera& cam = add("flip", 0);
  cam.field_of_view = 90;
  const eng::Mat4 standard = cam.projection_matrix(2);
  EXPECT_FLOAT_EQ(standard[0], 0.5f);  // cot(45 deg) / aspect
  EXPECT_FLOAT_EQ(standard[5], 1);
  EXPECT_FLOAT_EQ(standard[11], -1);

  // Scaling x by -1 on the right negates the first column, so 0.5 becomes -0.5 and the elements at
  // 5 and 10 stay. Mirroring also reverses triangle winding, hence invert_culling.
  cam.projection_override = eng::multiply(cam.default_projection_matrix(2), eng::scale_matrix({-1, 1, 1}));
  cam.invert_culling = true;
  const eng::Mat4 mirrored = cam.projection_matrix(2);
  EXPECT_FLOAT_EQ(mirrored[0], -0.5f);
  EXPECT_FLOAT_EQ(mirrored[5], 1);
  EXPECT_FLOAT_EQ(mirrored[10], standard[10]);
}

TEST(QualityTest, TextureLimitHalvesUploadSidesAndIsClamped) {
  eng::QualitySettings::set_master_texture_limit(1);
  EXPECT_EQ(eng::QualitySettings::limited_side(1024), 512);
  // A side of 1 stays 1, since halving it would leave 0.
  EXPECT_EQ(eng::QualitySettings::limited_side(1), 1);
  eng::QualitySettings::set_master_texture_limit(-3);
  EXPECT_EQ(eng::QualitySettings::master_texture_limit, 0);
  eng::QualitySettings::reset();
}

}  // namespace
