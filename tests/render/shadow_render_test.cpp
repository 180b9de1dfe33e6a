// Where the sun's shadow falls, and what the frame may skip without the picture changing: meshes out of a
// camera's view, casters outside the shadow's volume, flat and tiny casters,
// and the still casters' layer while nothing it holds moved.
#include <gtest/gtest.h>

#include "engine/media/material.h"
#include "tests/render/render_fixture.h"

namespace render_test {
namespace {

// A white ground seen from 12 m straight above, lit at 45 degrees from -x, so a
// box floating 3 m up throws its shadow 3 m along +x (39 pixels at 320x180).
class ShadowRender : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    eng::QualitySettings::shadows = true;
    eng::GameObject& cam = world_->create("Main Camera");
    cam.set_tag("MainCamera");
    cam.transform().set_position({0, 12, 0});
    cam.transform().set_euler_angles({90, 0, 0});
    cam.add<eng::Camera>();
    camera = &cam;
    white = eng::Material::make("ground");
    white->set_color({1, 1, 1, 1});
    add_mesh(cube_mesh(1), white, {0, -0.5f, 0}).transform().set_local_scale({40, 1, 40});
    add_sun({1, -1, 0}, 0.1f);
  }
  // Red of the ground where the floating box's shadow falls (x metres from the centre).
  int ground_red_at(float x_metres) { return at(kWidth / 2 + static_cast<int>(x_metres * 13), kHeight / 2).r; }

  eng::GameObject* camera = nullptr;
  std::shared_ptr<eng::Material> white;
};

TEST_F(ShadowRender, ShadowMapShadowsTheGroundBesideAFloatingBoxWhenShadowsAreOn) {
  add_mesh(cube_mesh(1), white, {0, 3, 0});
  draw();
  EXPECT_TRUE(renderer_->stats().shadow_map);
  EXPECT_GT(ground_red_at(-3), 150) << "lit on the sun's side";
  EXPECT_LT(ground_red_at(3), 80) << "shadowed on the other";
  eng::QualitySettings::shadows = false;
  draw();
  EXPECT_FALSE(renderer_->stats().shadow_map);
  EXPECT_GT(ground_red_at(3), 150);
}

TEST_F(ShadowRender, StillCastersAreDrawnOnceAndTheShadowStaysUntilOneMoves) {
  eng::GameObject& box = add_mesh(cube_mesh(1), white, {0, 3, 0});
  bool kept = false;
  for (int i = 0; i < 2; ++i) {  // once the box has stood still for a frame, it goes into the kept layer
    draw();
    kept = kept || renderer_->stats().still_shadows_redrawn;
  }
  EXPECT_TRUE(kept);
  EXPECT_LT(ground_red_at(3), 80);
  for (int i = 0; i < 3; ++i) {
    draw();
    EXPECT_FALSE(renderer_->stats().still_shadows_redrawn) << "frame " << i;
    EXPECT_EQ(renderer_->stats().shadow_casters, 0) << "nothing drawn into the map";
    EXPECT_LT(ground_red_at(3), 80) << "the kept shadow still shows, frame " << i;
  }
  // Game code moves the box 4 m along -x: its shadow follows at once.
  box.transform().set_position({-4, 3, 0});
  draw();
  EXPECT_LT(ground_red_at(-1), 80);
  EXPECT_GT(ground_red_at(3), 150) << "no shadow left where it stood";
}

TEST_F(ShadowRender, AMovingCasterIsDrawnEveryFrameOverTheKeptLayer) {
  add_mesh(cube_mesh(1), white, {-4, 3, 0});
  eng::GameObject& car = add_mesh(cube_mesh(1), white, {4, 3, 0});
  draw();
  draw();
  car.transform().set_position({4, 3, -2});
  draw();  // the car leaves the kept layer once
  for (int i = 0; i < 4; ++i) {
    car.transform().set_position({4, 3, -1.5f + static_cast<float>(i) * 0.5f});
    draw();
    EXPECT_FALSE(renderer_->stats().still_shadows_redrawn) << "frame " << i;
    EXPECT_EQ(renderer_->stats().shadow_casters, 1) << "only the moving one, frame " << i;
    EXPECT_LT(ground_red_at(-1), 80) << "the still box's shadow, frame " << i;
  }
  EXPECT_LT(ground_red_at(7), 80) << "the moving box's shadow where it is now";
}

TEST_F(ShadowRender, FlatAndTinyObjectsAndCastersFarOutsideTheVolumeCastNothing) {
  auto flat = std::make_shared<eng::Mesh>();
  add_quad(*flat, -1, -1, 1, 1);
  add_mesh(flat, white, {0, 3, 0}).transform().set_euler_angles({90, 0, 0});  // lies level, 3 m up
  add_mesh(cube_mesh(0.1f), white, {0, 3, 1});
  add_mesh(cube_mesh(1), white, {0, 3, 400});
  draw();
  EXPECT_EQ(renderer_->stats().shadow_casters, 1) << "the ground only";
  EXPECT_GT(ground_red_at(3), 150);
}

TEST_F(ShadowRender, TheVolumeFollowsTheCameraSoShadowsShowWhereverItLooks) {
  add_mesh(cube_mesh(40), white, {100, -20, 0});
  add_mesh(cube_mesh(1), white, {100, 3, 0});
  camera->transform().set_position({100, 12, 0});
  draw();
  draw();
  EXPECT_LT(ground_red_at(3), 80);
}

TEST_F(ShadowRender, MeshesOutsideTheCameraViewAreNotSubmitted) {
  add_mesh(cube_mesh(1), white, {0, 3, 0});
  add_mesh(cube_mesh(1), white, {0, 30, 0});    // above the camera
  add_mesh(cube_mesh(1), white, {200, -1, 0});  // far to the side
  draw();
  EXPECT_EQ(renderer_->stats().culled, 2);
  EXPECT_EQ(renderer_->stats().triangles, 24) << "the ground and the floating box";
}

}  // namespace
}  // namespace render_test
