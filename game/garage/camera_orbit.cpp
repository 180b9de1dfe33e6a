/*
 * Orbits a camera round a target using two accumulated angles. Touch movement feeds a velocity,
 * the velocity feeds the angles, and late_update turns those into a point at the set distance and
 * eases the camera towards it. Nothing moves while isdrag is false; a press sets it and a release
 * leaves it set.
 */
#include "game/garage/camera_orbit.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui_events.h"
#include "game/garage/camera_math.h"

namespace game {

void camera_orbit::register_operations(eng::OperationTable& ops) {
  ops.add("cam_press", &camera_orbit::cam_press);
  ops.add("changecameraangle", &camera_orbit::changecameraangle);
  ops.add("set_zero", &camera_orbit::set_zero);
}

void camera_orbit::on_enable() {
  gc = eng::Ref<camera_orbit>(*this);
  iscamera_move = false;
  starttouch = false;
}

void camera_orbit::start() {
  // Preset pairs sharing one index; both lists need five entries because changecameraangle wraps
  // after index 4.
  yangle = {-45, -45, 20, 140, 260};
  xangle = {40, 20, 20, 20, 20};
  rotationYAxis = -42;
  rotationXAxis = 21;
}

void camera_orbit::cam_press(bool pressed) {
  if (pressed) {
    autoRotateOn = false;
    iscamera_move = true;
    isdrag = true;
    xSpeed = ySpeed = 1;
  } else {
    // The inertia is left to die away on its own.
    iscamera_move = false;
    xSpeed = ySpeed = 0;
  }
}

void camera_orbit::changecameraangle() {
  // Only the angles jump; late_update eases the camera to the new view.
  rotationYAxis = yangle[static_cast<std::size_t>(counter)];
  rotationXAxis = xangle[static_cast<std::size_t>(counter)];
  counter = counter >= 4 ? 0 : counter + 1;
}

void camera_orbit::set_zero() {
  transform().set_rotation(eng::Quat::identity());
  transform().set_position(eng::Vec3::zero());
}

bool camera_orbit::PointIsOverUI(float x, float y) const {
  const eng::UiEvents* ui = GR ? GR : eng::UiEvents::attached();
  return ui && ui->raycast({x, y}) != nullptr;
}

float camera_orbit::ClampAngle(float angle, float min, float max) { return clamp_turn_angle(angle, min, max); }

void camera_orbit::read_touches() {
  for (const eng::Touch& t : eng::Input::instance().touches()) {
    if (t.phase == eng::TouchPhase::moved) {
      // A delta of 16 becomes a step of 2, which at speed 1 adds 0.4 to the velocity. With several
      // touches, the last one that moved or ended decides.
      const eng::Vec2 step = iscamera_move ? t.delta * 0.125f : eng::Vec2{};
      pointer_x = step.x;
      pointer_y = step.y;
    } else if (t.phase == eng::TouchPhase::ended) {
      pointer_x = pointer_y = 0;
    }
  }
  velocityX += xSpeed * pointer_x * 0.2f;
  rotationYAxis += velocityX;
  velocityY += ySpeed * pointer_y * 0.2f;
  rotationXAxis -= velocityY;
}

void camera_orbit::late_update() {
  eng::GameObject* car = target.get();
  if (!car || !isdrag) return;
  if (starttouch) read_touches();
  // Limited before the rotation is built, so a drag or leftover velocity cannot carry the pitch
  // past its range.
  rotationXAxis = ClampAngle(rotationXAxis, yMinLimit, yMaxLimit);

  const float dt = world().time().delta_time;
  const eng::Transform& t = car->transform();
  // Adding the car's yaw makes the orbit relative to the car: yaw 0 with pitch 0 is straight
  // behind it, whichever way it faces.
  const eng::Quat wanted = pitch_yaw(rotationXAxis, rotationYAxis + t.euler_angles().y);
  const eng::Vec3 orbit_point = t.position() + wanted * eng::Vec3{0, 0, -distance};
  transform().set_position(eng::lerp(transform().position(), orbit_point, eng::clamp01(dt * lookspeed)));
  transform().set_rotation(eng::slerp(transform().rotation(), wanted, eng::clamp01(rotationDamping * dt * 8)));
  // Inertia fades after it has been used; at smoothTime 5 and dt 0.02 a tenth goes each frame.
  velocityX = eng::lerp(velocityX, 0.0f, eng::clamp01(dt * smoothTime));
  velocityY = eng::lerp(velocityY, 0.0f, eng::clamp01(dt * smoothTime));
  // Aimed from the eased position, which may still be short of the orbit point, so the car stays
  // centred on the way.
  transform().look_at(t.position());
}

}  // namespace game
