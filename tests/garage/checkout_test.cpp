// The shops' one checkout on a cart of plain objects: which lines make the
// cart, its total, and BUY and APPLY with the profile they write.
#include "game/garage_screen/checkout.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/object_toggles.h"
#include "engine/core/world.h"
#include "game/garage_screen/modification.h"
#include "garage_fixture.h"

namespace {

using garage_test::FreshProfile;
namespace g = game::garage;

// Both cart sides hold handles to the same buy button, total row, drive button and checkout, so an
// action on one side shows on the other, while each keeps its own lines and price. The world must
// be declared before the handles, because their initialisers create objects in it. Tests move
// lines in and out, then read to_buy, to_apply, the visible objects and the stored profile.
class TheCheckout : public FreshProfile {
 protected:
  TheCheckout() {
    game::Modification::car_index = kCar;
    cart.paint = side("paint", g::kPaintApplyCharge);
    cart.decal = side("decal", g::kDecalApplyCharge);
    cart.decal.total_price = cart.paint.total_price;  // one total row, as on the garage screen
    // Picks alone put nothing in the cart: a pick counts only while its buy or charge line is
    // shown.
    cart.paint_pick = 3;
    cart.decal_pick = 2;
  }
  // car_index is static and would otherwise carry over into later tests.
  ~TheCheckout() override { game::Modification::car_index = 0; }

  eng::Ref<eng::GameObject> object(const std::string& name, bool active) {
    eng::GameObject& o = world.create(name);
    o.set_active(active);
    return eng::Ref<eng::GameObject>(o);
  }
  eng::Ref<eng::Text> text(const std::string& name) { return eng::Ref<eng::Text>(world.create(name).add<eng::Text>()); }
  // Starts as an empty shop: both lines hidden and the add button shown. The shared handles are
  // copied from the fixture, so it can only run once those members are built.
  game::CartSide side(const std::string& shop, int charge) {
    game::CartSide s;
    s.buy_line = object(shop + "_line", false);
    s.buy_minus = object(shop + "_minus", false);
    s.charge_line = object(shop + "_charge", false);
    s.charge_minus = object(shop + "_charge_minus", false);
    s.add_to_cart = object(shop + "_add", true);
    s.buy_btn = buy_btn;
    s.total_row = total_row;
    s.next_ = next_;
    s.checkout = checkout;
    s.per_item_price = text(shop + "_price");
    s.total_price = text(shop + "_total");
    s.charge = charge;
    return s;
  }
  // Paint 3 costs 900 and decal 2 costs 700, which gives the 1,600 used by the tests below.
  void both_buy_lines() {
    game::put_in_buy_line(cart.paint, name, "PAINT 3", g::paint_price(3));
    game::put_in_buy_line(cart.decal, name, "DECAL 2", g::decal_price(2));
  }
  const std::string& total() const { return cart.paint.total_price->text; }

