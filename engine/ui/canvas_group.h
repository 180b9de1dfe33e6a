#pragma once
// A canvas group controls a whole branch of the UI at once.
//
//   alpha            multiplies the opacity of every graphic under it; nested
//                    groups multiply (0.5 inside 0.5 draws at 0.25);
//   interactable     false makes every selectable under it non-interactable;
//   blocks_raycasts  false makes every graphic under it invisible to the pointer
//                    (whatever is below is hit instead).
// Only enabled groups count; a group affects its own object and its descendants.
#include "engine/core/component.h"
#include "engine/core/operations.h"

namespace eng {

class GameObject;

class CanvasGroup : public Component {
  KB_COMPONENT(CanvasGroup)
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocks_raycasts = true;

  static void register_operations(OperationTable& ops);
  void set_alpha(float a);
  void set_interactable(bool on) { interactable = on; }
  void set_blocks_raycasts(bool on) { blocks_raycasts = on; }
};

// Product of the alphas of the groups on `object` and above it.
float group_alpha(const GameObject& object);
// False when any group on `object` or above it is not interactable.
bool groups_allow_interaction(const GameObject& object);
// False when any group on `object` or above it does not block raycasts.
bool groups_block_raycasts(const GameObject& object);

}  // namespace eng
