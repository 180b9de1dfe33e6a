#pragma once
// The main-menu controller. It owns the session state (SessionState's statics,
// reached as MenuManager::ai_level_no and so on) and publishes itself through
// MenuManager::instance while the main menu is loaded.
#include "engine/core/object.h"
#include "game/profile/session_state.h"

namespace game {

class MenuManager : public eng::Component, public SessionState {
  KB_COMPONENT(MenuManager)

 protected:
  void start() override { instance = this; }
};

}  // namespace game
