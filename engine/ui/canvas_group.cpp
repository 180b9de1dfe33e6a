/*
 * Combines the canvas groups that apply to an object by walking from it up to the top on each
 * query. for_each_group() does the walk and skips disabled groups, and each query folds one field
 * over it. The folds start at 1 or true, so an object without groups is opaque, interactable and
 * hit by the pointer.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/object.h"
#include "engine/core/operations.h"

namespace eng {

namespace {
template <class F>
void for_each_group(const GameObject& object, F&& f) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    for (CanvasGroup* g : o->get_all<CanvasGroup>()) {
      if (g->enabled()) f(*g);
    }
  }
}
}  // namespace

void CanvasGroup::register_operations(OperationTable& ops) {
  ops.add("set_alpha", &CanvasGroup::set_alpha);
  ops.add("set_interactable", &CanvasGroup::set_interactable);
  ops.add("set_blocks_raycasts", &CanvasGroup::set_blocks_raycasts);
}

void CanvasGroup::set_alpha(float a) { alpha = clamp01(a); }

float group_alpha(const GameObject& object) {
  float a = 1;
  // The public field can be written without set_alpha(), so it is clamped again here.
  for_each_group(object, [&](const CanvasGroup& g) { a *= clamp01(g.alpha); });
  return a;
}

bool groups_allow_interaction(const GameObject& object) {
  bool ok = true;
  for_each_group(object, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
  return ok;
}

bool groups_block_raycasts(const GameObject& object) {
  bool ok = true;
  for_each_group(object, [&](const CanvasGroup& g) { ok = ok && g.blocks_raycasts; });
  return ok;
}

}  // namespace eng
