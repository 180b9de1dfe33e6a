// The parking result's video bar, the countdown panel and the flipping billboard.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "game/ads/billboard.h"
#include "game/ads/countdown_panel.h"
#include "game/ads/reward_payees.h"
#include "game/ads/video_bar.h"
#include "game/profile/pref_keys.h"
#include "platform/advert_screen.h"

namespace {

using ads_test::SchedulerTest;
using game::rewarde_type;

// Drives three promotion widgets through stepped time and compares what they show with the
// expected moments. The bar tests follow the whole reward path: a press records the reward kind,
// the scheduler plays an advert, and the payout lands in the store, scaled by a collision source
// published beforehand. The countdown and billboard tests start no advert; they step time with
// run_seconds or frame and read the text, active flags or texture after each step.
class LevelRun : public eng::Component, public game::CollisionCountSource {
  KB_COMPONENT(LevelRun)
 public:
  int collisions = 1;
  int collision_count() const override { return collisions; }
};

class VideoBar : public SchedulerTest {
 protected:
  game::Adbar* bar = nullptr;
  eng::Button* watch = nullptr;
  eng::Component* shine = nullptr;

  void make_bar() {
    auto& o = world.create("video_bar");
    bar = &o.add<game::Adbar>();
    watch = &o.add<eng::Button>();
    eng::ui::bind(*watch, *bar, &game::Adbar::AdShow);
    bar->WatchAd = watch;
    bar->textImage = &world.create("label", &o).add<eng::Text>("WATCH A VIDEO");
    bar->childImage = &world.create("icon", &o).add<eng::Image>();
    // The label and icon get different greys, so a bar that swapped the two colours would fail the
    // checks after a press.
    bar->c = {0.5f, 0.5f, 0.5f, 1};
    bar->ci = {0.3f, 0.3f, 0.3f, 1};
    shine = &world.create("shine", &o).add<eng::Image>();
    // Starts disabled, so finding it enabled later shows that the bar switched it on.
    shine->set_enabled(false);
    bar->grd = shine;
  }
};

TEST_F(VideoBar, ThePressAsksForTheCollisionCashVideoOnceAndGreysTheBarOut) {
  store.set_int(pref_keys::cash, 1000);
  game::AdsManager& ads = start_scheduler();
  (void)ads;
  auto& level = world.create("level").add<LevelRun>();
  // Must be published before the advert ends: without a source this reward kind pays nothing.
  game::published<game::CollisionCountSource>::set(level);
  make_bar();
  EXPECT_TRUE(watch->press());
  EXPECT_EQ(game::AdsManager::last_reward, rewarde_type::cash_on_complete);
  EXPECT_FALSE(watch->press()) << "a second press must not reach the bar";
  EXPECT_FALSE(watch->interactable);
  EXPECT_TRUE(shine->enabled());
  EXPECT_EQ(bar->textImage->color, bar->c);
  EXPECT_EQ(bar->childImage->color, bar->ci);
  watch_advert();
  EXPECT_EQ(store.get_int(pref_keys::cash), 1200);  // one collision: 100 x (3 - 1)
  // Leaves time for an advert wrongly queued by the refused second press to appear.
  run_seconds(2);
  EXPECT_EQ(platform::AdvertScreen::showing(), nullptr) << "no second video";
}

TEST_F(VideoBar, WithoutAnyVideoTheBarStillGreysOutAndPaysNothing) {
  store.set_int(pref_keys::cash, 1000);
  // Fill is decided when a load ends, so both switches must be off before start_scheduler runs its
  // 0.5 s.
  fill(platform::AdNetworkId::first, platform::AdFormat::rewarded, false);
  fill(platform::AdNetworkId::second, platform::AdFormat::rewarded, false);
  start_scheduler();
  make_bar();
  bar->AdShow();
  EXPECT_FALSE(watch->interactable);
  EXPECT_EQ(platform::AdvertScreen::showing(), nullptr);
  run_seconds(2);
  EXPECT_EQ(store.get_int(pref_keys::cash), 1000);
}

TEST_F(VideoBar, DisablingGreysOutWithoutAVideoOrAReward) {
  make_bar();
  bar->WatcAdDisbale();
  EXPECT_FALSE(watch->interactable);
  EXPECT_TRUE(shine->enabled());
  // The fixture resets last_reward to chance, so this value means that no reward kind was chosen.
  EXPECT_EQ(game::AdsManager::last_reward, rewarde_type::chance);
}

class Countdown : public SchedulerTest {
 protected:
  game::setactive* panel = nullptr;
  eng::GameObject* close_button = nullptr;
  Countdown() {
    auto& o = world.create("offer_panel");
    panel = &o.add<game::setactive>();
    panel->timer = &world.create("timer", &o).add<eng::Text>();
    close_button = &world.create("close_btn", &o);
    close_button->set_active(false);
    panel->button = close_button;
  }
  std::string shown() const { return panel->timer->text; }
};

TEST_F(Countdown, CountsFifteenDownInTwoDigitsAndClosesItselfAfterFifteenSeconds) {
  panel->OnEnabled();
  EXPECT_EQ(shown(), "15");
  struct Step {
    double at;
    const char* text;
  };
  double now = 0;
  // Times are counted from the start, and the loop runs only the difference to the previous one.
  // Checks sit 0.05 s past a whole second to let the tick land: at 6.05 s six ticks have passed,
  // so 15 - 6 shows as 09. The 14.9 s step proves that the last second is held in full.
  for (const Step& s : {Step{0.5, "15"}, Step{1.05, "14"}, Step{6.05, "09"}, Step{14.05, "01"}, Step{14.9, "01"}}) {
    run_seconds(s.at - now);
    now = s.at;
    EXPECT_EQ(shown(), s.text) << "at " << s.at << " s";
    EXPECT_TRUE(panel->game_object().active_self());
  }
  run_seconds(15.1 - now);
  EXPECT_EQ(shown(), "00");
  EXPECT_FALSE(panel->game_object().active_self());
  EXPECT_FALSE(panel->counting());
}

TEST_F(Countdown, ClosingEarlyStopsTheCountAndTurnOnShowsTheButton) {
  panel->turnon();
  EXPECT_TRUE(close_button->active_self());
  panel->OnEnabled();
  run_seconds(3.05);
  EXPECT_EQ(shown(), "12");
  panel->closeit();
  EXPECT_FALSE(panel->game_object().active_self());
  panel->game_object().set_active(true);  // shown again later: nothing counts until it is started
  // Long enough to expose a count that survived closing: 12 s were left at 3.05 s, so it would
  // have reached 00 and hidden the panel again.
  run_seconds(13);
  EXPECT_EQ(shown(), "12");
  EXPECT_TRUE(panel->game_object().active_self());
}

TEST_F(Countdown, StartingAgainRestartsTheCount) {
  panel->OnEnabled();
  run_seconds(5.05);
  panel->OnEnabled();
  // The new count has done 12 ticks, 15 - 12 = 3. Had the first one kept running it would have
  // ended at 15 s, before this point at 17.1 s, and closed the panel.
  run_seconds(12.05);
  EXPECT_EQ(shown(), "03");
  EXPECT_TRUE(panel->game_object().active_self());
}

TEST(CountdownText, TwoDigits) {
  EXPECT_EQ(game::two_digits(15), "15");
  EXPECT_EQ(game::two_digits(9), "09");
  EXPECT_EQ(game::two_digits(0), "00");
}

TEST_F(SchedulerTest, BillboardFlipsBetweenItsTwoPicturesEverySixTenthsOfASecond) {
  auto mat = eng::Material::make("billboard");
  auto first = std::make_shared<eng::Texture>(), second = std::make_shared<eng::Texture>();
  auto& board = world.create("billboard").add<game::changead>();
  board.mat = mat;
  board.txm = {first, second};
  struct Step {
    double at;
    std::shared_ptr<eng::Texture> picture;
  };
  double now = 0;
  // The first picture is set after one full wait, not at the start, hence null at 0.5 s. Changes
  // are then due at 0.6, 1.2, 1.8 and 2.4 s, and each check falls between two of them.
  for (const Step& s : {Step{0.5, nullptr}, Step{0.7, first}, Step{1.1, first}, Step{1.3, second}, Step{1.9, first},
                        Step{2.5, second}}) {
    run_seconds(s.at - now);
    now = s.at;
    EXPECT_EQ(mat->main_texture(), s.picture) << "at " << s.at << " s";
  }
  // It never stops: a minute later it still flips (each wait ends on a frame, so it may lag a little).
  int flips = 0;
  // Sixty seconds at 0.6 s a flip give at most 100 flips; the lower bound of 90 allows each wait
  // to stretch to about 0.67 s.
  for (int f = 0; f < 60 * 60; ++f) {
    const auto before = mat->main_texture();
    frame();
    flips += mat->main_texture() != before;
  }
  EXPECT_GE(flips, 90);
  EXPECT_LE(flips, 100);
}

}  // namespace
