// The garage's LOOK: held, a drag of the mouse swings the garage camera round
// the car far beyond its slow turn of its own; let go, it turns by itself again.
#include <cmath>

#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "game/garage/garagecamer.h"
#include "game/garage/hold_button.h"
#include "tests/scenes/scene_world.h"

namespace {

class GarageLook : public test::SceneWorld {
 protected:
  GarageLook() {
    store.set_int("racedemo", 2);
    store.set_int("tutorial", 1);
    store.set_int("enter_in_game", 1);
    store.set_int("car1", 1);
    store.set_int("carmodels", 1);
    world.load_scene_now(2);
    run(1.5);
    world.find("Canvas/menu_panel/garage_btn")->get<eng::Button>()->press();
    run(3);
  }
  ~GarageLook() override { eng::Input::instance().reset(); }
  float yaw() const { return game::garagecamer::gc->rotationYAxis; }
  // Degrees the camera turns in half a second while the mouse moves `drag` a frame.
  float turn_in_half_a_second(float drag) {
    const float before = yaw();
    for (int i = 0; i < 30; ++i) {
      eng::Input::instance().set_axis("Mouse X", drag);
      world.tick(1.0 / 60);
    }
    eng::Input::instance().set_axis("Mouse X", 0);
    return std::fabs(yaw() - before);
  }
  game::HoldButton& look() { return *world.find("Canvas/garage_panel/look_btn")->get<game::HoldButton>(); }
};

TEST_F(GarageLook, HoldingLookAndDraggingSwingsTheCamera) {
  const float by_itself = turn_in_half_a_second(0);
  look().on_pointer_down({});
  eng::Input::instance().set_button(eng::PointerButton::left, true);
  const float dragged = turn_in_half_a_second(30);
  EXPECT_GT(dragged, 5 * by_itself) << "turning by itself " << by_itself << " degrees";
  EXPECT_TRUE(game::garagecamer::gc->camera_moving());
  eng::Input::instance().set_button(eng::PointerButton::left, false);
  look().on_pointer_up({});
  EXPECT_FALSE(game::garagecamer::gc->camera_moving());
}

TEST_F(GarageLook, DraggingWithoutLookLeavesTheCameraTurningByItself) {
  const float by_itself = turn_in_half_a_second(0);
  eng::Input::instance().set_button(eng::PointerButton::left, true);
  const float dragged = turn_in_half_a_second(30);
  EXPECT_LT(dragged, 2 * by_itself);
}

}  // namespace
