// The paint and decal shops through their buttons: previews, the shared cart,
// rewarded paints, the apply charges and the stored look after a restart.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/ads_manager.h"
#include "game/art/art.h"
#include "game/garage_screen/decal_purchase.h"
#include "game/garage_screen/paint_purchase.h"
#include "garage_fixture.h"

namespace {

using garage_test::GarageScene;
namespace g = game::garage;
namespace art = game::art;

// Drives the shops by pressing buttons at their scene paths, then reads the result from the
// profile, the labels and the car's body material. Body materials are looked up by car number and
// do not belong to the test's world.
class Shops : public GarageScene {
 protected:
  // The profile is written before the scene is opened, so the garage comes up on the wanted car
  // with that car already owned. Keys a test needs at opening, such as items owned earlier, must
  // be set before this call.
  void open_on(int car, int cash) {
    driver(cash);
    set(pref_keys::carmodels, car);
    set(pref_keys::car_n(car), 1);
    open();
    garage().enter_garage();
  }
  // A failed ASSERT leaves this helper and not the calling test, which runs on with the failure
  // recorded. The first check also keeps a wrong path from being dereferenced.
  void press(const std::string& path) {
    eng::GameObject* o = world.find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->get<eng::Button>()->press()) << path << " did not react";
  }
  void paint(int n) { press("Canvas/garage_panel/paint_bar/paint_" + std::to_string(n)); }
  void decal(int d) { press("Canvas/garage_panel/decal_bar/decal_" + std::to_string(d)); }
  eng::Color main_colour(int car) { return g::body_material(car)->color(); }
  // The texture name tells which decal is on: "decal/golf/1" is decal 1 in the version for car 2,
  // and "decal/blank" means none.
  std::string decal_on(int car) { return g::body_material(car)->main_texture()->name; }
  const std::string& text(const std::string& path) { return component<eng::Text>(path).text; }
  // Paint numbers index the palette directly, so paint 3 is entry 3.
  eng::Color palette(int c) { return art::paint_palette()[static_cast<std::size_t>(c)].main; }
};

TEST_F(Shops, BuyingPaintThreeRecordsItsPriceAndDropsTheBadge) {
  open_on(1, 1000);
  garage().paint_bar_open();
  EXPECT_TRUE(shown("Canvas/garage_panel/paint_bar/paint_3/badge"));
  paint(3);
  EXPECT_EQ(main_colour(1), palette(3)) << "the preview shows at once";
  EXPECT_TRUE(shown("Canvas/garage_panel/paint_bar/add_cart_purchase_btn"));
  press("Canvas/garage_panel/paint_bar/add_cart_purchase_btn");
  EXPECT_TRUE(shown("Canvas/garage_panel/cart/cart_paint"));
  EXPECT_EQ(text("Canvas/garage_panel/cart/total_price_final/total"), "900");
  EXPECT_FALSE(shown("Canvas/garage_panel/start_button")) << "no driving off with a pending cart";
  press("Canvas/garage_panel/cart/buy_cart_btn");
  // Ownership is stored as the price of the item and not as a flag: paint 3 costs 900, so 900 is
  // recorded and 1000 - 900 = 100 remains in cash.
  EXPECT_EQ(get(pref_keys::sold_n(3)), 900);
  EXPECT_EQ(get(pref_keys::cash), 100);
  EXPECT_EQ(get(pref_keys::gariclor), 3);
  EXPECT_FALSE(shown("Canvas/garage_panel/paint_bar/paint_3/badge"));
  EXPECT_FALSE(shown("Canvas/garage_panel/cart/cart_paint"));
  EXPECT_TRUE(shown("Canvas/garage_panel/start_button"));
  EXPECT_EQ(main_colour(1), palette(3));
}

// A paint counts as owned when the stored number matches its price, so 899 against 900 is not
// enough. Cash is 0 here, which shows that the offer to buy does not depend on being able to pay.
TEST_F(Shops, AStoredPriceOneShortOfThePaintReadsAsNotOwned) {
  set(pref_keys::sold_n(3), 899);
  open_on(1, 0);
  garage().paint_bar_open();
  EXPECT_TRUE(shown("Canvas/garage_panel/paint_bar/paint_3/badge"));
  paint(3);
  EXPECT_TRUE(shown("Canvas/garage_panel/paint_bar/add_cart_purchase_btn")) << "offered for sale again";
}

