#pragma once
// The notice that tells the player progress is not being saved: a band
// across the top of every screen, over every scene's UI, for as long as the
// profile's commits fail ("Progress cannot be saved: the disk is full"). The
// store keeps retrying every frame; the band goes away by itself once a commit
// works again. It is the game's own overlay, made on the first failure and
// kept across scene loads, so no scene needs to know about it.
#include <string>

#include "engine/core/handle.h"

namespace eng {
class GameObject;
class PrefStore;
class Text;
class World;
}  // namespace eng

namespace kerbside {

// What the band says for a failure `cause` ("the disk is full").
std::string save_notice_text(const std::string& cause);

class SaveNotice {
 public:
  // Shows, updates or hides the band after the frame's commit.
  void update(eng::World& world, const eng::PrefStore& prefs);

  // Above every scene's canvases.
  static constexpr int sort_order = 1000;

 private:
  void build(eng::World& world);

  eng::Ref<eng::GameObject> root_;
  eng::Ref<eng::Text> text_;
  std::string shown_;
};

}  // namespace kerbside
