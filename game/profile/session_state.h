#pragma once
// The session state: choices carried from one scene to the next. Process-wide,
// never saved; a new process starts from these values. Reached as MenuManager's
// statics (MenuManager::ai_level_no), since the main-menu controller owns them.
#include <memory>
#include <string>

#include "engine/core/handle.h"

namespace eng {
struct Sprite;
}

namespace game {

class MenuManager;

struct SessionState {
  static inline int mode_num = 1;
  static inline int scene_num = 1;
  static inline int level_num = 1;
  static inline eng::Ref<MenuManager> instance;
  static inline std::shared_ptr<eng::Sprite> avtar_sprite;
  static inline bool isaimode = false;
  static inline bool ismultiplayer = false;
  static inline bool isofflinemode = false;
  static inline int ai_level_no = 1;
  static inline int ai_car_textute = 0;
  static inline bool setcaroff = false;
  static inline bool dohide = false;
  static inline float level_time = 0;
  static inline std::string ai_difficluty;
  static inline bool frommultiplayer = false;

  // Back to the values of a new process (tests only; the game never resets them).
  static void reset_for_tests();
};

inline void SessionState::reset_for_tests() {
  mode_num = 1;
  scene_num = 1;
  level_num = 1;
  instance.reset();
  avtar_sprite.reset();
  isaimode = ismultiplayer = isofflinemode = false;
  ai_level_no = 1;
  ai_car_textute = 0;
  setcaroff = dohide = false;
  level_time = 0;
  ai_difficluty.clear();
  frommultiplayer = false;
}

}  // namespace game
