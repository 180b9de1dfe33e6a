// The free-drive playground as a player first sees it: the car, the road and
// the on-screen controls are all on the picture. Each is proved by drawing the
// frame again without it and counting the pixels that change.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/effects/day_night_cycle.h"
#include "game/scenes/scenes.h"
#include "render_fixture.h"

namespace {

using render_test::RenderTest;

class PlaygroundRender : public RenderTest {
 protected:
  static constexpr int kW = 640, kH = 360;
  static constexpr int kNoon = 7;
  static constexpr const char* kCar = "vw_golf_2011_final offline 1_2";

  void SetUp() override {
    RenderTest::SetUp();
    game::register_templates(*world_);
    game::register_scenes(*world_);
    world_->load_scene_now(8);
    // The lot opens in a random mood (on its first frame); these pictures are taken at noon.
    world_->tick(1.0 / 60);
    if (game::DayNightCycle* cycle = game::DayNightCycle::instance.get()) cycle->apply(kNoon);
    // Dark at noon anyway; left out because once their beam's shader has been
    // built in this binary, LeakSanitizer's scan at exit crashes on the
    // software renderer's thread-local storage when CTest runs it.
    if (eng::GameObject* lights = world_->find(std::string(kCar) + "/headlights")) lights->set_active(false);
    for (int i = 0; i < 30; ++i) world_->tick(1.0 / 60);  // the car settles, the chase camera catches up
  }

  int pixels_owed_to(const std::string& path) { return RenderTest::pixels_owed_to(path, kW, kH); }
};

TEST_F(PlaygroundRender, CarRoadAndControlsAreOnThePicture) {
  const int frame = kW * kH;
  int car = pixels_owed_to(std::string(kCar) + "/body");
  int road = pixels_owed_to("road");
  int controls = pixels_owed_to("Canvas");
  // The car fills a good patch in front of the chase camera, the road much of
  // the lower half, the controls their corners.
  EXPECT_GT(car, frame / 50) << car;
  EXPECT_GT(road, frame / 10) << road;
  EXPECT_GT(controls, frame / 40) << controls;
  EXPECT_LT(controls, frame / 3) << controls;
}

TEST_F(PlaygroundRender, TheLotsPropsHaveTheirLooks) {
  for (const char* prop : {"cone0", "crate0", "wall"}) {
    eng::GameObject* o = world_->find(std::string(prop) + "/visual");
    ASSERT_NE(o, nullptr) << prop;
    EXPECT_NE(o->get<eng::MeshRenderer>(), nullptr) << prop;
  }
  EXPECT_GT(pixels_owed_to("crate0/visual"), 0);  // ahead on the left of the start
}

}  // namespace