class Cart : public Shops, public ::testing::WithParamInterface<int> {};

// Paint 2 at 700 and decal 1 at 500 are bought in one payment. With 1200 both become owned and 0
// is left; with 1199 neither is owned and the cash is untouched, so a cart is never bought in
// part.
TEST_P(Cart, PaintTwoAndDecalOneCostTwelveHundredTogether) {
  const int cash = GetParam();
  open_on(2, cash);
  garage().paint_bar_open();
  paint(2);
  press("Canvas/garage_panel/paint_bar/add_cart_purchase_btn");
  garage().decal_bar_open();
  decal(1);
  EXPECT_EQ(decal_on(2), "decal/golf/1") << "the decal preview shows at once";
  press("Canvas/garage_panel/decal_bar/add_cart_purchase_btn");
  EXPECT_EQ(text("Canvas/garage_panel/cart/total_price_final/total"), "1,200");
  press("Canvas/garage_panel/cart/buy_cart_btn");
  // Having exactly the total is enough; the two cash values sit on either side of this limit.
  const bool bought = cash >= 1200;
  EXPECT_EQ(get(pref_keys::cash), bought ? cash - 1200 : cash);
  EXPECT_EQ(g::paint_owned(2), bought);
  EXPECT_EQ(g::decal_owned(1), bought);
  EXPECT_EQ(shown("Canvas/garage_panel/cart/cart_paint"), !bought) << "a refused cart stays as it was";
  if (bought) {
    EXPECT_EQ(get(pref_keys::gariclor), 2);
    EXPECT_EQ(get(pref_keys::garidecal), 1);
    EXPECT_EQ(store.get_string(pref_keys::gariname), g::car_name(2));
  }
}

INSTANTIATE_TEST_SUITE_P(Cash, Cart, ::testing::Values(1200, 1199),
                         [](const auto& info) { return "cash_" + std::to_string(info.param); });

TEST_F(Shops, RemovingTheLinesEmptiesTheCart) {
  open_on(2, 5000);
  garage().paint_bar_open();
  paint(2);
  press("Canvas/garage_panel/paint_bar/add_cart_purchase_btn");
  garage().decal_bar_open();
  decal(1);
  press("Canvas/garage_panel/decal_bar/add_cart_purchase_btn");
  // Taking out the paint (700) leaves the decal's 500, and the cart can still be bought.
  press("Canvas/garage_panel/cart/cart_paint_minus");
  EXPECT_EQ(text("Canvas/garage_panel/cart/total_price_final/total"), "500");
  EXPECT_TRUE(shown("Canvas/garage_panel/cart/buy_cart_btn"));
  press("Canvas/garage_panel/cart/cart_decal_minus");
  // With the last line gone the buy button and the total disappear too, and since nothing was
  // bought the cash is still the full 5000.
  EXPECT_FALSE(shown("Canvas/garage_panel/cart/buy_cart_btn"));
  EXPECT_FALSE(shown("Canvas/garage_panel/cart/total_price_final"));
  EXPECT_EQ(get(pref_keys::cash), 5000);
}

// The stored look begins as car 1 with paint 6, while car 3 is on display.
TEST_F(Shops, APreviewNamesTheCarOnDisplay) {
  store.set_string(pref_keys::gariname, g::car_name(1));
  set(pref_keys::gariclor, 6);
  open_on(3, 0);
  garage().paint_bar_open();
  paint(9);
  // A preview writes the name of the car but not the number of the paint. The profile now pairs
  // car 3 with paint 6, and that is what car_set() brings back in place of the previewed paint 9.
  EXPECT_EQ(store.get_string(pref_keys::gariname), g::car_name(3));
  EXPECT_EQ(get(pref_keys::gariclor), 6);
  garage().car_set();  // the next restore puts the stored paint on the car on display
  EXPECT_EQ(main_colour(3), palette(6));
}

