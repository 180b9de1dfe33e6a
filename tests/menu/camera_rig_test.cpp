// The menu camera rig's moves between the menu and garage framings, over the
// garage orbit that keeps turning the camera round the car.
#include "game/menu/camera_rig.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/core/world.h"
#include "engine/media/animator.h"
#include "game/garage/garagecamer.h"

namespace {

constexpr float kMove = game::kCameraMoveSeconds;
// The two framings differ in closer and in both shift axes, so a rig that ends at the wrong one,
// or mixes them, fails on every component.
const game::CameraFraming kMenu{.closer = 0, .shift = {0.25f, 0}};
const game::CameraFraming kGarage{.closer = 5, .shift = {0, 0.9f}};

// The orbit shares its object with the camera, while the animator and the rig share a second one.
// Tests fire triggers on the animator and read the result from the rig and from the camera's
// transform.
class CameraRigWorld : public ::testing::Test {
 protected:
  CameraRigWorld() {
    app.set_headless(true);
    focus = &world.create("focus");
    focus->transform().set_position({1, 0.5f, -2});
    eng::GameObject& cam = world.create("garage_camera");
    camera = &cam.add<eng::Camera>();
    camera->field_of_view = 47;
    orbit = &cam.add<game::garagecamer>();
    orbit->target = focus;
    orbit->isdrag = true;
    orbit->autoRotateOn = true;
    orbit->autoRotateSpeed = 0.2f;
    eng::GameObject& rig_object = world.create("camera_rig");
    moves = &rig_object.add<eng::Animator>(game::camera_moves());
    rig = &rig_object.add<game::CameraRig>();
    rig->camera = camera;
    rig->menu_framing = kMenu;
    rig->garage_framing = kGarage;
    // One tick goes by before the test body, so a test starts with the camera already placed.
    frame();
  }
  ~CameraRigWorld() override { game::reset_session(); }

  void frame() { world.tick(1.0 / 60.0); }
  void run_seconds(float s) {
    // Adding 0.5 rounds to the nearest whole frame: 0.4 s gives 24.5, cut to 24 frames. Without it
    // a product just under a whole number would lose a frame.
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) frame();
  }

  // Where the camera stands from the car, in its own axes.
  eng::Vec3 seen_from_camera() const {
    const eng::Transform& t = camera->transform();
    // The inverse rotation turns the world offset into the camera's own axes, so the result does
    // not depend on how far the orbit has turned. With no framing applied, z is minus the orbit
    // distance.
    return t.rotation().inverse() * (t.position() - focus->transform().position());
  }

  eng::Application app;
  eng::World world;
  eng::GameObject* focus = nullptr;
  eng::Camera* camera = nullptr;
  game::garagecamer* orbit = nullptr;
  eng::Animator* moves = nullptr;
  game::CameraRig* rig = nullptr;
};

void expect_framing(const game::CameraFraming& got, const game::CameraFraming& want) {
  EXPECT_NEAR(got.closer, want.closer, 1e-4f);
  EXPECT_NEAR(got.shift.x, want.shift.x, 1e-4f);
  EXPECT_NEAR(got.shift.y, want.shift.y, 1e-4f);
}

struct Step {
  const char* trigger;
  float seconds;  // run after the trigger
};

struct MoveCase {
  std::string name;
  std::vector<Step> steps;
  bool ends_in_garage;
  const char* final_state;
};

// GoogleTest finds this by its name and prints the case name in a failure instead of the raw
// bytes.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class CameraRigMoves : public CameraRigWorld, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(CameraRigMoves, EndsAtTheFramingOfTheLastTrigger) {
  for (const Step& s : GetParam().steps) {
    moves->set_trigger(s.trigger);
    run_seconds(s.seconds);
  }
  // State and framing are checked apart, since the animator could name the right state while the
  // framing still lags behind.
  EXPECT_EQ(moves->current_state_name(), GetParam().final_state);
  const game::CameraFraming& want = GetParam().ends_in_garage ? kGarage : kMenu;
  expect_framing(rig->framing(), want);
  // On the orbit's line of sight, nearer and shifted across the view.
  const eng::Vec3 seen = seen_from_camera();
  EXPECT_NEAR(seen.x, want.shift.x, 1e-3f);
  EXPECT_NEAR(seen.y, want.shift.y, 1e-3f);
  // With the garage's closer of 5 the car is seen 5 units nearer than the orbit distance; with the
  // menu's 0 it stays at that distance.
  EXPECT_NEAR(seen.z, want.closer - orbit->distance, 1e-3f);
}