  static constexpr int kCar = 1;
  eng::World world;
  eng::Ref<eng::GameObject> buy_btn = object("buy", false), total_row = object("total_row", false);
  eng::Ref<eng::GameObject> next_ = object("drive", true), checkout = object("checkout", false);
  eng::Ref<eng::Text> name = text("name");
  game::Checkout cart;
};

TEST_F(TheCheckout, AnEmptyCartHoldsNothing) {
  EXPECT_FALSE(cart.to_buy().paint || cart.to_buy().decal);
  EXPECT_FALSE(cart.to_apply().paint || cart.to_apply().decal);
  EXPECT_EQ(game::show_cart_total(cart), 0);
}

TEST_F(TheCheckout, AddToCartShowsTheLineAndBuyAndHidesDrive) {
  game::put_in_buy_line(cart.paint, name, "PAINT 3", g::paint_price(3));
  EXPECT_TRUE(eng::shown(cart.paint.buy_line));
  EXPECT_TRUE(eng::shown(buy_btn));
  EXPECT_TRUE(eng::shown(total_row));
  EXPECT_FALSE(eng::shown(next_)) << "no driving off with a pending cart";
  EXPECT_FALSE(eng::shown(cart.paint.add_to_cart));
  EXPECT_EQ(cart.paint.per_item_price->text, "900");
  EXPECT_EQ(name->text, "PAINT 3");
  EXPECT_EQ(cart.to_buy().paint, 3);
  // decal_pick is 2 here as well, but its line is hidden, so it is left out.
  EXPECT_FALSE(cart.to_buy().decal);
}

TEST_F(TheCheckout, TheTotalFollowsTheLinesTakenOut) {
  both_buy_lines();
  EXPECT_EQ(game::show_cart_total(cart), 900 + 700);
  EXPECT_EQ(total(), "1,600");
  // The first argument is the side being taken out and the second the one that may remain. The
  // return value is the new total: 1600 less 900 leaves 700.
  EXPECT_EQ(game::take_out_pick(cart.paint, cart.decal, cart), 700) << "the decal line stays";
  EXPECT_EQ(total(), "700");
  EXPECT_TRUE(eng::shown(buy_btn));
  // With the last line gone the total is 0, and the buy button and total row go away together.
  EXPECT_EQ(game::take_out_pick(cart.decal, cart.paint, cart), 0);
  EXPECT_FALSE(eng::shown(buy_btn));
  EXPECT_FALSE(eng::shown(total_row));
}

TEST_F(TheCheckout, DriveComesBackOnlyOnAnOwnedCar) {
  game::put_in_buy_line(cart.paint, name, "PAINT 3", g::paint_price(3));
  game::take_out_pick(cart.paint, cart.decal, cart);
  // The cart is empty again, but car 1 is not owned yet, so the drive button stays hidden. Storing
  // ownership and repeating the same two steps brings it back.
  EXPECT_FALSE(eng::shown(next_));
  set(pref_keys::car_n(kCar), 1);
  game::put_in_buy_line(cart.paint, name, "PAINT 3", g::paint_price(3));
  game::take_out_pick(cart.paint, cart.decal, cart);
  EXPECT_TRUE(eng::shown(next_));
}

TEST_F(TheCheckout, BuyTakesBothLinesTogetherOnTheDriversOwnCar) {
  driver(1600);
  both_buy_lines();
  // Cash already covers the full 1600, so only the missing ownership can cause this refusal. The
  // lines stay in the cart, and the next call sells them.
  EXPECT_FALSE(game::checkout_buy(cart).paint) << "not the driver's car: nothing is sold";
  EXPECT_EQ(get(pref_keys::cash), 1600);
  set(pref_keys::car_n(kCar), 1);
  const g::CartContents bought = game::checkout_buy(cart);
  EXPECT_EQ(bought.paint, 3);
  EXPECT_EQ(bought.decal, 2);
  // The balance matches the price exactly: 1600 - 900 - 700 = 0, so equal cash is enough.
  EXPECT_EQ(get(pref_keys::cash), 0);
  EXPECT_TRUE(g::paint_owned(3));
  EXPECT_TRUE(g::decal_owned(2));
}

TEST_F(TheCheckout, BuyWithTooLittleCashSellsNothing) {
  // One short of 1600. The paint alone, at 900, would be affordable, so this shows that the cart
  // is sold whole or not at all.
  driver(1599);
  set(pref_keys::car_n(kCar), 1);
  both_buy_lines();
  const g::CartContents bought = game::checkout_buy(cart);
  EXPECT_FALSE(bought.paint || bought.decal);
  EXPECT_EQ(get(pref_keys::cash), 1599);
  EXPECT_FALSE(g::paint_owned(3));
}

TEST_F(TheCheckout, ApplySettlesBothChargesAndEmptiesTheCheckout) {
  driver(1000);
  set(pref_keys::car_n(kCar), 1);
  game::put_in_charge_line(cart.paint, cart.decal);
  // The sides swap places, as the first argument is the one being charged. Adding the second
  // charge must not push out the first.
  game::put_in_charge_line(cart.decal, cart.paint);
  EXPECT_EQ(cart.to_apply().paint, 3);
  EXPECT_EQ(cart.to_apply().decal, 2);
  EXPECT_TRUE(game::checkout_apply(cart));
  EXPECT_EQ(get(pref_keys::cash), 1000 - g::kPaintApplyCharge - g::kDecalApplyCharge);
  EXPECT_FALSE(eng::shown(cart.paint.charge_line));
  EXPECT_FALSE(eng::shown(cart.decal.charge_line));
  EXPECT_FALSE(eng::shown(checkout));
  EXPECT_TRUE(eng::shown(next_));
  EXPECT_FALSE(game::checkout_apply(cart)) << "an empty checkout applies nothing";
  // The second apply finds no charge line shown, so the two charges are taken only once.
  EXPECT_EQ(get(pref_keys::cash), 1000 - g::kPaintApplyCharge - g::kDecalApplyCharge);
}

}  // namespace
