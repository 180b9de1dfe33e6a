/*
 * Passes a focus change to the Application first, then to the current world if one exists.
 */
#include "platform/focus.h"

#include "engine/app/application.h"
#include "engine/core/world.h"

namespace platform {

void report_application_focus(bool has_focus) {
  eng::Application::instance().set_focus(has_focus);
  if (eng::World* w = eng::World::current()) w->set_application_focus(has_focus);
}

}  // namespace platform
