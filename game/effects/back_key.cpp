/*
 * Finds a scene's buttons by path, keeps them in order, and presses one of them when the back key
 * goes down.
 */
#include "game/effects/back_key.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/input/input.h"

namespace game {

bool BackKeySteps::back() {
  for (const eng::Ref<eng::Button>& step : steps) {
    eng::Button* b = step.get();
    if (!b || !b->game_object().active_in_hierarchy() || !b->is_interactable()) continue;
    // The search ends here even if press() returns false, so a later step is not pressed in its
    // place.
    return b->press();
  }
  return false;
}

void BackKeySteps::update() {
  if (eng::Input::instance().back_pressed()) back();
}

BackKeySteps& back_key_steps(eng::GameObject& root, std::initializer_list<std::string_view> paths) {
  auto& keys = root.add<BackKeySteps>();
  for (std::string_view path : paths) {
    eng::GameObject* o = root.find(path);
    if (eng::Button* b = o ? o->get<eng::Button>() : nullptr) {
      keys.steps.emplace_back(b);
    } else {
      eng::log::error("back key: no button at {}/{}", root.path(), path);
    }
  }
  return keys;
}

}  // namespace game
