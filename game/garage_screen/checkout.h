#pragma once
// The one checkout of the garage's two shops. The paint shop and the decal shop
// (paint_purchase.h, decal_purchase.h) each keep a line to buy and an
// apply-charge line in the shared cart (shop_cart.h), and they name their cart
// objects alike, so what a shop does with its lines is written here once:
//   - a shop's buttons show a badge while not owned and a mark once owned;
//   - ADD TO CART puts the shop's pick on its buy line, shows the cart's total
//     row and BUY and hides DRIVE;
//   - a line's X takes it out again (the cart's total follows);
//   - BUY buys both buy lines together when "cash" covers the total, on one of
//     the driver's own cars only, and restores the bought look on the car;
//   - APPLY takes both charge lines out and applies and stores their paint and
//     decal, the charge taken while "cash" is above 0.
// What a purchase writes to the profile: garage_purchase.h.
#include <array>
#include <cstddef>
#include <string_view>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "game/garage/garage_purchase.h"
#include "game/garage_screen/shop_cart.h"

namespace game {

// The cart as both shops hold it: each side's objects and the item it picked
// last (its "val"). A missing shop's side is empty and holds nothing.
struct Checkout {
  CartSide paint, decal;
  int paint_pick = 0, decal_pick = 0;

  garage::CartContents to_buy() const;    // the picks whose buy line is in the cart
  garage::ApplyCharges to_apply() const;  // the picks whose charge line is in the cart
};

// A shop's side of the cart from its fields: every cart object but its own
// buy line bears the same name in both shops.
template <typename Shop>
CartSide shop_side(const Shop& s, const eng::Ref<eng::GameObject>& buy_line, const eng::Ref<eng::GameObject>& buy_minus,
                   int charge) {
  CartSide side;
  side.buy_line = buy_line;
  side.buy_minus = buy_minus;
  side.charge_line = s.cart_detail_items_charges;
  side.charge_minus = s.cart_detail_items_charges_minus;
  side.buy_btn = s.buy_cart_btn;
  side.total_row = s.total_price_final;
  side.cash_icon = s.cash_icon;
  side.checkout = s.apply_charges_check_out_btn;
  side.charge_popup = s.appl_charges_to_add_btn;
  side.next_ = s.next_;
  side.per_item_price = s.per_item_price;
  side.per_item_cost = s.per_item_cost;
  side.total_per_item_cost = s.total_per_item_cost;
  side.add_to_cart = s.add_cart_purchase_btn;
  side.buy_btn_text = s.buy_cart_btn_text;
  side.total_price = s.total_price;
  side.charge = charge;
  return side;
}

// Each button of a shop's bar (item 1 on the first) shows its not-owned badge
// (child 0) or its owned mark (child 1), and `mark(flags, item, owned)` sets the
// flags of every Flags component on it.
void show_ownership(eng::GameObject& button, bool owned);
template <typename Flags, std::size_t N, typename Owned, typename Mark>
void mark_owned_buttons(const std::array<eng::Ref<eng::GameObject>, N>& buttons, Owned owned, Mark mark) {
  for (std::size_t i = 0; i < N; ++i) {
    eng::GameObject* button = buttons[i].get();
    if (!button) continue;
    const int item = static_cast<int>(i) + 1;
    const bool is_owned = owned(item);
    show_ownership(*button, is_owned);
    for (Flags* flags : button->get_all<Flags>()) mark(*flags, item, is_owned);
  }
}

// The item's name and price on the shop's buy line, shown.
void show_line_item(const CartSide& mine, const eng::Ref<eng::Text>& name, std::string_view item_name, int price);
// ADD TO CART: the buy line in the cart with the item, the cart's total row
// and BUY shown (cash priced), ADD TO CART and DRIVE hidden. The caller shows
// the new total.
void put_in_buy_line(const CartSide& mine, const eng::Ref<eng::Text>& name, std::string_view item_name, int price);
// The cart's total (both buy lines) on the cart; returns it.
int show_cart_total(const Checkout& cart);
// A line's X: the shop's buy line out (take_out_buy_line), the total shown
// again while the other line stays, ADD TO CART hidden. Returns the total
// still in the cart (0 when nothing is).
int take_out_pick(const CartSide& mine, const CartSide& other, const Checkout& cart);

// BUY: returns what was bought (nothing when the car on display is not the
// driver's or "cash" falls short). The caller takes the bought lines out.
garage::CartContents checkout_buy(const Checkout& cart);
// APPLY: both charge lines out and the checkout hidden; their paint and decal
// applied to the car on display and stored, the charge settled. Returns
// whether anything was applied.
bool checkout_apply(const Checkout& cart);

}  // namespace game
