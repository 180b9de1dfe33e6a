// What each reward kind pays, with its payee on screen and without it.
#include <gtest/gtest.h>

#include <string>

#include "ads_fixture.h"
#include "game/ads/reward.h"
#include "game/ads/reward_payees.h"
#include "game/profile/pref_keys.h"

namespace {

using ads_test::SchedulerTest;
using game::AdsManager;
using game::rewarde_type;

// Counts the call and pays nothing, so any fuel found in the store afterwards must have come from
// the manager.
class FakeFuelDisplay : public eng::Component, public game::FuelRewardPayee {
  KB_COMPONENT(FakeFuelDisplay)
 public:
  int calls = 0;
  void ad_fuel_result() override { ++calls; }
};

class FakePaintShop : public eng::Component, public game::PaintRewardPayee {
  KB_COMPONENT(FakePaintShop)
 public:
  int calls = 0;
  void paint_set_on_rewarded_ad() override { ++calls; }
};

class FakeGarage : public eng::Component, public game::CarRewardPayee {
  KB_COMPONENT(FakeGarage)
 public:
  int calls = 0;
  void reward_of_car() override { ++calls; }
};

// Unlike the other fakes this one really pays, so a second payment by the manager would show up in
// the cash balance.
class FakeMenu : public eng::Component, public game::FreeCashRewardPayee {
  KB_COMPONENT(FakeMenu)
 public:
  int calls = 0;
  void free_cash_ad_reward() override {
    ++calls;
    game::pay_free_cash();
  }
};

class FakeLevelRun : public eng::Component, public game::CollisionCountSource {
  KB_COMPONENT(FakeLevelRun)
 public:
  int collisions = 0;
  int collision_count() const override { return collisions; }
};

// Starts each test from known balances. The prize of 800 and the bet of 2000 are the cash that
// doublecashwin and betreturn are expected to pay. The fuel key is deliberately not set: one test
// reads its starting value and another checks that it was never written.
class Rewards : public SchedulerTest {
 protected:
  Rewards() {
    store.set_int(pref_keys::cash, 1000);
    store.set_int(pref_keys::gold, 10);
    store.set_int(pref_keys::xp, 400);
    store.set_int(pref_keys::myprize, 800);
    store.set_int(pref_keys::mybet, 2000);
    ads = &world.create("AdsManager").add<AdsManager>();
  }
  // GetReward takes no argument and reads the kind from the static last_reward, so that is set
  // first. Clearing updatecash means that a true value afterwards comes from this call and not
  // from an earlier one.
  void pay(rewarde_type kind) {
    AdsManager::last_reward = kind;
    ads->updatecash = false;
    ads->GetReward();
  }
  AdsManager* ads = nullptr;
};

struct Payout {
  rewarde_type kind;
  int cash, gold, xp;  // changes
  bool updatecash;
};

// No payee is published here, so the kinds that need one must change no balance and leave
// updatecash false. The fuel row is all zeros because fuel is kept under a key of its own, checked
// after the loop.
TEST_F(Rewards, EveryKindWithoutItsPayeeOnScreen) {
  const Payout table[] = {
      {rewarde_type::chance, 0, 0, 0, false},           {rewarde_type::cashrandomreward, 0, 0, 0, false},
      {rewarde_type::goldrandomreward, 0, 0, 0, false}, {rewarde_type::doublecash, 0, 0, 0, false},
      {rewarde_type::spinner, 0, 0, 0, false},          {rewarde_type::fuel_addition, 0, 0, 0, false},
      {rewarde_type::paints, 0, 0, 0, false},           {rewarde_type::cash_on_complete, 0, 0, 0, false},
      {rewarde_type::car_reward, 0, 0, 0, false},       {rewarde_type::freecredit, 150, 0, 0, true},
      {rewarde_type::doublecashwin, 800, 5, 100, true}, {rewarde_type::betreturn, 2000, 0, 0, true},
  };
  for (const Payout& p : table) {
    SCOPED_TRACE(std::string(game::reward_name(p.kind)));
    // Balances carry over from row to row, so each row is judged by its change: betreturn starts
    // from the 1950 that freecredit and doublecashwin left, and must add 2000.
    const int cash = store.get_int(pref_keys::cash), gold = store.get_int(pref_keys::gold),
              xp = store.get_int(pref_keys::xp);
    pay(p.kind);
    EXPECT_EQ(store.get_int(pref_keys::cash) - cash, p.cash);
    EXPECT_EQ(store.get_int(pref_keys::gold) - gold, p.gold);
    EXPECT_EQ(store.get_int(pref_keys::xp) - xp, p.xp);
    EXPECT_EQ(ads->updatecash, p.updatecash);
  }
  // Only one of the rows pays fuel, 20 points on top of the starting 100. The single event
  // expected below is likewise the total for the whole table.
  EXPECT_EQ(store.get_int(pref_keys::fuel_points), 120) << "fuel is paid without the gauge, from the starting 100";
  ASSERT_EQ(platform::sent_events().size(), 1u);
  EXPECT_EQ(platform::sent_events()[0].name, "freecash_success _v_1.1");
  EXPECT_EQ(platform::sent_events()[0].values.at("success"), 1);
}

// With the payees published, GetReward must go through them and not also pay by itself. The call
// counters show that each was reached once, and the store shows that nothing was paid twice.
TEST_F(Rewards, PayeesOnScreenArePaidThroughOnce) {
  eng::GameObject& screen = world.create("screens");
  auto& fuel = screen.add<FakeFuelDisplay>();
  auto& shop = screen.add<FakePaintShop>();
  auto& garage = screen.add<FakeGarage>();
  auto& menu = screen.add<FakeMenu>();
  // Each payee is published under its interface, not its own class, which is how the manager can
  // find a fake in place of the real screen.
  game::published<game::FuelRewardPayee>::set(fuel);
  game::published<game::PaintRewardPayee>::set(shop);
  game::published<game::CarRewardPayee>::set(garage);
  game::published<game::FreeCashRewardPayee>::set(menu);

  pay(rewarde_type::fuel_addition);
  pay(rewarde_type::paints);
  pay(rewarde_type::car_reward);
  EXPECT_FALSE(ads->updatecash) << "fuel, paint and car rewards leave the balances alone";
  pay(rewarde_type::freecredit);
  EXPECT_EQ(fuel.calls, 1);
  EXPECT_EQ(shop.calls, 1);
  EXPECT_EQ(garage.calls, 1);
  EXPECT_EQ(menu.calls, 1);
  // 1000 + 150; if the manager paid as well as the menu, this would read 1300.
  EXPECT_EQ(store.get_int(pref_keys::cash), 1150) << "the menu pays the free cash, once";
  EXPECT_FALSE(store.has_key(pref_keys::fuel_points)) << "the display pays the fuel itself";
}

// The reward starts at 300 and loses 100 for each collision, reaching nothing at three.
TEST_F(Rewards, CashOnCompleteByCollisions) {
  auto& level = world.create("level").add<FakeLevelRun>();
  game::published<game::CollisionCountSource>::set(level);
  const struct {
    int collisions;
    int cash;
  } cases[] = {{0, 300}, {1, 200}, {2, 100}, {3, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.collisions);
    level.collisions = c.collisions;
    // Taken anew for each case, as the cash keeps growing: 1000, 1300, 1500, then 1600.
    const int before = store.get_int(pref_keys::cash);
    pay(rewarde_type::cash_on_complete);
    EXPECT_EQ(store.get_int(pref_keys::cash) - before, c.cash);
    // Holds even for three collisions, where the payout is 0. The flag therefore tells that a
    // level was there to be asked, not that cash was added; without a level it stays false.
    EXPECT_TRUE(ads->updatecash);
  }
}

// Nobody withdraws the garage by hand: after the destroy and a frame, get() must give null by
// itself, so that the reward takes the path for a missing payee instead of calling a dead
// component.
TEST_F(Rewards, ADestroyedPayeeReadsAsAbsent) {
  eng::GameObject& screen = world.create("garage");
  game::published<game::CarRewardPayee>::set(screen.add<FakeGarage>());
  world.destroy(screen);
  frame();
  EXPECT_EQ(game::published<game::CarRewardPayee>::get(), nullptr);
  pay(rewarde_type::car_reward);  // skipped, no crash
  EXPECT_EQ(store.get_int(pref_keys::cash), 1000);
}

// Every kind must survive the round trip through its name and through its number.
TEST(RewardNames, ParseByNameOrNumber) {
  for (int i = 0; i < game::kRewardKindCount; ++i) {
    const auto kind = static_cast<rewarde_type>(i);
    EXPECT_EQ(game::parse_reward(game::reward_name(kind)), kind);
    EXPECT_EQ(game::parse_reward(std::to_string(i)), kind);
  }
  // 12 is one past the last kind, so numbers are checked against the range; "free" is only the
  // start of "freecredit", so a name has to match in full.
  EXPECT_EQ(game::parse_reward("12"), std::nullopt);
  EXPECT_EQ(game::parse_reward("free"), std::nullopt);
}

}  // namespace
