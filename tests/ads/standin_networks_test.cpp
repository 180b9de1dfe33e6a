// The stand-in networks on their own: when a request fills, readiness and
// reloads of the second network, and the results it reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads_fixture.h"

namespace {

using ads_test::AdFormat;
using ads_test::AdNetworkId;
using ads_test::SchedulerTest;

// Exercises the advert networks without a scheduler, calling load, show and initialize directly
// and stepping time between the calls. Loads take the fixture's 0.2 s and adverts its 1 s, so each
// wait is picked to fall clearly before or after one of these. This listener records placement and
// result as one string, in order of arrival.
struct Finishes : platform::SecondAdListener {
  std::vector<std::string> seen;
  void on_ad_finished(std::string_view placement, platform::ShowResult result) override {
    seen.push_back(std::string(placement) + " " + std::string(platform::show_result_name(result)));
  }
};

TEST_F(SchedulerTest, FillIsDecidedWhenTheLoadDelayEnds) {
  auto rewarded = first_network().create_rewarded("unit");
  rewarded->load();
  fill(AdNetworkId::first, AdFormat::rewarded, false);  // switched off while loading
  run_seconds(0.5);
  EXPECT_FALSE(rewarded->is_loaded());
  fill(AdNetworkId::first, AdFormat::rewarded, true);
  // The load that ended unfilled left nothing to show, so a new one is started with the fill back
  // on.
  rewarded->load();
  run_seconds(0.1);
  EXPECT_FALSE(rewarded->is_loaded()) << "still within the load delay";
  // Together with the 0.1 s above this makes 0.3 s, past the 0.2 s delay.
  run_seconds(0.2);
  EXPECT_TRUE(rewarded->is_loaded());
}

TEST_F(SchedulerTest, SecondNetworkReadinessReloadAndResults) {
  Finishes finishes;
  auto& network = second_network();
  network.add_listener(&finishes);
  EXPECT_FALSE(network.is_ready("rewardedVideo")) << "not before initialisation";
  network.initialize("game", false);
  EXPECT_FALSE(network.is_ready("rewardedVideo"));
  run_seconds(0.3);
  EXPECT_TRUE(network.is_ready("rewardedVideo"));
  EXPECT_FALSE(network.is_ready("unknownPlacement"));

  network.show("rewardedVideo");
  EXPECT_FALSE(network.is_ready("rewardedVideo")) << "a shown placement reloads";
  // Outlasts the 1 s advert, so its finished result arrives before the unknown placement is shown
  // and the order checked below is fixed.
  run_seconds(1.2);
  network.show("unknownPlacement");
  run_seconds(0.1);
  EXPECT_EQ(finishes.seen, (std::vector<std::string>{"rewardedVideo finished", "unknownPlacement failed"}));
  run_seconds(0.3);
  EXPECT_TRUE(network.is_ready("rewardedVideo"));
  fill(AdNetworkId::second, AdFormat::rewarded, false);
  // No time has passed since the fill was switched off: here it takes away readiness at once, even
  // from a loaded placement.
  EXPECT_FALSE(network.is_ready("rewardedVideo"));
  // The network was given a pointer to a local object, so it must be removed before the test
  // returns.
  network.remove_listener(&finishes);
}

TEST_F(SchedulerTest, FocusGoesAndComesBackAroundAnAdvert) {
  auto interstitial = first_network().create_interstitial("unit");
  interstitial->load();
  run_seconds(0.5);
  interstitial->show();
  EXPECT_TRUE(application.has_focus()) << "the focus change comes a moment after the advert opens";
  frame();
  EXPECT_FALSE(application.has_focus());
  EXPECT_FALSE(interstitial->is_loaded()) << "an interstitial is shown once";
  run_seconds(1.2);
  EXPECT_TRUE(application.has_focus());
}

}  // namespace
