/*
 * Accumulates yaw and pitch speeds and turns them into a camera position on a sphere around the
 * target. Automatic turning and dragging feed the same yaw speed, so one blends into the other
 * without a jump. update() adds the automatic part; late_update() then adds the drag, moves the
 * camera and damps both speeds. cam_press() switches between the two sources.
 */
#include "game/garage/garagecamer.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/garage/camera_math.h"

namespace game {

void garagecamer::register_operations(eng::OperationTable& ops) {
  ops.add("cam_press", &garagecamer::cam_press);
  ops.add("set_zero", &garagecamer::set_zero);
}

void garagecamer::start() {
  gc = eng::Ref<garagecamer>(*this);
  rotationYAxis = -42;
  rotationXAxis = 21;
  autoRotateValue = 1;
  distance = 16;
}

void garagecamer::update() {
  // The sign is refreshed after use, so a change of autoRotateReverse acts from the next frame.
  if (autoRotateOn) velocityX += autoRotateSpeed * autoRotateValue * world().time().delta_time;
  autoRotateValue = autoRotateReverse ? -1.0f : 1.0f;
}

eng::Vec2 garagecamer::drag_step() const {
  const eng::Input& in = eng::Input::instance();
  eng::Vec2 d{in.axis("Mouse X"), in.axis("Mouse Y")};
  if (in.touch_count() > 0 && iscamera_move) d = in.touches().front().delta * 0.125f;
  return d;
}

void garagecamer::late_update() {
  eng::GameObject* shown = target.get();
  if (!shown || !isdrag) return;
  const eng::Input& in = eng::Input::instance();
  const eng::Vec2 d = drag_step();
  const bool held = in.button_held(eng::PointerButton::left) || in.touch_count() > 0;
  if (held && iscamera_move) {
    velocityX += d.x * xSpeed * 0.05f;
    velocityY += d.y * ySpeed * 0.02f;
  }
  rotationYAxis += velocityX;
  rotationXAxis = ClampAngle(rotationXAxis - velocityY, yMinLimit, yMaxLimit);

  const eng::Quat r = pitch_yaw(rotationXAxis, rotationYAxis);
  transform().set_rotation(r);
  // The offset points backwards along the view, so the target stays centred at any angle.
  transform().set_position(shown->transform().position() + r * eng::Vec3{0, 0, -distance});

  // Clamped so a long frame stops the motion instead of reversing it: 0.02 s removes 4% of the
  // speed, 0.5 s or more removes all.
  const float decay = eng::clamp01(world().time().delta_time * smoothTime);
  velocityX = eng::lerp(velocityX, 0.0f, decay);
  velocityY = eng::lerp(velocityY, 0.0f, decay);
}

void garagecamer::cam_press(bool pressed) {
  iscamera_move = pressed;
  if (pressed) isdrag = true;
  xSpeed = ySpeed = pressed ? 2.0f : 0.0f;
  autoRotateOn = !pressed;  // turns by itself again as soon as it is let go
}

void garagecamer::set_zero() {
  transform().set_rotation(eng::Quat::identity());
  transform().set_position(eng::Vec3::zero());
}

float garagecamer::ClampAngle(float angle, float min, float max) { return clamp_turn_angle(angle, min, max); }

}  // namespace game
