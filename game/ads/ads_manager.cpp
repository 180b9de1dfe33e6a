/*
 * Passes the game's requests for adverts to two networks and turns a completed video into a
 * payout. awake() settles which instance is registered, and only that one starts the networks and
 * reports focus events. The first network is driven through advert objects held here, the second
 * through placement names. A watched video ends in GetReward(), through a callback for the first
 * network and on_ad_finished() for the second. Showing an advert sets isadsdisplaying, by which
 * on_application_focus() tells an advert covering the app from the player leaving.
 */
#include "game/ads/ads_manager.h"

#include <exception>

#include "engine/app/application.h"
#include "engine/app/current_config.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "game/ads/reward.h"
#include "game/analytics/analytics_events.h"

namespace game {
namespace {

// Network calls never stop the game.
template <class F>
void guarded(std::string_view what, F&& f) {
  // Runs f at once, so callers may capture locals by reference. A throw skips the rest of f: where
  // a flag is set after show(), a failed show leaves it unset.
  try {
    f();
  } catch (const std::exception& e) {
    eng::log::info("adverts: {} failed: {}", what, e.what());
  } catch (...) {
    eng::log::info("adverts: {} failed", what);
  }
}

// Each caller passes the member's present value as fallback, so a missing key leaves that
// identifier as it was.
std::string config_or(std::string_view key, std::string fallback) {
  const eng::Config& config = eng::config();
  return config.find(key) ? config.get_string(key) : fallback;
}

}  // namespace

AdsManager* AdsManager::Instance() {
  // An instance already being destroyed does not count as registered, so another one in the world
  // can take its place.
  if (AdsManager* registered = instance_.get(); registered && !registered->is_destroying()) return registered;
  eng::World* w = eng::World::current();
  AdsManager* found = w ? w->find_first<AdsManager>() : nullptr;
  if (found) found->register_self();
  return found;
}

void AdsManager::register_operations(eng::OperationTable& ops) {
  ops.add("ShowWinAd", &AdsManager::ShowWinAd);
  ops.add("ShowLooseAd", &AdsManager::ShowLooseAd);
  ops.add("ShowPauseAd", &AdsManager::ShowPauseAd);
  ops.add("show_interstital", &AdsManager::show_interstital);
  ops.add("RequestInterstitial", &AdsManager::RequestInterstitial);
  ops.add("show_rewarded_video", &AdsManager::show_rewarded_video);
  ops.add("ShowRewardedSecond", &AdsManager::ShowRewardedSecond);
  ops.add("RequestRewardBasedVideo", &AdsManager::RequestRewardBasedVideo);
  ops.add("GetReward", &AdsManager::GetReward);
  ops.add("ShowLargeBanner", &AdsManager::ShowLargeBanner);
  ops.add("HideLargeBanner", &AdsManager::HideLargeBanner);
  ops.add("pausebanner", &AdsManager::pausebanner);
  ops.add("destroyLargeBanner", &AdsManager::destroyLargeBanner);
  ops.add("reinitialize", &AdsManager::reinitialize);
  ops.add("reinitialize_smart", &AdsManager::reinitialize_smart);
  ops.add("request_banner", &AdsManager::request_banner);
  ops.add("event_call_name", &AdsManager::event_call_name);
  // Registered apart from the loop below because it takes an int, while the methods there share
  // one signature.
  ops.add("_show", &AdsManager::_show);
  // Only the first entry names std::pair; it fixes the element type, which lets the others be
  // plain braces.
  for (auto [name, method] : {std::pair{"hideBanner", &AdsManager::hideBanner},
                              {"DestroyBanner", &AdsManager::DestroyBanner},
                              {"ShowLoadingAd", &AdsManager::ShowLoadingAd},
                              {"ShowTopBanner", &AdsManager::ShowTopBanner},
                              {"HideTopBanner", &AdsManager::HideTopBanner},
                              {"ShowBottomBanner", &AdsManager::ShowBottomBanner},
                              {"HideBottomBanner", &AdsManager::HideBottomBanner},
                              {"bannerTestShowTopRight", &AdsManager::bannerTestShowTopRight}}) {
    ops.add(name, method);
  }
}

// ----------------------------------------------------------------- lifecycle

void AdsManager::register_self() {
  instance_ = *this;
  // Persistence is set on the root, so the whole hierarchy holding the scheduler survives scene
  // loads.
  game_object().root().set_persistent(true);
}

void AdsManager::awake() {
  isInterstialAdAvailable = false;
  AdsManager* registered = instance_.get();
  // A later duplicate destroys its whole game object and returns before registering, so the first
  // instance keeps its state and its loaded adverts.
  if (registered && registered != this && !registered->is_destroying()) {
    world().destroy(game_object());
    return;
  }
  register_self();
  // Must happen before start(), which hands these identifiers to the networks.
  read_identifiers();
}

void AdsManager::read_identifiers() {
  FirstAppId = config_or("ads.first.app_id", FirstAppId);
  BannerId = config_or("ads.first.banner_id", BannerId);
  InterstitialId = config_or("ads.first.interstitial_id", InterstitialId);
  FirstRewardedId = config_or("ads.first.rewarded_id", FirstRewardedId);
  _second_game_id = config_or("ads.second.game_id", _second_game_id);
  placement = config_or("ads.second.interstitial_placement", placement);
  zoniId = config_or("ads.second.rewarded_placement", zoniId);
}

void AdsManager::start() {
  // Stops a duplicate that awake() turned away from starting the networks a second time.
  if (instance_.get() != this) return;
  // Each network is started on its own, so one failing leaves the other serving.
  guarded("starting the first network", [this] { start_first_network(); });
  guarded("starting the second network", [this] { start_second_network(); });
  eng::Application::instance().keep_screen_awake(true);
}

void AdsManager::start_first_network() {
  platform::FirstAdNetwork* first = platform::first_ad_network();
  if (!first) return;
  first->initialize(FirstAppId);
  replace_banner(platform::BannerSize::smart, platform::BannerPosition::bottom, true);
  interstitial = first->create_interstitial(InterstitialId);
  rewardedAd = first->create_rewarded(FirstRewardedId);
  // The callback holds a Ref instead of a bare this, so a reward arriving after the scheduler is
  // gone does nothing.
  eng::Ref<AdsManager> self = *this;
  rewardedAd->on_user_earned_reward = [self] {
    if (AdsManager* s = self.get()) s->GetReward();
  };
  RequestInterstitial();
  RequestRewardBasedVideo();
}

void AdsManager::start_second_network() {
  platform::SecondAdNetwork* second = platform::second_ad_network();
  if (!second) return;
  second->add_listener(this);
  // Remembered so that on_destroy() removes only a listener that was added. It is set before
  // initialize(), so a throw there still leads to the removal.
  listening_ = true;
  second->initialize(_second_game_id, false);
}

void AdsManager::on_destroy() {
  // The network was given a plain pointer to this object, which must be withdrawn before the
  // object goes away.
  if (listening_) {
    if (platform::SecondAdNetwork* second = platform::second_ad_network()) second->remove_listener(this);
  }
  // A duplicate being destroyed must not clear the registration of the instance that stays.
  if (instance_.get() == this) instance_.reset();
}

// ------------------------------------------------------------- interstitials

void AdsManager::ShowWinAd() {
  if (interstitial) {
    show_first_interstitial();
    return;
  }
  // Only while the first network never started: an unloaded first-network
  // interstitial does not fall through to the second network.
  platform::SecondAdNetwork* second = platform::second_ad_network();
  // An advert is not opened while the app is in the background.
  if (!has_focus_ || !second) return;
  guarded("showing the second network's interstitial", [&] {
    second->show(placement);
    isadsdisplaying = true;
  });
}

void AdsManager::ShowLooseAd() { ShowWinAd(); }

void AdsManager::ShowPauseAd() {
  // Flips on each call: starting from true, the first call asks for an advert, the second does
  // not, and the third does again.
  if (PauseBool) ShowWinAd();
  PauseBool = !PauseBool;
}

void AdsManager::show_interstital() { show_first_interstitial(); }

void AdsManager::show_first_interstitial() {
  if (!interstitial || !has_focus_) return;
  guarded("showing the interstitial", [this] {
    if (!interstitial->is_loaded()) return;
    interstitial->show();
    // Replaces the advert just shown with one loading for next time. The request has its own
    // guard, so its failure still lets the flag below be set.
    RequestInterstitial();
    isadsdisplaying = true;
  });
}

void AdsManager::RequestInterstitial() {
  platform::FirstAdNetwork* first = platform::first_ad_network();
  if (!first) return;
  guarded("requesting an interstitial", [&] {
    // The old advert is released before the new one is created, unlike in replace_banner().
    interstitial.reset();
    interstitial = first->create_interstitial(InterstitialId);
    interstitial->load();
  });
}

// ----------------------------------------------------------- rewarded videos

void AdsManager::RequestRewardBasedVideo() {
  if (!rewardedAd) return;
  guarded("loading the rewarded video", [this] { rewardedAd->load(); });
}

void AdsManager::show_rewarded_video() {
  guarded("showing a rewarded video", [this] {
    if (rewardedAd && rewardedAd->is_loaded()) {
      // Loaded once at start-up and not reloaded: later videos come from the second network.
      rewardedAd->show();
      isadsdisplaying = true;
      return;
    }
    platform::SecondAdNetwork* second = platform::second_ad_network();
    // Reached when the first network has no loaded video. If this placement is not ready either,
    // nothing is shown and no reward follows.
    if (second && second->is_ready(zoniId)) {
      second->show(zoniId);
      isadsdisplaying = true;
    }
  });
}

void AdsManager::ShowRewardedSecond() {
  platform::SecondAdNetwork* second = platform::second_ad_network();
  if (!second) return;
  guarded("showing the second network's rewarded video", [&] {
    // Only an advert that will open takes the focus away.
    if (second->is_ready(zoniId)) isadsdisplaying = true;
    second->show(zoniId);
  });
}

void AdsManager::on_ad_finished(std::string_view finished_placement, platform::ShowResult result) {
  if (result == platform::ShowResult::failed) {
    eng::log::warning("The ad did not finish due to an error.");
    return;
  }
  // Both conditions matter: a video closed early pays nothing, and neither does a finished
  // interstitial, since it reports the other placement's name.
  if (result == platform::ShowResult::finished && finished_placement == zoniId) GetReward();
}

void AdsManager::GetReward() { pay_reward(*this); }

// -------------------------------------------------------------------- banner

void AdsManager::replace_banner(platform::BannerSize size, platform::BannerPosition position, bool hide) {
  platform::FirstAdNetwork* first = platform::first_ad_network();
  if (!first) return;
  guarded("creating the banner", [&] {
    // The new banner is created before the assignment frees the old one, so a failed creation
    // leaves the old banner in place.
    LargeBanner = first->create_banner(BannerId, size, position);
    LargeBanner->load();
    if (hide) LargeBanner->hide();
  });
}

void AdsManager::ShowLargeBanner() {
  // The flag records the wish to show a banner and is set even when there is none.
  isbannershowing = true;
  if (LargeBanner) guarded("showing the banner", [this] { LargeBanner->show(); });
}

void AdsManager::HideLargeBanner() {
  isbannershowing = false;
  if (LargeBanner) guarded("hiding the banner", [this] { LargeBanner->hide(); });
}

void AdsManager::pausebanner() {
  // Unlike HideLargeBanner(), this leaves isbannershowing as it was, so the flag still tells
  // whether the banner was meant to be up.
  if (LargeBanner) guarded("hiding the banner", [this] { LargeBanner->hide(); });
}

void AdsManager::destroyLargeBanner() {
  isbannershowing = false;
  LargeBanner.reset();
}

void AdsManager::reinitialize() {
  replace_banner(platform::BannerSize::medium_rectangle, platform::BannerPosition::top_left, true);
}

void AdsManager::reinitialize_smart() {
  replace_banner(platform::BannerSize::smart, platform::BannerPosition::bottom, true);
}

void AdsManager::request_banner() {
  replace_banner(platform::BannerSize::standard, platform::BannerPosition::top, false);
}

// ------------------------------------------------------------------- focus

void AdsManager::on_application_focus(bool focus) {
  // Stored ahead of the registration check because the show methods read it on whichever instance
  // they are called.
  has_focus_ = focus;
  if (instance_.get() != this) return;
  if (focus) {
    // With an advert up, losing focus sends nothing and regaining it only clears the flag. The
    // next loss is then reported as "userleave" and the return from it as "userresume".
    if (isadsdisplaying) {
      isadsdisplaying = false;  // back from our own advert
    } else {
      event_call_name("userresume");
    }
  } else if (!isadsdisplaying) {
    event_call_name("userleave");
  }
}

void AdsManager::event_call_name(const std::string& call) { events::send_call_key(call); }

}  // namespace game
