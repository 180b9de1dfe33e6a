#pragma once
// Showing and hiding an object through its handle: an object that is gone is
// neither shown nor hidden (a screen's panels, a race's props).
#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace eng {

inline void set_active(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.get()) g->set_active(on);
}

// Whether the panel itself is switched on (its parents aside).
inline bool shown(const Ref<GameObject>& o) {
  const GameObject* g = o.get();
  return g && g->active_self();
}

}  // namespace eng
