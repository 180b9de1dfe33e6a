/*
 * Reads the day-night cycle's applied mood once per check_sky call, keeps the answer in lit_, and
 * sets beams and glows from it.
 */
#include "game/effects/lamp_lights.h"

#include "game/effects/day_night_cycle.h"
#include "game/effects/day_night_moods.h"

namespace game {

void LampLights::register_operations(eng::OperationTable& ops) { ops.add("check_sky", &LampLights::check_sky); }

void LampLights::check_sky() {
  const DayNightCycle* cycle = DayNightCycle::instance.get();
  // Without a cycle, lit_ becomes false and the lamps go dark.
  lit_ = cycle && is_night_mood(cycle->applied());
  for (const auto& beam : beams) {
    if (eng::Projector* p = beam.get()) p->set_enabled(lit_);
  }
  for (const auto& glow : glows) {
    if (eng::GameObject* g = glow.get()) g->set_active(lit_);
  }
}

}  // namespace game
