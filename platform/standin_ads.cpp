/*
 * Imitates two advert networks with timers and AdvertScreen. In the first, each advert object
 * holds its own load state: load() starts a delay, the fill setting decides the outcome, and
 * show() uses the advert up until the next load(). The second keeps named placements with a ready
 * time, starts loading them in initialize(), reloads each one when its advert ends, and reports to
 * listeners. Both read their settings at the moment of use and ignore a show while another advert
 * is on screen.
 */
#include "platform/standin_ads.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "engine/app/current_config.h"
#include "engine/core/log.h"
#include "platform/advert_screen.h"
#include "platform/platform_config.h"
#include "platform/timers.h"

namespace platform {
namespace {

// Lets timer callbacks and advert endings outlive the advert object safely.
using Alive = std::shared_ptr<bool>;
using Watch = std::weak_ptr<bool>;

// A first-network advert that loads after the format's delay and fills when
// the format's "fill" is on at that moment.
class Loadable {
 public:
  explicit Loadable(AdFormat format) : format_(format) {}
  void start_load() {
    loaded_ = false;
    const AdFormatSettings s = ad_settings(AdNetworkId::first, format_);
    // The timer may fire after this object is gone. The callback holds only a weak reference, so
    // it can test that before touching `this`.
    Watch watch = alive_;
    standin_timers().after(s.load_delay, [this, watch] {
      if (watch.expired()) return;
      // Read again instead of using s.fill, because a script may switch the fill during the delay.
      loaded_ = ad_settings(AdNetworkId::first, format_).fill;
    });
  }
  bool loaded() const { return loaded_; }

 protected:
  AdFormat format_;
  bool loaded_ = false;
  // The sole owner: it dies with the object, and that expires every Watch. The bool's value is
  // never read, and a second owner would defeat the check.
  Alive alive_ = std::make_shared<bool>(true);
};

class Banner : public FirstBanner, Loadable {
 public:
  Banner() : Loadable(AdFormat::banner) {}
  void load() override { start_load(); }
  void show() override { wanted_ = true; }
  void hide() override { wanted_ = false; }
  // The qualified name is needed; a plain loaded() here would call this override again without
  // end.
  bool loaded() const override { return Loadable::loaded(); }
  // Loading and wanting are independent: show() before the load has finished takes effect once it
  // fills, and hide() keeps the loaded advert.
  bool visible() const override { return loaded_ && wanted_; }

 private:
  bool wanted_ = true;  // a loaded banner shows unless hidden
};

// network_ is not owned, so the network must outlive the adverts it creates.
class Interstitial : public FirstInterstitial, Loadable {
 public:
  explicit Interstitial(StandinFirstNetwork& network) : Loadable(AdFormat::interstitial), network_(&network) {}
  void load() override { start_load(); }
  bool is_loaded() const override { return loaded_; }
  void show() override {
    // A show refused because another advert is open leaves loaded_ set, so it can be tried again
    // later.
    if (!loaded_ || AdvertScreen::showing()) return;
    loaded_ = false;
    network_->count_show("interstitial");
    AdvertScreen::open("Advert", ad_settings(AdNetworkId::first, format_).show_seconds, nullptr);
  }

 private:
  StandinFirstNetwork* network_;
};

class Rewarded : public FirstRewarded, Loadable {
 public:
  explicit Rewarded(StandinFirstNetwork& network) : Loadable(AdFormat::rewarded), network_(&network) {}
  void load() override { start_load(); }
  bool is_loaded() const override { return loaded_; }
  void show() override {
    if (!loaded_ || AdvertScreen::showing()) return;
    loaded_ = false;
    network_->count_show("rewarded");
    Watch watch = alive_;
    AdvertScreen::open("Rewarded video", ad_settings(AdNetworkId::first, format_).show_seconds,
                       [this, watch](bool watched) {
                         // The order matters: on_user_earned_reward is a member, so the watch must
                         // be tested before it is read. An advert not watched pays nothing.
                         if (watched && !watch.expired() && on_user_earned_reward) on_user_earned_reward();
                       });
  }

