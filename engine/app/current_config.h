#pragma once
// The effective configuration of the running game, set once by the application
// after the file is read. Modules read their settings through config().
// Without a current configuration (unit tests) config() returns an empty one
// whose getters log an error and return the type's default.
#include "engine/app/config.h"

namespace eng {

const Config& config();
Config& mutable_config();  // the harness adjusts stand-in settings through this
void set_current_config(Config* config);

}  // namespace eng
