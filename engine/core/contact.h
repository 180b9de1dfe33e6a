#pragma once
// What trigger and collision callbacks receive. The physics module fills these;
// the core only delivers them.
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {

class Component;
class GameObject;

struct Contact {
  Ref<Component> other_collider;  // the other side's collider component
  Ref<GameObject> other_object;   // the object that carries it
  Ref<GameObject> other_root;     // the top of that object's hierarchy
  Vec3 point;                     // world contact point (collisions only)
  Vec3 normal;                    // pointing from the other body to this one
  Vec3 relative_velocity;
  float impulse = 0;
};

}  // namespace eng