TEST_F(Shops, RewardedPaintTwelveIsEarnedByVideo) {
  open_on(5, 50);
  garage().paint_bar_open();
  EXPECT_EQ(text("Canvas/garage_panel/paint_bar/paint_12/badge/label"), "VIDEO");
  paint(12);
  EXPECT_TRUE(shown("Canvas/garage_panel/paint_bar/add_cart_rewarded_btn"));
  // Set to a different kind first, so that the check after the press proves the button itself
  // asked for a paint reward.
  game::AdsManager::last_reward = game::rewarde_type::chance;
  press("Canvas/garage_panel/paint_bar/add_cart_rewarded_btn");
  EXPECT_EQ(game::AdsManager::last_reward, game::rewarde_type::paints);
  // The payee is called through this pointer on the next line, so a missing one has to end the
  // test here.
  ASSERT_NE(game::published<game::PaintRewardPayee>::get(), nullptr);
  game::published<game::PaintRewardPayee>::get()->paint_set_on_rewarded_ad();
  // The full price is recorded although nothing was paid, because ownership is read from that
  // number. It makes the earned paint count the same as a bought one.
  EXPECT_EQ(get(pref_keys::sold_n(12)), 2700);
  EXPECT_EQ(get(pref_keys::cash), 50) << "no cash changes hands";
  EXPECT_EQ(get(pref_keys::gariclor), 12);
  EXPECT_EQ(main_colour(5), palette(12));
  EXPECT_FALSE(shown("Canvas/garage_panel/paint_bar/paint_12/badge"));
}

// One checkout of apply charges: the cash at the start, which charges are added, the total shown
// on the checkout button and the cash expected afterwards. The name becomes the end of the test's
// name.
struct ChargeFlow {
  std::string name;
  int cash;
  bool paint, decal;
  std::string shown_total;
  int cash_after;
};

// The charge is 150 for a paint and 60 for a decal, so both together show 210 and take 1000 down
// to 790.
const ChargeFlow kFlows[] = {
    {"paint_150", 1000, true, false, "150", 850},     {"decal_60", 1000, false, true, "60", 940},
    {"both_210", 1000, true, true, "210", 790},       {"paint_at_100", 100, true, false, "150", -50},
    {"paint_at_0_is_free", 0, true, false, "150", 0},
};

class ApplyCharges : public Shops, public ::testing::WithParamInterface<ChargeFlow> {};

// Paint 4 and decal 3 are stored at their prices, 1100 and 900, and so are owned already. Choosing
// them offers the charge for applying them instead of a purchase.
TEST_P(ApplyCharges, AreSettledTogetherInOneCheckout) {
  const ChargeFlow& f = GetParam();
  set(pref_keys::sold_n(4), 1100);
  set(pref_keys::solddecal_n(3), 900);
  open_on(1, f.cash);
  if (f.paint) {
    garage().paint_bar_open();
    paint(4);
    EXPECT_TRUE(shown("Canvas/garage_panel/paint_bar/appl_charges_to_add_btn"));
    press("Canvas/garage_panel/paint_bar/appl_charges_to_add_btn");
    EXPECT_EQ(text("Canvas/garage_panel/cart/cart_paint_charge/price"), "150");
  }
  if (f.decal) {
    garage().decal_bar_open();
    decal(3);
    press("Canvas/garage_panel/decal_bar/appl_charges_to_add_btn");
    EXPECT_EQ(text("Canvas/garage_panel/cart/cart_decal_charge/price"), "60");
  }
  // There is one checkout button for both lines, and its label must show their sum.
  EXPECT_EQ(text("Canvas/garage_panel/cart/apply_charges_check_out_btn/charge"), f.shown_total);
  press("Canvas/garage_panel/cart/apply_charges_check_out_btn");
  EXPECT_EQ(get(pref_keys::cash), f.cash_after);
  EXPECT_EQ(store.get_string(pref_keys::gariname), g::car_name(1));
  // The part that was not paid for keeps its stored number at 0, so applying only a decal must not
  // record a paint.
  EXPECT_EQ(get(pref_keys::gariclor), f.paint ? 4 : 0);
  EXPECT_EQ(get(pref_keys::garidecal), f.decal ? 3 : 0);
  if (f.paint) {
    EXPECT_EQ(main_colour(1), palette(4));
  }
  if (f.decal) {
    EXPECT_EQ(decal_on(1), "decal/fiat/3");
  }
  // Both lines are checked in every flow: the one that was used must go, and the one that was not
  // must never have been left showing.
  EXPECT_FALSE(shown("Canvas/garage_panel/cart/cart_paint_charge"));
  EXPECT_FALSE(shown("Canvas/garage_panel/cart/cart_decal_charge"));
  EXPECT_FALSE(shown("Canvas/garage_panel/cart/apply_charges_check_out_btn"));
}

