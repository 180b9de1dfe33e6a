#pragma once
// The XP bar panel of the result screens: each time it is enabled it counts an
// award of 30 XP up on two bars and two counters. The bars only ever grow, at
// half a bar per second, towards their targets; a second enabling starts them
// where they stopped. The award itself is paid by the screen that shows it.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/operations.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/session/session.h"

namespace game {

class XpLevel : public eng::Component {
  KB_COMPONENT(XpLevel)
 public:
  eng::Ref<eng::Image> achievedxp;     // filled to the total after the award
  eng::Ref<eng::Image> fillcurrentxp;  // filled first to the total before, then after
  eng::Ref<eng::Text> xplevel;         // level number, two digits
  float Achieved = 0;                  // fill before the award
  float TotalLevelxp = 0;              // level as stored
  float currentxp = 0;                 // total used by the counters
  float currentxplevel = 0;            // level as computed
  float xpfill = 0;                    // fill after the award
  int xpleveltest = 0;
  int totalxptest = 0;
  eng::Ref<eng::Text> totaxptext;  // total XP counter
  eng::Ref<eng::Text> Userxptext;  // awarded XP counter
  float currentvalue = 0;          // target of fillcurrentxp
  float achievedvalue = 0;         // target of achievedxp

  static constexpr int kDefaultAward = 30;
  // The last enabled panel (the AI race manager writes the level into its text).
  static inline InstanceSlot<XpLevel>& instance = session_instance<XpLevel>();

  static void register_operations(eng::OperationTable& ops);
  void calculatecurrentxp(int award);
  void filldata();
  void showstats(float, float) {}

  float bar_achieved() const { return ach_; }
  float bar_current() const { return cch_; }

 protected:
  void on_enable() override;
  void on_destroy() override;
  void update() override;

 private:
  eng::Routine set_achieved_after_zero_wait(float value);
  eng::Routine set_current_after_zero_wait(float value);
  eng::Routine count_up(float total, int awarded, float delay);
  eng::Routine fill_second_stage();

  float threashhold1_ = 0;
  float ach_ = 0;
  float cch_ = 0;
};

// "07", "10", "100": the level as the panels show it.
std::string two_digit_level(int level);

}  // namespace game
