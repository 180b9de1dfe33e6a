/*
 * Handles the result bar's video button: it records the kind of reward, asks the ads manager for a
 * video and then locks the bar.
 */
#include "game/ads/video_bar.h"

#include "game/ads/ads_manager.h"

namespace game {

void Adbar::register_operations(eng::OperationTable& ops) {
  ops.add("AdShow", &Adbar::AdShow);
  ops.add("WatcAdDisbale", &Adbar::WatcAdDisbale);
}

void Adbar::AdShow() {
  // Set first, so the kind is in place before the video is requested.
  AdsManager::last_reward = rewarde_type::cash_on_complete;
  if (AdsManager* ads = AdsManager::Instance()) ads->show_rewarded_video();
  WatcAdDisbale();
}

void Adbar::WatcAdDisbale() {
  if (eng::Component* shine = grd.get()) shine->set_enabled(true);
  if (eng::Button* b = WatchAd.get()) b->interactable = false;
  if (eng::Text* t = textImage.get()) t->color = c;
  if (eng::Image* i = childImage.get()) i->color = ci;
}

}  // namespace game
