#pragma once
// The session state: choices carried from one scene to the next. Held by the
// session (game/session/session.h), never saved; a new process, and
// reset_session(), start from these values. Reached as MenuManager's statics
// (MenuManager::ai_level_no), since the main-menu controller owns them.
#include <memory>
#include <string>

#include "engine/core/handle.h"
#include "game/session/session.h"

namespace eng {
struct Sprite;
}

namespace game {

class MenuManager;

struct SessionState {
  static inline int& mode_num = session_value<int>(1);
  static inline int& scene_num = session_value<int>(1);
  static inline int& level_num = session_value<int>(1);
  static inline InstanceSlot<MenuManager>& instance = session_instance<MenuManager>();
  static inline std::shared_ptr<eng::Sprite>& avtar_sprite = session_value<std::shared_ptr<eng::Sprite>>();
  static inline bool& isaimode = session_value<bool>(false);
  static inline bool& ismultiplayer = session_value<bool>(false);
  static inline bool& isofflinemode = session_value<bool>(false);
  static inline int& ai_level_no = session_value<int>(1);
  static inline int& ai_car_textute = session_value<int>(0);
  static inline bool& setcaroff = session_value<bool>(false);
  static inline bool& dohide = session_value<bool>(false);
  static inline float& level_time = session_value<float>(0);
  static inline std::string& ai_difficluty = session_value<std::string>();
  static inline bool& frommultiplayer = session_value<bool>(false);
};

}  // namespace game
