/*
 * Holds the pointer behind config() and mutable_config(); it does not own the Config, which must
 * stay alive while set.
 */
#include "engine/app/current_config.h"

namespace eng {
namespace {
Config* current = nullptr;
Config& empty_config() {
  static ConfigSchema schema;
  static Config c(schema);
  return c;
}
}  // namespace

const Config& config() { return current ? *current : empty_config(); }
Config& mutable_config() { return current ? *current : empty_config(); }
void set_current_config(Config* c) { current = c; }

}  // namespace eng
