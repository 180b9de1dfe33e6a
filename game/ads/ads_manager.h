#pragma once
// The ad scheduler: the one object through which the game requests adverts. It
// is created in the first scene and kept across every scene load; a second one
// created later destroys itself. It serves two networks:
//   - the first: a banner, interstitials and one rewarded video, by unit id;
//   - the second: an interstitial placement ("video") and a rewarded-video
//     placement ("rewardedVideo"), by name, with a ready check.
// A screen offering a reward writes last_reward and calls show_rewarded_video();
// the reward is paid by GetReward() (reward.h) when a network reports the video
// watched to the end. It also reports the player leaving and coming back to the
// app as analytics events, except around its own adverts.
//
// Every call into a network is guarded: a failure is logged as info and the
// game goes on without the advert.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/operations.h"
#include "engine/ui/text.h"
#include "game/ads/reward_type.h"
#include "game/session/session.h"
#include "platform/ad_networks.h"

namespace game {

class AdsManager : public eng::Component, public platform::SecondAdListener {
  KB_COMPONENT(AdsManager)
 public:
  bool updatecash = false;   // a payout changed cash, gold or XP; the screen showing them clears it
  bool isimagenull = false;  // the main menu's avatar picture is missing; the menu clears it
  bool ispause = false;      // set and cleared by the level run, the menu and the tutorial
  bool isbannershowing = false;
  std::unique_ptr<platform::FirstBanner> bannerView;  // a second banner slot that is never filled
  std::unique_ptr<platform::FirstInterstitial> interstitial;
  std::unique_ptr<platform::FirstRewarded> rewardedAd;
  bool isSharable = false;
  bool isInterstialAdAvailable = false;
  std::string FirstAppId;
  std::string InterstitialId;
  std::string BannerId;
  std::string FirstRewardedId;
  std::string _second_game_id;
  float _last_time_scale = 1;
  std::string zoniId = "rewardedVideo";  // second network's rewarded placement
  std::string placement = "video";       // second network's interstitial placement
  bool smallBanner = false;
  bool bigBanner = false;
  eng::Ref<eng::Text> statusText;
  bool isadsdisplaying = false;  // an advert was shown and the app has not regained focus since
  std::unique_ptr<platform::FirstBanner> LargeBanner;
  bool PauseBool = false;  // pause-interstitial switch, set when a level pauses

  // The reward the next completed rewarded video pays; kept until a screen names another.
  static inline rewarde_type& last_reward = session_value<rewarde_type>(rewarde_type::chance);
  static inline int& lastBannerType = session_value<int>(0);
  static inline int& lastBannerPosition = session_value<int>(0);
  static inline bool& isOnLastExitBannerAvailable = session_value<bool>(false);

  // The registered scheduler; when none is registered, the first one found is
  // registered and kept across scene loads. Null when there is none.
  static AdsManager* Instance();

  static void register_operations(eng::OperationTable& ops);

  // Interstitials.
  void ShowWinAd();
  void ShowLooseAd();
  void ShowPauseAd();       // every second call while PauseBool allows
  void show_interstital();  // the first network only
  void RequestInterstitial();
  // Rewarded videos.
  void show_rewarded_video();
  void ShowRewardedSecond();  // the second network's rewarded placement, without a ready check
  void RequestRewardBasedVideo();
  void GetReward();
  // Banner.
  void ShowLargeBanner();
  void HideLargeBanner();
  void pausebanner();
  void destroyLargeBanner();
  void reinitialize();        // medium rectangle at the top left, hidden
  void reinitialize_smart();  // full-width at the bottom, hidden
  void request_banner();      // standard banner at the top, left as loaded
  // Analytics call keys ("userleave", "userresume").
  void event_call_name(const std::string& call);
  // Kept for screens that bind them; they act on the never-filled bannerView.
  void _show(int) {}
  void hideBanner() {}
  void DestroyBanner() {}
  void ShowLoadingAd() {}
  void ShowTopBanner() {}
  void HideTopBanner() {}
  void ShowBottomBanner() {}
  void HideBottomBanner() {}
  void bannerTestShowTopRight() {}

  bool has_focus() const { return has_focus_; }
  void on_application_focus(bool has_focus) override;
  void on_ad_finished(std::string_view finished_placement, platform::ShowResult result) override;

 protected:
  void awake() override;
  void start() override;
  void on_destroy() override;

 private:
  void register_self();
  void read_identifiers();
  void start_first_network();
  void start_second_network();
  void show_first_interstitial();
  void replace_banner(platform::BannerSize size, platform::BannerPosition position, bool hide);

  static inline InstanceSlot<AdsManager>& instance_ = session_instance<AdsManager>();
  bool has_focus_ = true;
  bool listening_ = false;
};

}  // namespace game
