/*
 * Connects a component to its object and world. Deferred calls and routines are passed on to the
 * World together with the component they belong to, so this class schedules nothing itself.
 * Everything here except stored flags is reached through owner_, which starts null and must be set
 * before these methods are used.
 */
#include "engine/core/component.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace eng {

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

void Component::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Set before the World is told, so code run by the notification already reads the new state.
  enabled_ = enabled;
  owner_->world().component_enabled_changed(*this);
}

bool Component::is_active_and_enabled() const {
  // The flags are tested first, so the owner is asked only for a component that is enabled, awake
  // and not being destroyed.
  return enabled_ && awakened_ && !destroying_ && owner_->active_in_hierarchy();
}

void Component::report_unregistered(std::string_view what) const {
  log::error("{} on {} \"{}\": the member function is not a registered operation of {}; nothing done", what,
             type_name(), owner_->path(), operation_table().full_type_name());
}

// A rate of -1 marks a single call; invoke_repeating passes its own rate through the same World
// function.
void Component::invoke(std::string_view operation, float delay) { world().invoke(*this, operation, delay, -1); }
void Component::invoke_repeating(std::string_view operation, float delay, float rate) {
  world().invoke(*this, operation, delay, rate);
}
void Component::cancel_invoke() { world().cancel_invoke(*this, {}); }
void Component::cancel_invoke(std::string_view operation) { world().cancel_invoke(*this, operation); }
bool Component::is_invoking() const { return world().is_invoking(*this, {}); }
bool Component::is_invoking(std::string_view operation) const { return world().is_invoking(*this, operation); }

RoutineHandle Component::start_routine(Routine routine) { return world().start_routine(*this, std::move(routine)); }
void Component::stop_routine(RoutineHandle handle) { world().stop_routine(handle); }
void Component::stop_all_routines() { world().stop_routines_of(*this); }

}  // namespace eng
