// The scheduler's choice of network for interstitials and rewarded videos,
// focus handling, the banner and the one-per-process rule.
#include <gtest/gtest.h>

#include <string>

#include "ads_fixture.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "game/profile/pref_keys.h"

namespace {

using ads_test::AdFormat;
using ads_test::AdNetworkId;
using ads_test::SchedulerTest;
using game::AdsManager;
using game::rewarde_type;

// ---------------------------------------------------------- interstitials

TEST_F(SchedulerTest, LoadedFirstInterstitialIsShownAndReplaced) {
  AdsManager& ads = start_scheduler();
  ads.ShowWinAd();
  EXPECT_EQ(first_network().shown("interstitial"), 1);
  EXPECT_TRUE(ads.isadsdisplaying);
  EXPECT_NE(platform::AdvertScreen::showing(), nullptr);
  watch_advert();
  // Called with no extra wait: the replacement has to load during the 1.2 s of watch_advert,
  // against a load delay of 0.2 s.
  ads.ShowLooseAd();
  EXPECT_EQ(first_network().shown("interstitial"), 2) << "a new interstitial was requested at once";
}

TEST_F(SchedulerTest, UnloadedFirstInterstitialShowsNothingAndDoesNotFallThrough) {
  // Set before the scheduler starts, because fill is decided when the first load ends, within
  // start_scheduler's 0.5 s.
  fill(AdNetworkId::first, AdFormat::interstitial, false);
  AdsManager& ads = start_scheduler();
  ads.ShowWinAd();
  // Asked again to show that a failed first try does not send the next one to the second network.
  ads.ShowWinAd();
  EXPECT_EQ(first_network().shown("interstitial"), 0);
  EXPECT_EQ(second_network().shown("video"), 0);
  EXPECT_FALSE(ads.isadsdisplaying);
  EXPECT_EQ(platform::AdvertScreen::showing(), nullptr);
}

TEST_F(SchedulerTest, SecondNetworkServesInterstitialsOnlyWithoutTheFirst) {
  // Removed before the scheduler exists, so its interstitial stays null. A missing network is what
  // hands interstitials to the second one; an installed network with nothing loaded does not, as
  // the test above shows.
  platform::set_first_ad_network(nullptr);
  AdsManager& ads = start_scheduler();
  ASSERT_EQ(ads.interstitial, nullptr);
  ads.ShowWinAd();
  EXPECT_EQ(second_network().shown("video"), 1);
  EXPECT_TRUE(ads.isadsdisplaying);
}

TEST_F(SchedulerTest, NoInterstitialWithoutFocus) {
  AdsManager& ads = start_scheduler();
  // Calls the component's handler directly, so this tests the scheduler's own record of focus
  // rather than the platform's report.
  ads.on_application_focus(false);
  ads.ShowWinAd();
  EXPECT_EQ(first_network().shown("interstitial"), 0);
}

TEST_F(SchedulerTest, PauseAdShowsOnEveryOtherCall) {
  AdsManager& ads = start_scheduler();
  // ShowPauseAd flips this flag on each call and shows an advert only when it was true on entry:
  // true shows and leaves false, false skips and leaves true.
  ads.PauseBool = true;
  ads.ShowPauseAd();
  EXPECT_EQ(first_network().shown("interstitial"), 1);
  EXPECT_FALSE(ads.PauseBool);
  watch_advert();
  // Gives the replacement interstitial ample time to load, so the unchanged count below is due to
  // the flag and not to an empty network.
  run_seconds(0.5);
  ads.ShowPauseAd();
  EXPECT_EQ(first_network().shown("interstitial"), 1);
  EXPECT_TRUE(ads.PauseBool);
}

// --------------------------------------------------------- rewarded videos

TEST_F(SchedulerTest, FirstRewardedOnceThenTheSecondNetwork) {
  AdsManager& ads = start_scheduler();
  // The payout goes by this static value when the video ends. The fixture leaves it at chance,
  // which pays nothing.
  AdsManager::last_reward = rewarde_type::freecredit;

  ads.show_rewarded_video();
  EXPECT_EQ(first_network().shown("rewarded"), 1);
  EXPECT_EQ(store.get_int(pref_keys::cash), 0) << "nothing is paid before the video ends";
  watch_advert();
  EXPECT_EQ(store.get_int(pref_keys::cash), 150);

  // More than the 0.2 s load delay, so a reload by the first network would be ready by now and
  // would be shown in place of the second's video.
  run_seconds(0.5);
  ads.show_rewarded_video();
  EXPECT_EQ(first_network().shown("rewarded"), 1) << "the first network's video is not reloaded";
  EXPECT_EQ(second_network().shown("rewardedVideo"), 1);
  watch_advert();
  EXPECT_EQ(store.get_int(pref_keys::cash), 300) << "each watched video pays once";
}

TEST_F(SchedulerTest, NeitherNetworkReadyShowsAndPaysNothing) {
  fill(AdNetworkId::first, AdFormat::rewarded, false);
  fill(AdNetworkId::second, AdFormat::rewarded, false);
  AdsManager& ads = start_scheduler();
  AdsManager::last_reward = rewarde_type::freecredit;
  ads.show_rewarded_video();
  // Longer than an advert's 1 s, so a late show or payout would be caught.
  run_seconds(2);
  EXPECT_EQ(platform::AdvertScreen::showing(), nullptr);
  EXPECT_FALSE(ads.isadsdisplaying);
  EXPECT_EQ(store.get_int(pref_keys::cash), 0);
}

TEST_F(SchedulerTest, SecondNetworkPaysOnlyForFinished) {
  // Without a first rewarded video, each request below goes to the second network.
  fill(AdNetworkId::first, AdFormat::rewarded, false);
  AdsManager& ads = start_scheduler();
  AdsManager::last_reward = rewarde_type::freecredit;
  int warnings = 0;
  // The sink counts one exact message and holds a reference to the local counter, so it must be
  // removed before the test returns.
  const int sink = eng::log::add_sink([&](eng::log::Level l, std::string_view m) {
    if (l == eng::log::Level::warning && m == "The ad did not finish due to an error.") ++warnings;
  });
  const struct {
    const char* result;
    int cash_after;
    int warnings_after;
  } cases[] = {{"skipped", 0, 0}, {"failed", 0, 1}, {"finished", 150, 1}};
  // The expected values are running totals: the one warning from the failed case still stands
  // after the finished one. Only finished pays, and a skipped video neither pays nor warns.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    config.set_string(platform::kSecondResultKey, c.result);
    // Lets the placement load again after the previous case, since showing it uses up the loaded
    // video.
    run_seconds(0.5);
    ads.show_rewarded_video();
    watch_advert();
    EXPECT_EQ(store.get_int(pref_keys::cash), c.cash_after);
    EXPECT_EQ(warnings, c.warnings_after);
  }
  // The loop uses no ASSERT of its own, and one failing inside watch_advert returns only from that
  // helper, so this line is still reached.
  eng::log::remove_sink(sink);
}