INSTANTIATE_TEST_SUITE_P(Charges, ApplyCharges, ::testing::ValuesIn(kFlows),
                         [](const auto& info) { return info.param.name; });

TEST_F(Shops, BuyingDecalFourRecordsItsPriceAndDropsTheBadge) {
  // The cash equals the decal's price of 1100, so this purchase also covers paying with the exact
  // amount.
  open_on(4, 1100);
  garage().decal_bar_open();
  decal(4);
  press("Canvas/garage_panel/decal_bar/add_cart_purchase_btn");
  press("Canvas/garage_panel/cart/buy_cart_btn");
  EXPECT_EQ(get(pref_keys::solddecal_n(4)), 1100);
  EXPECT_FALSE(shown("Canvas/garage_panel/decal_bar/decal_4/badge"));
  EXPECT_EQ(decal_on(4), "decal/gt89/4");
}

// Decal 2 is owned through its stored price of 700, while decal 1 is merely previewed on the way.
// The charge applies to the decal chosen last, so 2 is recorded and 500 - 60 = 440 remains.
TEST_F(Shops, DecalsOnCarSevenShowNothingButAreRecorded) {
  set(pref_keys::solddecal_n(2), 700);
  open_on(7, 500);
  // Taken before any decal is chosen and compared by pointer later, to show that neither preview
  // nor checkout replaced the texture.
  const auto bare = g::body_material(7)->main_texture();
  garage().decal_bar_open();
  decal(1);
  decal(2);
  press("Canvas/garage_panel/decal_bar/appl_charges_to_add_btn");
  press("Canvas/garage_panel/cart/apply_charges_check_out_btn");
  EXPECT_EQ(g::body_material(7)->main_texture(), bare);
  EXPECT_EQ(store.get_string(pref_keys::gariname), "Supra_modify");
  EXPECT_EQ(get(pref_keys::garidecal), 2);
  EXPECT_EQ(get(pref_keys::cash), 440);
}

TEST_F(Shops, HalloweenDecalsOpenWithCarFiveForTheRestOfTheVisit) {
  open_on(5, 0);
  garage().decal_bar_open();
  // The same button is checked again after the change of car, to show that what car 5 unlocked
  // stays unlocked on car 4.
  auto& pumpkin = component<eng::Button>("Canvas/garage_panel/decal_bar/decal_9");
  EXPECT_TRUE(pumpkin.is_interactable());
  decal(10);
  EXPECT_EQ(decal_on(5), "decal/mustang/10");
  EXPECT_EQ(get(pref_keys::garidecal), 10) << "free to use, stored at once";
  set(pref_keys::car_n(4), 1);  // the shops open only on an owned car
  garage().pervs_car();         // car 4
  EXPECT_TRUE(pumpkin.is_interactable());
}

// The counterpart of the test above: in a visit that starts on car 3 and never shows car 5, the
// button cannot be used.
TEST_F(Shops, HalloweenDecalsStayLockedWithAnotherCar) {
  open_on(3, 0);
  garage().decal_bar_open();
  EXPECT_FALSE(component<eng::Button>("Canvas/garage_panel/decal_bar/decal_9").is_interactable());
}

