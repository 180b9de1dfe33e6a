#include "game/online/eased_model.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/wheel_collider.h"

namespace game {
namespace {

bool holds_a_collider(const eng::GameObject& o) {
  return !o.get_all_in_children<eng::Collider>(true).empty() ||
         !o.get_all_in_children<eng::WheelCollider>(true).empty();
}

}  // namespace

void EasedModel::start() { find_parts(); }

void EasedModel::find_parts() {
  found_ = true;
  parts_.clear();
  std::vector<const eng::GameObject*> wheels;
  if (const auto* car = game_object().get<eng::CarController>()) {
    for (const eng::CarWheel& w : car->wheels) {
      if (const eng::GameObject* v = w.visual.get()) wheels.push_back(v);
    }
  }
  for (eng::GameObject* child : game_object().children()) {
    if (holds_a_collider(*child)) continue;
    Part p;
    p.object = eng::Ref<eng::GameObject>(*child);
    p.placed_each_frame = std::find(wheels.begin(), wheels.end(), child) != wheels.end();
    p.position = child->transform().local_position();
    p.rotation = child->transform().local_rotation();
    parts_.push_back(p);
  }
}

void EasedModel::body_jumped(eng::Vec3 from, eng::Quat from_rotation, eng::Vec3 from_velocity) {
  const eng::Transform& body = transform();
  const eng::Time& time = world().time();
  // Where the model was to be drawn, as an offset from where the body is now
  // drawn on by its new lead: the state moves nothing that is seen.
  const eng::Vec3 drawn = from + offset_ + from_velocity * static_cast<float>(lead_seconds());
  const eng::Quat drawn_rotation = turn_ * from_rotation;
  // The state put the body where the car is now, not at the last physics step.
  body_ahead_ = time.time - time.fixed_time;
  const eng::Rigidbody* b = game_object().get<eng::Rigidbody>();
  const eng::Vec3 lead = b ? b->velocity() * static_cast<float>(lead_seconds()) : eng::Vec3{};
  offset_ = drawn - body.position() - lead;
  turn_ = (drawn_rotation * body.rotation().inverse()).normalized();
  if (offset_.length() > kSnapMetres) {
    offset_ = {};
    turn_ = eng::Quat::identity();
  }
}

// How far the frame's end stands past the body's own time: its last physics
// step, moved on by the last state's placing.
double EasedModel::lead_seconds() const {
  const eng::Time& time = world().time();
  return std::clamp(time.time + time.delta_time - (time.fixed_time + body_ahead_),
                    -static_cast<double>(time.fixed_delta_time), kMostLead);
}

void EasedModel::late_update() {
  if (!found_) find_parts();
  const eng::Time& time = world().time();
  const float keep = std::exp(-time.delta_time / kEaseSeconds);
  offset_ = offset_ * keep;
  turn_ = slerp(eng::Quat::identity(), turn_, keep).normalized();
  if (offset_.length_squared() < 1e-8f) offset_ = {};
  const eng::Rigidbody* body = game_object().get<eng::Rigidbody>();
  lead_ = body ? body->velocity() * static_cast<float>(lead_seconds()) : eng::Vec3{};
  draw_parts();
}

// Each part drawn as if the whole car stood at the body's pose moved by the
// offset and turned by the turn about the body's origin.
void EasedModel::draw_parts() {
  const eng::Transform& body = transform();
  const eng::Vec3 at = body.position();
  const eng::Quat facing = body.rotation();
  // The same move in the car's own frame, for the parts placed by local pose.
  const eng::Quat local_turn = (facing.inverse() * turn_ * facing).normalized();
  const eng::Vec3 shift = offset_ + lead_;
  const eng::Vec3 local_offset = facing.inverse() * shift;
  for (const Part& p : parts_) {
    eng::GameObject* o = p.object.get();
    if (!o) continue;
    if (p.placed_each_frame) {
      const eng::Vec3 w = o->transform().position();
      o->transform().set_position_and_rotation(at + shift + turn_ * (w - at), turn_ * o->transform().rotation());
    } else {
      o->transform().set_local_position(local_offset + local_turn * p.position);
      o->transform().set_local_rotation(local_turn * p.rotation);
    }
  }
}

}  // namespace game
