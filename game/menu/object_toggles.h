#pragma once
// Showing and hiding the menu's panels through their handles: a panel that is
// gone is neither shown nor hidden.
#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace game {

inline void set_active(const eng::Ref<eng::GameObject>& o, bool on) {
  if (eng::GameObject* g = o.get()) g->set_active(on);
}

// Whether the panel itself is switched on (its parents aside).
inline bool shown(const eng::Ref<eng::GameObject>& o) {
  const eng::GameObject* g = o.get();
  return g && g->active_self();
}

}  // namespace game