 private:
  StandinFirstNetwork* network_;
};

}  // namespace

// ------------------------------------------------------------ first network

void StandinFirstNetwork::initialize(std::string_view app_id) {
  eng::log::info("first ad network (stand-in) initialised for {}", app_id);
}

// Unit id, size and position are ignored, so all banners behave alike.
std::unique_ptr<FirstBanner> StandinFirstNetwork::create_banner(std::string_view, BannerSize, BannerPosition) {
  return std::make_unique<Banner>();
}

std::unique_ptr<FirstInterstitial> StandinFirstNetwork::create_interstitial(std::string_view) {
  return std::make_unique<Interstitial>(*this);
}

std::unique_ptr<FirstRewarded> StandinFirstNetwork::create_rewarded(std::string_view) {
  return std::make_unique<Rewarded>(*this);
}

// Looks up without inserting, so a format never shown gives 0 and leaves the map unchanged.
int StandinFirstNetwork::shown(std::string_view format) const {
  auto it = shown_.find(format);
  return it == shown_.end() ? 0 : it->second;
}

// ----------------------------------------------------------- second network

StandinSecondNetwork::StandinSecondNetwork(std::string interstitial_placement, std::string rewarded_placement) {
  // These are the only placements there will be; find() gives null for other names. If both names
  // are equal, one placement remains and it is rewarded.
  placements_[std::move(interstitial_placement)].format = AdFormat::interstitial;
  placements_[std::move(rewarded_placement)].format = AdFormat::rewarded;
}

// Adding a listener twice has no effect, so it hears each event once. The pointers are not owned:
// a listener must be removed before it is destroyed.
void StandinSecondNetwork::add_listener(SecondAdListener* listener) {
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void StandinSecondNetwork::remove_listener(SecondAdListener* listener) { std::erase(listeners_, listener); }

void StandinSecondNetwork::initialize(std::string_view game_id, bool test_mode) {
  initialized_ = true;
  eng::log::info("second ad network (stand-in) initialised for {}{}", game_id, test_mode ? " in test mode" : "");
  for (auto& [name, p] : placements_) reload(p);
}

StandinSecondNetwork::Placement* StandinSecondNetwork::find(std::string_view name) {
  auto it = placements_.find(name);
  return it == placements_.end() ? nullptr : &it->second;
}

const StandinSecondNetwork::Placement* StandinSecondNetwork::find(std::string_view name) const {
  auto it = placements_.find(name);
  return it == placements_.end() ? nullptr : &it->second;
}

void StandinSecondNetwork::reload(Placement& p) {
  // Stores a moment, not a timer: at time 10 with a delay of 2 the placement is ready from 12, and
  // is_ready() just compares.
  p.ready_at = standin_timers().now() + ad_settings(AdNetworkId::second, p.format).load_delay;
}

bool StandinSecondNetwork::is_ready(std::string_view placement) const {
  const Placement* p = find(placement);
  if (!initialized_ || !p) return false;
  // The fill is read on each call, so switching it off makes a loaded placement unready at once,
  // and switching it on brings it back.
  return ad_settings(AdNetworkId::second, p->format).fill && standin_timers().now() >= p->ready_at;
}

int StandinSecondNetwork::shown(std::string_view placement) const {
  const Placement* p = find(placement);
  return p ? p->shown : 0;
}

void StandinSecondNetwork::finish(std::string placement, ShowResult result) {
  // Loops over a copy, because a listener may add or remove listeners from inside its callback,
  // which would invalidate the loop.
  for (SecondAdListener* l : std::vector<SecondAdListener*>(listeners_)) l->on_ad_finished(placement, result);
}

void StandinSecondNetwork::show(std::string_view placement) {
  if (AdvertScreen::showing()) return;
  Placement* p = find(placement);
  if (!p || !is_ready(placement)) {
    // A real network answers a show it cannot serve with a failed finish.
    standin_timers().after(0, [this, name = std::string(placement)] { finish(name, ShowResult::failed); });
    return;
  }
  ++p->shown;
  p->ready_at = std::numeric_limits<double>::infinity();  // the next advert loads once this one ends
  for (SecondAdListener* l : std::vector<SecondAdListener*>(listeners_)) l->on_ad_started(placement);
  const char* title = p->format == AdFormat::rewarded ? "Rewarded video" : "Advert";
  AdvertScreen::open(title, ad_settings(AdNetworkId::second, p->format).show_seconds,
                     [this, name = std::string(placement)](bool watched) {
                       // Reloading comes before finish(), so a listener asking is_ready() in its
                       // callback sees the new load and not the infinite wait set when the advert
                       // opened.
                       if (Placement* shown = find(name)) reload(*shown);
                       ShowResult result = ShowResult::skipped;
                       // The configured result counts only for a watched advert; one that was not
                       // watched is skipped whatever the setting says.
                       if (watched && !parse_show_result(eng::config().get_string(kSecondResultKey), result)) {
                         eng::log::warning("{} is not finished, skipped or failed; reporting finished",
                                           kSecondResultKey);
                         result = ShowResult::finished;
                       }
                       finish(name, result);
                     });
}

}  // namespace platform
