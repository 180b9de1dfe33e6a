/*
 * Each late update runs three steps in order: follow_state() turns the animator's state into a
 * framing in now_, ease_field_of_view() smooths the lens value, and place() rebuilds the camera's
 * position from now_ and the orbit's distance. Both easings keep a start, a goal and an eased
 * progress, but the framing takes its progress from the animator and the field of view from its
 * own clock.
 */
#include "game/menu/camera_rig.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/animator.h"
#include "game/garage/garagecamer.h"

namespace game {

CameraFraming blend(const CameraFraming& a, const CameraFraming& b, float t) {
  return {eng::lerp(a.closer, b.closer, t), {eng::lerp(a.shift.x, b.shift.x, t), eng::lerp(a.shift.y, b.shift.y, t)}};
}

// Clamping first lets a caller pass progress beyond 1, as the field-of-view clock does once a move
// is over. A progress of 0.25 gives 0.0625 × 2.5, about 0.156.
float ease_in_out(float t) {
  t = eng::clamp01(t);
  return t * t * (3 - 2 * t);
}

std::shared_ptr<const eng::AnimatorController> camera_moves() {
  static auto controller = [] {
    auto c = std::make_shared<eng::AnimatorController>();
    c->add_trigger("garagein");
    c->add_trigger("garageout");
    c->add_state({.name = "menu", .length = 1, .loop = true});
    c->add_state({.name = "to_garage", .tag = "moving", .length = kCameraMoveSeconds});
    c->add_state({.name = "garage", .length = 1, .loop = true});
    c->add_state({.name = "to_menu", .tag = "moving", .length = kCameraMoveSeconds});
    auto on = [](const char* trigger) { return std::vector{eng::AnimatorCondition::trigger(trigger)}; };
    for (const char* from : {"menu", "to_menu"})
      c->add_transition({.from = from, .to = "to_garage", .conditions = on("garagein")});
    for (const char* from : {"garage", "to_garage"})
      c->add_transition({.from = from, .to = "to_menu", .conditions = on("garageout")});
    c->add_transition({.from = "to_garage", .to = "garage", .has_exit_time = true});
    c->add_transition({.from = "to_menu", .to = "menu", .has_exit_time = true});
    // A trigger that finds the rig already there is used up, so it cannot
    // turn a later move round the moment it starts.
    c->add_transition({.from = "menu", .to = "menu", .conditions = on("garageout")});
    c->add_transition({.from = "garage", .to = "garage", .conditions = on("garagein")});
    return c;
  }();
  return controller;
}

CameraFraming CameraRig::target_for(std::string_view state) const {
  return state == "garage" || state == "to_garage" ? garage_framing : menu_framing;
}

void CameraRig::follow_state() {
  const eng::Animator* moves = game_object().get<eng::Animator>();
  if (!moves) return;
  const std::string_view state = moves->current_state_name();
  // Read before seen_state_ is filled in below. On the first frame the rig snaps to its goal, even
  // in a moving state, as there is no earlier framing to ease from.
  const bool first = seen_state_.empty();
  if (state != seen_state_) {
    seen_state_ = std::string(state);
    // now_ still holds the last frame's framing here, so a move reversed halfway continues from
    // there without a jump.
    from_ = now_;
  }
  const CameraFraming goal = target_for(state);
  if (first || moves->current_state_tag() != "moving") {
    now_ = goal;
    return;
  }
  now_ = blend(from_, goal, ease_in_out(moves->normalized_time()));
}

// The menu sets the field of view outright; the rig eases to each new value.
void CameraRig::ease_field_of_view(eng::Camera& cam) {
  if (fov_written_ < 0) fov_written_ = fov_from_ = fov_to_ = cam.field_of_view;
  // A value other than the one the rig last wrote means that someone else has set a new goal.
  // Going from 47 to 55, 0.4 s in gives an eased progress of 0.5 and so 51.
  if (cam.field_of_view != fov_written_) {
    fov_from_ = fov_written_;
    fov_to_ = cam.field_of_view;
    fov_clock_ = 0;
  }
  fov_clock_ += world().time().delta_time;
  fov_written_ = eng::lerp(fov_from_, fov_to_, ease_in_out(fov_clock_ / kCameraMoveSeconds));
  cam.field_of_view = fov_written_;
}

void CameraRig::place(eng::Camera& cam) const {
  const garagecamer* orbit = cam.game_object().get<garagecamer>();
  const eng::GameObject* focus = orbit ? orbit->target.get() : nullptr;
  if (!focus) return;
  eng::Transform& t = cam.transform();
  // The offset is in the camera's own axes, with negative z behind the focus: distance 16 and
  // closer 3 give z = -13.
  const eng::Vec3 offset{now_.shift.x, now_.shift.y, now_.closer - orbit->distance};
  t.set_position(focus->transform().position() + t.rotation() * offset);
}

void CameraRig::late_update() {
  eng::Camera* cam = camera.get();
  // Runs before the camera check so that framing() keeps up with the animator even without a
  // camera.
  follow_state();
  if (!cam) return;
  ease_field_of_view(*cam);
  place(*cam);
}

}  // namespace game