// The extra 0.2 s is 12 frames of slack, so a whole move has ended before anything is checked.
const float kAfter = kMove + 0.2f;
// The interrupted cases reverse a move part way. The two with a repeated or idle trigger prove it
// does not linger: a garageout fired in the menu must not pull the rig back out after the next
// garagein.
INSTANTIATE_TEST_SUITE_P(
    Triggers, CameraRigMoves,
    ::testing::Values(
        MoveCase{"into_the_garage", {{"garagein", kAfter}}, true, "garage"},
        MoveCase{"in_and_back_out", {{"garagein", kAfter}, {"garageout", kAfter}}, false, "menu"},
        MoveCase{"out_in_the_middle_of_going_in", {{"garagein", 0.4f}, {"garageout", kAfter}}, false, "menu"},
        MoveCase{"in_in_the_middle_of_coming_out",
                 {{"garagein", kAfter}, {"garageout", 0.3f}, {"garagein", kAfter}},
                 true,
                 "garage"},
        MoveCase{"out_while_in_the_menu_is_used_up", {{"garageout", 0.2f}, {"garagein", kAfter}}, true, "garage"},
        MoveCase{
            "in_twice_then_out", {{"garagein", kAfter}, {"garagein", 0.3f}, {"garageout", kAfter}}, false, "menu"}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

TEST_F(CameraRigWorld, MovesSmoothlyAndTurnsRoundWithoutAJump) {
  moves->set_trigger("garagein");
  run_seconds(kMove / 2);
  const game::CameraFraming half = rig->framing();
  // Halfway from 0 to 5 should be near 2.5; the wide bounds leave the easing curve free.
  EXPECT_GT(half.closer, 1.0f);
  EXPECT_LT(half.closer, 4.0f);
  moves->set_trigger("garageout");
  frame();
  EXPECT_NEAR(rig->framing().closer, half.closer, 0.1f);  // turns round from where it was
  float last = rig->framing().closer;
  for (int i = 0; i < 60; ++i) {
    frame();
    const float now = rig->framing().closer;
    EXPECT_LE(now, last + 1e-5f) << "frame " << i;  // heads back steadily
    // A snap back to the menu would drop closer by several units in one frame, far over this
    // bound.
    EXPECT_LT(last - now, 0.25f) << "frame " << i;
    last = now;
  }
}

TEST_F(CameraRigWorld, TheOrbitKeepsTurningDuringTheMove) {
  const float yaw_before = orbit->rotationYAxis;
  moves->set_trigger("garagein");
  run_seconds(kMove / 2);
  EXPECT_GT(orbit->rotationYAxis, yaw_before);
  const eng::Vec3 seen = seen_from_camera();
  // Compared with the live framing, not an end value, because the move is still under way here.
  EXPECT_NEAR(seen.z, rig->framing().closer - orbit->distance, 1e-3f);
}

TEST_F(CameraRigWorld, StaysPutWhenTheOrbitStops) {
  moves->set_trigger("garagein");
  run_seconds(kAfter);
  orbit->isdrag = false;  // the garage closes and the orbit stops placing the camera
  moves->set_trigger("garageout");
  run_seconds(kAfter);
  const eng::Vec3 at = camera->transform().position();
  run_seconds(1);
  const eng::Vec3 later = camera->transform().position();
  // If the rig added its framing to an already framed position each frame, the camera would creep
  // once the orbit stopped resetting it. A second without movement rules that out.
  EXPECT_NEAR((later - at).length(), 0.0f, 1e-4f);
  EXPECT_NEAR(seen_from_camera().z, kMenu.closer - orbit->distance, 1e-3f);
}

TEST_F(CameraRigWorld, EasesTheFieldOfViewTheMenuSets) {
  // The same field takes the wanted value and shows the eased one, so the rig has to tell a new
  // value written from outside from its own last write.
  camera->field_of_view = 55;
  run_seconds(kMove / 2);
  EXPECT_GT(camera->field_of_view, 48.0f);
  EXPECT_LT(camera->field_of_view, 54.0f);
  run_seconds(kMove);
  // Exact equality: the easing has to land on 55, not just come close. Setting 47 next shows that
  // a later write starts a new ease.
  EXPECT_FLOAT_EQ(camera->field_of_view, 55.0f);
  camera->field_of_view = 47;
  run_seconds(kAfter);
  EXPECT_FLOAT_EQ(camera->field_of_view, 47.0f);
}

}  // namespace
