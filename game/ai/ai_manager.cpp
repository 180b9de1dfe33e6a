#include "game/ai/ai_manager.h"

namespace game {

void AiManager::awake() { instance = eng::Ref<AiManager>(*this); }

void AiManager::on_destroy() {
  if (instance.get() == this) instance.reset();
}

}  // namespace game
