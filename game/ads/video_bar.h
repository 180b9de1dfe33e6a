#pragma once
// The parking result's bar that offers cash for watching a video, and the
// marker the rewarded animations carry.
//
// Adbar.AdShow() (the bar's button): asks for the cash_on_complete rewarded
//   video (100 cash for each collision short of 3, paid when the video has
//   been watched) and greys the bar out, video or not, so it cannot be
//   pressed twice. WatcAdDisbale() greys it out without a video. Greying out:
//   grd (the bar's shine animation, off until then) on, WatchAd no longer
//   interactable, textImage coloured c and childImage ci.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/operations.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class Adbar : public eng::Component {
  KB_COMPONENT(Adbar)
 public:
  eng::Ref<eng::Component> grd;
  eng::Ref<eng::Image> childImage;
  eng::Color ci;
  eng::Color c;
  eng::Ref<eng::Button> WatchAd;
  eng::Ref<eng::Text> textImage;

  static void register_operations(eng::OperationTable& ops);
  void AdShow();
  void WatcAdDisbale();
};

// Marks a rewarded animation's object; it has no behaviour.
class rewarded_ki_anim : public eng::Component {
  KB_COMPONENT(rewarded_ki_anim)
};

}  // namespace game
