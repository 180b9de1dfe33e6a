// The garage as the menu builds it: browsing, the ownership display, buying
// through the buttons, the rewarded car and the selected car read after the
// scene is gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/ads_manager.h"
#include "game/garage_screen/car_detail.h"
#include "game/menu/garage_interface.h"
#include "garage_fixture.h"

namespace {

using garage_test::GarageScene;
namespace g = game::garage;

// Clicks a button by its scene path, so a test goes through the same wiring as a player. A failed
// ASSERT here ends only this helper: the calling test records the failure but carries on with its
// next line.
void press(eng::World& world, const std::string& path) {
  eng::GameObject* o = world.find(path);
  ASSERT_NE(o, nullptr) << path;
  ASSERT_TRUE(o->get<eng::Button>()->press()) << path << " did not react";
}

// One walk through the roster. The length of shown is also the number of steps taken, and each
// entry is the car index expected after that step.
struct BrowseCase {
  std::string name;
  int tutorial;
  int start;  // "carmodels"
  bool forwards;
  std::vector<int> shown;
};

// The roster runs from 0 to 13, with car 0 reachable only before the tutorial is done. Going
// forwards from 12 after it gives 13, 1, 2; before it, the step after 13 is 0.
const BrowseCase kBrowse[] = {
    {"after_tutorial_forwards_wraps_to_1", 1, 12, true, {13, 1, 2}},
    {"after_tutorial_backwards_from_1_wraps_to_13", 1, 2, false, {1, 13, 12}},
    {"before_tutorial_forwards_wraps_to_0", 0, 0, true, {1, 2}},
    {"before_tutorial_backwards_from_0_wraps_to_13", 0, 0, false, {13, 12}},
    {"before_tutorial_reaches_0_from_13", 0, 0, false, {13, 12, 13, 0}},
};

class Browsing : public GarageScene, public ::testing::WithParamInterface<BrowseCase> {};

// Stores the tutorial state and start car before opening, since the garage reads them as it comes
// up, then walks step by step.
TEST_P(Browsing, WrapsAroundTheRosterAtBothEnds) {
  const BrowseCase& c = GetParam();
  set(pref_keys::tutorial, c.tutorial);
  set(pref_keys::carmodels, c.start);
  open();
  ASSERT_EQ(garage().car_index, c.start);
  std::vector<int> seen;
  bool back_again = false;
  for (std::size_t k = 0; k < c.shown.size(); ++k) {
    // The last case goes back and forth: two steps back, one forward, one forward.
    const bool forwards = c.name == "before_tutorial_reaches_0_from_13" ? k >= 2 : c.forwards;
    back_again = back_again || !forwards;
    if (forwards)
      garage().next_car();
    else
      garage().pervs_car();
    // Read before any tick, so the index must change within the call itself. The short run after
    // it gives the scene a few frames between steps.
    seen.push_back(garage().car_index);
    run(0.05f);
  }
  EXPECT_EQ(seen, c.shown);
  const int i = garage().car_index;
  ASSERT_NE(garage().shown_car(), nullptr);
  EXPECT_EQ(garage().shown_car()->name(), g::car_name(i));
  // Checks the model as well as the number: the car on show must be the one named for the index
  // and sit on the stand of the same number.
  EXPECT_EQ(garage().shown_car()->parent()->name(), "stand_" + std::to_string(i));
}

INSTANTIATE_TEST_SUITE_P(Roster, Browsing, ::testing::ValuesIn(kBrowse),
                         [](const auto& info) { return info.param.name; });

TEST_F(GarageScene, AfterTheTutorialTheTutorialCarIsNeverShown) {
  driver(0);
  set(pref_keys::carmodels, 1);
  open();
  // Thirty steps are more than two rounds of the thirteen cars left, so the wrap is crossed at
  // least twice in each direction.
  for (int k = 0; k < 30; ++k) {
    garage().next_car();
    EXPECT_NE(garage().car_index, 0);
  }
  for (int k = 0; k < 30; ++k) {
    garage().pervs_car();
    EXPECT_NE(garage().car_index, 0);
  }
}

// The fresh profile has no tutorial value, which counts as not done. One step out and one back
// lands on car 0 through browsing, so its buttons are set by the browsing code.
TEST_F(GarageScene, BeforeTheTutorialCarZeroShowsTheStartButtonWithoutALock) {
  open();
  garage().next_car();
  garage().pervs_car();
  EXPECT_EQ(garage().car_index, 0);
  EXPECT_TRUE(shown("Canvas/garage_panel/start_button"));
  EXPECT_FALSE(shown("Canvas/garage_panel/buy_button"));
  EXPECT_FALSE(shown("Canvas/garage_panel/locked_obj"));
}

TEST_F(GarageScene, BrowsingToAnOwnedCarRecordsIt) {
  driver(0);
  set(pref_keys::carmodels, 1);
  set(pref_keys::car_n(1), 1);
  set(pref_keys::car_n(3), 1);
  open();
  garage().next_car();  // 2, not owned
  // Opening on car 1, which is owned, has not recorded it either; only browsing to an owned car
  // writes this key. has_key tells a key that was never written from a stored 0.
  EXPECT_FALSE(store.has_key(pref_keys::car));
  EXPECT_TRUE(shown("Canvas/garage_panel/buy_button"));
  EXPECT_TRUE(shown("Canvas/garage_panel/locked_obj"));
  EXPECT_FALSE(shown("Canvas/garage_panel/start_button"));
  garage().next_car();  // 3, owned
  EXPECT_EQ(get(pref_keys::car), 3);
  EXPECT_FALSE(shown("Canvas/garage_panel/buy_button"));
  EXPECT_TRUE(shown("Canvas/garage_panel/start_button"));
}

class BadStoredIndex : public GarageScene, public ::testing::WithParamInterface<int> {};

// With the tutorial done the valid range is 1 to 13. The values tried are one past the end,
// negative, the tutorial car and far too large, and each must fall back to car 1.
TEST_P(BadStoredIndex, OpensOnTheFirstCar) {
  driver(0);
  set(pref_keys::carmodels, GetParam());
  open();
  EXPECT_EQ(garage().car_index, 1);
  ASSERT_NE(garage().shown_car(), nullptr);
  EXPECT_EQ(garage().shown_car()->name(), g::car_name(1));
}

INSTANTIATE_TEST_SUITE_P(Stored, BadStoredIndex, ::testing::Values(14, -3, 0, 1000), [](const auto& info) {
  // A test name can't contain a minus sign, so -3 becomes "minus_3".
  return info.param < 0 ? "minus_" + std::to_string(-info.param) : std::to_string(info.param);
});

// Which parts of the buy button a car shows, with either for the "or" between two prices. The
// texts matter only where their flag is true.
struct PriceParts {
  int car;
  bool cash, either, gold, video;
  std::string cash_text, gold_text;
};

// Covers each mix in use: cash only, gold only, video only, and cash or gold together. Prices
// carry a thousands comma.
const PriceParts kParts[] = {
    {1, true, false, false, false, "7,500", ""}, {2, false, false, false, true, "", ""},
    {3, false, false, true, false, "", "250"},   {6, true, true, true, false, "40,000", "350"},
    {7, false, false, true, false, "", "800"},   {13, true, false, false, false, "100,000", ""},
};

class BuyButton : public GarageScene, public ::testing::WithParamInterface<PriceParts> {};

// driver(0) gives no cars, so the buy button itself is up. That matters because shown() asks for
// the whole parent chain, and a hidden button would make each part read as hidden.
TEST_P(BuyButton, ShowsThePricePartsOfTheCarsPriceKind) {
  const PriceParts& p = GetParam();
  driver(0);
  set(pref_keys::carmodels, p.car);
  open();
  garage().enter_garage();
  EXPECT_EQ(shown("Canvas/garage_panel/buy_button/buy_cash"), p.cash);
  EXPECT_EQ(shown("Canvas/garage_panel/buy_button/or"), p.either);
  EXPECT_EQ(shown("Canvas/garage_panel/buy_button/buy_gold"), p.gold);
  EXPECT_EQ(shown("Canvas/garage_panel/buy_button/watch_video"), p.video);
  if (p.cash) {
    EXPECT_EQ(component<eng::Text>("Canvas/garage_panel/buy_button/buy_cash/price").text, p.cash_text);
  }
  if (p.gold) {
    EXPECT_EQ(component<eng::Text>("Canvas/garage_panel/buy_button/buy_gold/price").text, p.gold_text);
  }
}

INSTANTIATE_TEST_SUITE_P(Cars, BuyButton, ::testing::ValuesIn(kParts),
                         [](const auto& info) { return "car_" + std::to_string(info.param.car); });

TEST_F(GarageScene, BuyingWithExactlyEnoughCashLeavesNothingAndUnlocksTheCar) {
  // Exactly the price of car 4, so an equal balance must be enough to buy.
  driver(40000);
  set(pref_keys::carmodels, 4);
  open();
  // The labels have to exist before the purchase, because they are refreshed as part of it.
  show_balances();
  press(world, "Canvas/garage_panel/buy_button/buy_cash");
  EXPECT_EQ(get(pref_keys::cash), 0);
  EXPECT_EQ(get(pref_keys::car_n(4)), 1);
  EXPECT_FALSE(shown("Canvas/garage_panel/buy_button"));
  EXPECT_FALSE(shown("Canvas/garage_panel/locked_obj"));
  EXPECT_TRUE(shown("Canvas/garage_panel/start_button"));
  EXPECT_EQ(balance("cash"), "0");
  // A second tap (the button is gone, but a double tap may land twice) buys nothing.
  garage().buy_car();
  // Had the second purchase gone through, the balance would no longer be 0.
  EXPECT_EQ(get(pref_keys::cash), 0);
}

TEST_F(GarageScene, OneShortShowsTheRefusalAndChangesNothing) {
  // One below the price of 40,000, the closest balance that must be refused.
  driver(39999);
  set(pref_keys::carmodels, 4);
  open();
  press(world, "Canvas/garage_panel/buy_button/buy_cash");
  EXPECT_EQ(get(pref_keys::cash), 39999);
  EXPECT_EQ(get(pref_keys::car_n(4)), 0);
  EXPECT_TRUE(shown("Canvas/garage_panel/out_of_cash_gold_panel"));
  EXPECT_TRUE(shown("Canvas/garage_panel/out_of_cash_gold_panel/not_enough_cash"));
  EXPECT_FALSE(shown("Canvas/garage_panel/out_of_cash_gold_panel/not_enough_gold"));
  // The back button is hidden while the refusal is up and returns when it is dismissed.
  EXPECT_FALSE(shown("Canvas/garage_panel/back_btn"));
  press(world, "Canvas/garage_panel/out_of_cash_gold_panel/ok_btn");
  EXPECT_FALSE(shown("Canvas/garage_panel/out_of_cash_gold_panel"));
  EXPECT_TRUE(shown("Canvas/garage_panel/back_btn"));
}

TEST_F(GarageScene, GoldBuysWithTheGoldMessageWhenShort) {
  // Car 9 costs 1050 gold, so this is one short. After the refusal is closed and the balance
  // raised by one, the same button must sell the car.
  driver(0, 1049);
  set(pref_keys::carmodels, 9);
  open();
  show_balances();
  press(world, "Canvas/garage_panel/buy_button/buy_gold");
  EXPECT_TRUE(shown("Canvas/garage_panel/out_of_cash_gold_panel/not_enough_gold"));
  EXPECT_EQ(get(pref_keys::gold), 1049);
  press(world, "Canvas/garage_panel/out_of_cash_gold_panel/ok_btn");
  set(pref_keys::gold, 1050);
  press(world, "Canvas/garage_panel/buy_button/buy_gold");
  EXPECT_EQ(get(pref_keys::gold), 0);
  EXPECT_EQ(get(pref_keys::car_n(9)), 1);
  EXPECT_EQ(balance("gold"), "0");
}

TEST_F(GarageScene, TheRewardedCarComesOnlyWhileCarTwoIsShown) {
  driver(0);
  set(pref_keys::carmodels, 2);
  open();
  // A value other than car_reward, so that the change made by the next call can be seen.
  game::AdsManager::last_reward = game::rewarde_type::chance;
  garage().check_rewarded_to_get_car();
  EXPECT_EQ(game::AdsManager::last_reward, game::rewarde_type::car_reward);
  ASSERT_NE(game::published<game::CarRewardPayee>::get(), nullptr);
  garage().next_car();  // browsed away before the video paid
  // The payout looks at the car on show when the video pays, not at the one shown when it was
  // requested. Car 3 is on the stand here, so car 2 stays unowned.
  game::published<game::CarRewardPayee>::get()->reward_of_car();
  EXPECT_EQ(get(pref_keys::car_n(2)), 0);
  garage().pervs_car();
  // Set back to the marker, so that an unwanted request for car 3 would show as a change.
  game::AdsManager::last_reward = game::rewarde_type::chance;
  garage().next_car();
  garage().check_rewarded_to_get_car();
  EXPECT_EQ(game::AdsManager::last_reward, game::rewarde_type::chance) << "no video for car 3";
  garage().pervs_car();
  // Car 2 is on show again, so the payee pays without a new request. It grants the car and also
  // stores it as the current model and the selected car.
  game::published<game::CarRewardPayee>::get()->reward_of_car();
  EXPECT_EQ(get(pref_keys::car_n(2)), 1);
  EXPECT_EQ(get(pref_keys::carmodels), 2);
  EXPECT_EQ(get(pref_keys::car), 2);
  EXPECT_TRUE(shown("Canvas/garage_panel/start_button"));
}

TEST_F(GarageScene, TheSelectedCarStaysReadableAfterTheSceneIsGone) {
  driver(0);
  set(pref_keys::carmodels, 6);
  open();
  garage().next_car();
  ASSERT_EQ(game::garage_selected_car(), 7);
  // A copy, because destroying roots may change the World's own list while the loop walks it.
  const std::vector<eng::GameObject*> roots = world.roots();
  for (eng::GameObject* root : roots) world.destroy(*root);
  run(0.05f);
  // The instance handle empties with the scene, so garage() must not be called from here on. The
  // static car_index still holds 7, which is what later scenes can read.
  EXPECT_EQ(game::Modification::instance.get(), nullptr);
  EXPECT_EQ(game::Modification::car_index, 7);
  EXPECT_EQ(game::active_garage(), nullptr);
}

// Uses only the free functions the menu calls. Car 5 is owned and car 2 is not, so a fixed answer
// to the ownership question would fail one of the two checks.
TEST_F(GarageScene, TheMenuSeesTheGarageThroughItsInterface) {
  driver(0);
  set(pref_keys::carmodels, 5);
  set(pref_keys::car_n(5), 1);
  open();
  ASSERT_NE(game::active_garage(), nullptr);
  EXPECT_EQ(game::garage_selected_car(), 5);
  EXPECT_TRUE(game::garage_car_owned(5));
  EXPECT_FALSE(game::garage_car_owned(2)) << "the real answer, not the menu's default";
}

TEST_F(GarageScene, TheInfoPanelShowsTheCarsClassAndRealFigures) {
  driver(0);
  set(pref_keys::carmodels, 10);
  open();
  EXPECT_EQ(component<eng::Text>("Canvas/garage_panel/info_panel/car_name").text, "MERIDIAN");
  EXPECT_EQ(component<eng::Text>("Canvas/garage_panel/info_panel/car_class").text, "SPORTS");
  // Kept as a number before moving on, because the same bar is refilled for the next car. Car 10
  // fills it completely at 1.0, and car 11 must come out lower.
  const float chiron_speed = component<eng::Image>("Canvas/garage_panel/info_panel/bar_SPEED").fill_amount();
  garage().next_car();  // the jeep
  EXPECT_EQ(component<eng::Text>("Canvas/garage_panel/info_panel/car_class").text, "SUV");
  EXPECT_LT(component<eng::Image>("Canvas/garage_panel/info_panel/bar_SPEED").fill_amount(), chiron_speed);
  EXPECT_FLOAT_EQ(chiron_speed, 1.0f) << "the fastest car fills the bar";
}

TEST_F(GarageScene, ClassTabsFollowTheClass) {
  driver(0);
  set(pref_keys::carmodels, 6);  // a sedan
  open();
  // Counts the visible tabs among the five. shown() also fails the test if a tab is missing, so a
  // low count means hidden tabs and not absent ones.
  auto tabs_shown = [&] {
    int n = 0;
    for (int t = 0; t < 5; ++t) n += shown("Canvas/garage_panel/class_tabs/tab_" + std::to_string(t)) ? 1 : 0;
    return n;
  };
  EXPECT_EQ(tabs_shown(), 2);
  garage().next_car();  // the Supra, sports
  // The same tab objects are reused, so moving from a sedan to a sports car must bring hidden tabs
  // back: two become five.
  EXPECT_EQ(tabs_shown(), 5);
  EXPECT_EQ(component<eng::Text>("Canvas/garage_panel/class_tabs/tab_3/caption").text, "SPORTS");
  EXPECT_TRUE(shown("Canvas/garage_panel/class_tabs/tab_3/caption"));
}

// Without a stored tutorial value the tabs are not adjusted to the car's class: all five stay
// visible as built, and the first one's caption stays hidden.
TEST_F(GarageScene, BeforeTheTutorialTheClassTabsAreLeftAsTheyAre) {
  open();
  for (int t = 0; t < 5; ++t) EXPECT_TRUE(shown("Canvas/garage_panel/class_tabs/tab_" + std::to_string(t)));
  EXPECT_FALSE(shown("Canvas/garage_panel/class_tabs/tab_0/caption"));
}

}  // namespace
