#pragma once
// A scheduler over the stand-in networks, with short load delays and adverts.
#include "../analytics/standin_fixture.h"
#include "engine/core/object.h"
#include "game/ads/ads_manager.h"
#include "platform/advert_screen.h"
#include "platform/focus.h"
#include "platform/platform_config.h"
#include "platform/standin_ads.h"

namespace ads_test {

using platform::AdFormat;
using platform::AdNetworkId;

class SchedulerTest : public standin_test::StandinWorld {
 protected:
  SchedulerTest() {
    for (auto network : {AdNetworkId::first, AdNetworkId::second}) {
      for (auto format : {AdFormat::banner, AdFormat::interstitial, AdFormat::rewarded}) {
        if (!platform::network_has_format(network, format)) continue;
        config.set_float(platform::ad_setting_key(network, format, "load_delay"), 0.2);
        if (format != AdFormat::banner)
          config.set_float(platform::ad_setting_key(network, format, "show_seconds"), 1.0);
      }
    }
    game::reset_session();
  }
  ~SchedulerTest() override { game::reset_session(); }

  void fill(AdNetworkId network, AdFormat format, bool on) {
    config.set_bool(platform::ad_setting_key(network, format, "fill"), on);
  }

  // Creates the scheduler and lets both networks load.
  game::AdsManager& start_scheduler() {
    auto& ads = world.create("AdsManager").add<game::AdsManager>();
    run_seconds(0.5);
    return ads;
  }

  // Lets the advert on screen play to its end (and focus come back).
  void watch_advert() {
    ASSERT_NE(platform::AdvertScreen::showing(), nullptr) << "no advert on screen";
    run_seconds(1.2);
    ASSERT_EQ(platform::AdvertScreen::showing(), nullptr);
  }

  platform::StandinFirstNetwork& first_network() { return *platform::installed_first_network(); }
  platform::StandinSecondNetwork& second_network() { return *platform::installed_second_network(); }
};

}  // namespace ads_test
