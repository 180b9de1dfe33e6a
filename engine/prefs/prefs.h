#pragma once
// The process-wide preference store. The application opens one PrefStore before
// the first scene and makes it current; game code reaches it through prefs().
// Without a current store (a unit test that set none) prefs() returns a
// memory-only store, so reads and writes still behave.
#include "engine/prefs/pref_store.h"

namespace eng {

PrefStore& prefs();
void set_current_prefs(PrefStore* store);

}  // namespace eng
