/*
 * Keeps one analytics reporter registered across scene loads and switches data collection on when
 * its component starts. Either awake() or Instance() may register the reporter first, and one that
 * is being destroyed no longer counts as registered.
 */
#include "game/analytics/custom_events.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "platform/analytics.h"

namespace game {

CustomEvents* CustomEvents::Instance() {
  if (CustomEvents* registered = instance_.get(); registered && !registered->is_destroying()) return registered;
  eng::World* w = eng::World::current();
  CustomEvents* found = w ? w->find_first<CustomEvents>() : nullptr;
  if (found) found->register_self();
  return found;
}

void CustomEvents::register_operations(eng::OperationTable& ops) {
  ops.add("event_call_name", &CustomEvents::event_call_name);
}

void CustomEvents::register_self() {
  instance_ = *this;
  // Set on the root, not on the reporter's own object, which may be a child.
  game_object().root().set_persistent(true);
}

void CustomEvents::awake() {
  CustomEvents* registered = instance_.get();
  // A reporter already registered through Instance() is not a duplicate of itself, so it registers
  // again with the same result.
  if (registered && registered != this && !registered->is_destroying()) {
    world().destroy(game_object());
    return;
  }
  register_self();
}

void CustomEvents::on_destroy() {
  if (instance_.get() == this) instance_.reset();
}

void DataCollectionSwitch::start() {
  try {
    platform::first_analytics().set_collection_enabled(true);
  } catch (const std::exception& e) {
    eng::log::info("analytics data collection could not be switched on: {}", e.what());
  }
}

}  // namespace game
