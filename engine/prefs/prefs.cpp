/*
 * Keeps an unowned pointer to the current store, which must outlive its use here.
 */
#include "engine/prefs/prefs.h"

namespace eng {
namespace {
PrefStore* current_store = nullptr;
}

PrefStore& prefs() {
  if (current_store) return *current_store;
  static PrefStore memory_only;
  return memory_only;
}

void set_current_prefs(PrefStore* store) { current_store = store; }

}  // namespace eng
