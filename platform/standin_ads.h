#pragma once
// Stand-in advert networks. What each format does is read from the
// "standin_ads" settings (platform_config.h) at the moment it matters: whether
// a request fills is decided when the load delay has passed; the show length
// when the advert opens; the second network's result when the advert ends.
// Adverts are drawn by AdvertScreen. Only one advert is on screen at a time; a
// show asked for while one is showing is ignored.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ad_networks.h"
#include "platform/platform_config.h"

namespace platform {

class StandinFirstNetwork : public FirstAdNetwork {
 public:
  void initialize(std::string_view app_id) override;
  std::unique_ptr<FirstBanner> create_banner(std::string_view unit_id, BannerSize size,
                                             BannerPosition position) override;
  std::unique_ptr<FirstInterstitial> create_interstitial(std::string_view unit_id) override;
  std::unique_ptr<FirstRewarded> create_rewarded(std::string_view unit_id) override;

  // Adverts shown so far, by format ("interstitial", "rewarded").
  int shown(std::string_view format) const;
  void count_show(std::string_view format) { ++shown_[std::string(format)]; }

 private:
  std::map<std::string, int, std::less<>> shown_;
};

class StandinSecondNetwork : public SecondAdNetwork {
 public:
  // The placement names of the two formats, as the game configures them.
  StandinSecondNetwork(std::string interstitial_placement, std::string rewarded_placement);

  void add_listener(SecondAdListener* listener) override;
  void remove_listener(SecondAdListener* listener) override;
  void initialize(std::string_view game_id, bool test_mode) override;
  bool is_ready(std::string_view placement) const override;
  void show(std::string_view placement) override;

  int shown(std::string_view placement) const;

 private:
  struct Placement {
    AdFormat format = AdFormat::interstitial;
    double ready_at = 0;  // unscaled time from which it is loaded
    int shown = 0;
  };
  Placement* find(std::string_view name);
  const Placement* find(std::string_view name) const;
  void reload(Placement& p);
  void finish(std::string placement, ShowResult result);

  std::map<std::string, Placement, std::less<>> placements_;
  std::vector<SecondAdListener*> listeners_;
  bool initialized_ = false;
};

}  // namespace platform
