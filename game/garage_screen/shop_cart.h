#pragma once
// The shared cart as each shop drives it: the paint shop and the decal shop
// each have a line to buy on and an apply-charge line, and share the cart's
// BUY button, total row, checkout and the garage's DRIVE button (`next_`),
// which stays hidden while anything is in the cart.
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace game {

struct CartSide {
  eng::Ref<eng::GameObject> buy_line, buy_minus, charge_line, charge_minus;
  eng::Ref<eng::GameObject> buy_btn, total_row, cash_icon, checkout, charge_popup, next_;
  eng::Ref<eng::Text> per_item_price, per_item_cost, total_per_item_cost;
  eng::Ref<eng::GameObject> add_to_cart;          // the shop's ADD TO CART pop-up
  eng::Ref<eng::Text> buy_btn_text, total_price;  // BUY's label, the cart's total
  int charge = 0;                                 // this side's apply charge (150 paint, 60 decal)

  bool buy_line_in_cart() const;
  bool charge_line_in_cart() const;
};

// The side of a shop that may be missing from the scene: a missing shop has
// an empty side, which has nothing in the cart.
template <typename Shop>
CartSide cart_side_of(const Shop* shop) {
  return shop ? shop->cart_side() : CartSide{};
}

// Takes `mine`'s buy line out. While the other side's buy line is still in the
// cart the BUY button stays (the caller shows the new total); otherwise the
// total row and BUY go. DRIVE comes back for an owned car with nothing pending.
// Returns whether the other side's buy line is still in the cart.
bool take_out_buy_line(const CartSide& mine, const CartSide& other, bool car_owned);
// Puts `mine`'s apply charge in the cart; the shown charge total is this
// side's charge, or both together.
void put_in_charge_line(const CartSide& mine, const CartSide& other);
// Takes `mine`'s apply charge out; the checkout stays while the other side's
// charge is in the cart (its total becomes that charge alone).
void take_out_charge_line(const CartSide& mine, const CartSide& other);

}  // namespace game