// Previews are painted straight on the car's material. Neither item was bought, so leaving has to
// bring back the factory colour and the blank decal.
TEST_F(Shops, LeavingTheGarageDropsWhatWasOnlyPreviewed) {
  open_on(3, 0);
  garage().paint_bar_open();
  paint(8);
  garage().decal_bar_open();
  decal(2);
  garage().leave_garage();
  EXPECT_EQ(main_colour(3), art::find_car_spec(g::car_name(3))->factory);
  EXPECT_EQ(decal_on(3), "decal/blank");
}

// A profile on disk, as a restart reads it again.
class Restart : public garage_test::FreshProfile {
 protected:
  // The process number keeps test processes that run at the same time from sharing one profile
  // directory.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kerbside_garage_restart_" + std::to_string(getpid()));
  // Held by pointer so that start_game() can destroy the world and build another within a single
  // test.
  std::unique_ptr<eng::World> world;

  void SetUp() override {
    // A run that was stopped early may have left a directory of this name, so it is removed before
    // the store opens it.
    std::filesystem::remove_all(dir);
    store.open(dir);
  }
  void TearDown() override {
    // The world goes first, while the store its components use is still open. The directory is
    // deleted last, after the store has closed. The car index is static and would otherwise carry
    // over into the next test.
    world.reset();
    game::Modification::car_index = 0;
    store.close();
    std::filesystem::remove_all(dir);
  }
  // A new run of the game: a fresh world with the garage, run for `frames`.
  void start_game(int frames) {
    // The old world must be gone before the new one is built. Assignment alone would construct the
    // second world while the first still existed.
    world.reset();
    world = std::make_unique<eng::World>();
    eng::GameObject& stand = game::build_garage_stand(*world);
    game::build_garage_panel(*world, eng::ui::canvas(*world), stand);
    for (int i = 0; i < frames; ++i) world->tick(1.0 / 60);
  }
  // Paths are relative to the garage panel here, unlike in the Shops helper, which takes them from
  // the canvas down.
  void press(const std::string& path) {
    eng::GameObject* o = world->find("Canvas/garage_panel/" + path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->get<eng::Button>()->press()) << path;
  }
};

TEST_F(Restart, TheGarageShowsTheSameCarPaintAndDecalAgain) {
  driver(60000);
  set(pref_keys::carmodels, 1);
  set(pref_keys::car_n(1), 1);
  start_game(70);
  // The published garage belongs to the current world, so this reference must not be used after
  // the second start_game().
  game::Modification& garage = *game::Modification::instance.get();
  garage.enter_garage();
  for (int k = 0; k < 3; ++k) press("next_car_btn");  // the 89 GT, 40000
  press("buy_button/buy_cash");
  press("paint_btn");
  press("paint_bar/paint_5");
  press("paint_bar/add_cart_purchase_btn");
  press("decal_btn");
  press("decal_bar/decal_2");
  press("decal_bar/add_cart_purchase_btn");
  press("cart/buy_cart_btn");
  // The car, paint 5 and decal 2 leave 18000. Stopping here if a purchase failed keeps the checks
  // after the restart from reporting the wrong cause.
  ASSERT_EQ(get(pref_keys::cash), 60000 - 40000 - 1300 - 700);
  store.close();

  // A new process: the materials are factory fresh and the profile is read from disk.
  g::reset_all_looks();
  store.open(dir);
  start_game(70);
  EXPECT_EQ(game::Modification::car_index, 4);
  EXPECT_EQ(g::body_material(4)->color(), art::paint_palette()[5].main);
  EXPECT_EQ(g::body_material(4)->main_texture()->name, "decal/gt89/2");
  // The profile stores one look, for one car, so each of the other thirteen must still have its
  // factory colour and no decal.
  for (int car = 0; car < 14; ++car) {
    if (car == 4) continue;
    EXPECT_EQ(g::body_material(car)->color(), art::find_car_spec(g::car_name(car))->factory) << car;
    EXPECT_EQ(g::body_material(car)->main_texture()->name, "decal/blank") << car;
  }
}

}  // namespace
