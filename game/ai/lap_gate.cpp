/*
 * Tells a finished lap from a mere touch of the finish trigger, using the sign of a root's
 * distance along a line's forward axis and a list of roots that left the halfway trigger beyond
 * its line.
 */
#include "game/ai/lap_gate.h"

#include <algorithm>

#include "engine/core/contact.h"
#include "engine/core/object.h"

namespace game {

float metres_past(const eng::Transform& line, eng::Vec3 point) {
  return eng::dot(point - line.position(), line.forward());
}

bool HalfwayGate::passed(const eng::GameObject& car) const {
  return std::any_of(passed_.begin(), passed_.end(),
                     [&car](const eng::Ref<eng::GameObject>& r) { return r.get() == &car; });
}

void HalfwayGate::on_trigger_exit(const eng::Contact& c) {
  eng::GameObject* car = c.other_root.get();
  if (!car) return;
  // Clearing the old entry first keeps a root listed at most once and takes the pass from a car
  // that backs out.
  std::erase_if(passed_, [car](const eng::Ref<eng::GameObject>& r) { return !r || r.get() == car; });
  if (metres_past(transform(), car->transform().position()) > 0) passed_.emplace_back(*car);
}

bool finishes_lap(const eng::Contact& c, const eng::GameObject& finish_line, const HalfwayGate* halfway) {
  const eng::GameObject* car = c.other_root.get();
  if (!car) return false;
  if (metres_past(finish_line.transform(), car->transform().position()) >= 0) return false;
  return !halfway || halfway->passed(*car);
}

}  // namespace game
