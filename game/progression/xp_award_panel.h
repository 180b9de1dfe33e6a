#pragma once
// The XP award panel of the result screens. When first shown it stores the
// level the total plus the award reaches (30 XP in the offline career, else
// 100), applies the award panel's rank ladder to the stored total (without the
// award), then fills its bar towards the new total. When the bar is full it
// plays the level-up effect if the level rose, then shows the new rank for 4
// seconds if the rank changed, else closes after 2 seconds. Closing deactivates
// the panel's object. The panel does not add the award to "xp"; the screen
// paying it does.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/operations.h"
#include "engine/media/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class xpanim : public eng::Component {
  KB_COMPONENT(xpanim)
 public:
  eng::Ref<eng::Image> xpvalue;  // the XP bar
  eng::Ref<eng::Text> xptext;    // level number
  eng::Ref<eng::Text> ranktext;
  float currentxp = 0;
  bool increaserank = false;
  bool shouldincrease = false;
  float x = 0;      // target fill
  int xplevel = 0;  // level before the award
  bool increaselevel = false;
  std::string rank;                    // rank before the award
  eng::Ref<eng::Animator> parent;      // switched on when the rank is shown
  eng::Ref<eng::GameObject> xpimage;   // hidden when the rank is shown
  eng::Ref<eng::Animator> xpanimator;  // the level-up effect
  float y = 0;                         // current fill
  bool endit = false;

  static constexpr int kCareerAward = 30;
  static constexpr int kOtherAward = 100;

  static void register_operations(eng::OperationTable& ops);
  void show_rank();
  void close_panel();
  int award() const { return fixedxp_; }

 protected:
  void start() override;
  void update() override;

 private:
  void bar_filled();

  int fixedxp_ = kCareerAward;
  float threashhold1_ = 0;
};

}  // namespace game
