#pragma once
// Shows or hides an object through a reference that may have lost it (the
// object destroyed with its scene): a lost object is left alone.
#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace game {

inline void show_object(const eng::Ref<eng::GameObject>& object, bool on) {
  if (eng::GameObject* o = object.get()) o->set_active(on);
}

// Whether the object itself is switched on (its parents aside); false when it is gone.
inline bool object_shown(const eng::Ref<eng::GameObject>& object) {
  const eng::GameObject* o = object.get();
  return o && o->active_self();
}

}  // namespace game
