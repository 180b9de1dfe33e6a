/*
 * Links waypoints into a chain that hands out the position to aim for, and moves a body round a
 * list of checkpoints from a fixed-step hook held while its component is enabled.
 */
#include "game/ai/waypoint.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"

namespace game {

void Waypoint::awake() {
  if (!next) eng::log::warning("This waypoint is not connected,you need to set the next waypoint!");
  if (isStart) start = eng::Ref<Waypoint>(*this);
}

void Waypoint::on_destroy() {
  if (start.get() == this) start.reset();
}

eng::Vec3 Waypoint::target_position(eng::Vec3 from) const {
  const eng::Vec3 own = transform().position();
  const Waypoint* n = next.get();
  if (n && eng::distance(from, own) < 6) return n->transform().position();
  return own;
}

void SWS::on_enable() {
  // The hook captures a reference, not a bare pointer, so a call after the component is gone does
  // nothing.
  eng::Ref<SWS> self(*this);
  hook_ = world().add_hook(eng::Hook::fixed_step, [self] {
    if (SWS* s = self.get()) s->step();
  });
}

void SWS::on_disable() {
  if (hook_) world().remove_hook(hook_);
  hook_ = 0;
}

void SWS::step() {
  auto* body = game_object().get<eng::Rigidbody>();
  if (checkpoints.empty()) {
    if (body) body->set_velocity({});
    return;
  }
  // The list is public and may have shrunk since the last step, so the index is brought back into
  // range before use.
  if (counter_ >= static_cast<int>(checkpoints.size())) counter_ = 0;
  const eng::GameObject* target = checkpoints[static_cast<std::size_t>(counter_)].get();
  if (!target) return;
  direction_ = target->transform().position() - transform().position();
  const float length = direction_.length();
  if (length > 1e-4f) transform().set_rotation(eng::Quat::look_rotation(direction_ / length));
  // direction_ still points at the checkpoint just reached; the turn to the next one starts on the
  // following step.
  if (length < distance) counter_ = (counter_ + 1) % static_cast<int>(checkpoints.size());
  if (body) body->set_velocity(direction_.normalized() * actualSpeed);
}

}  // namespace game