TEST_F(SchedulerTest, ClosingARewardedVideoEarlyPaysNothing) {
  AdsManager& ads = start_scheduler();
  AdsManager::last_reward = rewarde_type::freecredit;
  ads.show_rewarded_video();
  // Well inside the advert's 1 s, so the close button is pressed while it still plays.
  run_seconds(0.3);
  eng::GameObject* close = world.find("AdvertScreen/panel/close");
  ASSERT_NE(close, nullptr);
  ASSERT_TRUE(close->get<eng::Button>()->press());
  // Runs past the moment the advert would have ended by itself, so a payout on the normal timer
  // would show up.
  run_seconds(1.5);
  EXPECT_EQ(platform::AdvertScreen::showing(), nullptr);
  EXPECT_EQ(store.get_int(pref_keys::cash), 0);
}

// -------------------------------------------------------------------- focus

TEST_F(SchedulerTest, LeavingAndReturningAreReportedExceptAroundAdverts) {
  AdsManager& ads = start_scheduler();
  // The level number becomes the suffix of the event names, here _9.
  store.set_int(pref_keys::level1, 9);
  auto first_names = [] {
    std::vector<std::string> names;
    for (const auto& e : platform::sent_events()) names.push_back(e.name);
    return names;
  };

  // Goes through the platform, so the whole route from focus change to sent event is covered.
  platform::report_application_focus(false);
  platform::report_application_focus(true);
  EXPECT_EQ(first_names(), (std::vector<std::string>{"user_game_leave_9", "user_resume_9"}));

  platform::clear_sent_events();
  ads.ShowWinAd();
  EXPECT_TRUE(ads.isadsdisplaying);
  watch_advert();  // focus goes and comes back around the advert
  EXPECT_FALSE(ads.isadsdisplaying) << "regaining focus ends the advert's spell";
  EXPECT_TRUE(first_names().empty()) << "an advert is neither a leave nor a resume";

  // The exemption covers one advert only: once focus has returned, the next loss counts as a leave
  // again.
  platform::report_application_focus(false);
  EXPECT_EQ(first_names(), (std::vector<std::string>{"user_game_leave_9"}));
}

// ------------------------------------------------------------ banner, instance

TEST_F(SchedulerTest, BannerLoadsHiddenAndShowsOnRequest) {
  AdsManager& ads = start_scheduler();
  ASSERT_NE(ads.LargeBanner, nullptr);
  EXPECT_TRUE(ads.LargeBanner->loaded());
  EXPECT_FALSE(ads.LargeBanner->visible());
  ads.ShowLargeBanner();
  EXPECT_TRUE(ads.isbannershowing);
  EXPECT_TRUE(ads.LargeBanner->visible());
  ads.HideLargeBanner();
  EXPECT_FALSE(ads.isbannershowing);
  EXPECT_FALSE(ads.LargeBanner->visible());
  // The banner made at the start is hidden once loaded; one requested this way stays visible
  // without a Show call.
  ads.request_banner();
  run_seconds(0.5);
  EXPECT_TRUE(ads.LargeBanner->visible()) << "the standard banner is left as loaded";
  // Also nulls the member, so a pointer copied from it earlier must not be used after this.
  ads.destroyLargeBanner();
  EXPECT_EQ(ads.LargeBanner, nullptr);
}

TEST_F(SchedulerTest, ASecondSchedulerDestroysItselfAndTheFirstKeepsServing) {
  world.set_scene(0, [](eng::World& w) { w.create("AdsManager").add<AdsManager>(); });
  world.set_scene(1, [](eng::World& w) { w.create("AdsManager again").add<AdsManager>(); });
  world.load_scene_now(0);
  AdsManager* first = AdsManager::Instance();
  ASSERT_NE(first, nullptr);
  // Each scene creates its own scheduler. The first must survive the scene change, and the
  // newcomer must remove itself within the following frames.
  world.load_scene(1);
  run_seconds(0.5);
  EXPECT_EQ(AdsManager::Instance(), first);
  EXPECT_EQ(world.find_all<AdsManager>().size(), 1u);
  first->ShowWinAd();
  EXPECT_EQ(first_network().shown("interstitial"), 1);
}

}  // namespace
