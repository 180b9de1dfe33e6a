/*
 * Turns the state of the cart lines into what is paid for: a pick counts only while its buy line
 * or charge line is in the cart. The helpers for showing, totalling and removing lines serve both
 * shops, each side passed in as a CartSide. Buying leaves the lines where they are, while applying
 * removes its charge lines itself. Both paths refresh the displayed balances after settling.
 */
#include "game/garage_screen/checkout.h"

#include <string>

#include "engine/core/object_toggles.h"
#include "game/garage/car_appearance.h"
#include "game/garage/garage_catalogue.h"
#include "game/garage_screen/modification.h"

namespace game {
namespace {

int on_display() { return Modification::car_index; }

void set_text(const eng::Ref<eng::Text>& t, std::string_view s) {
  // The side of a missing shop has empty references, so an empty text is skipped.
  if (auto* text = t.get()) text->set_text(std::string(s));
}

}  // namespace

garage::CartContents Checkout::to_buy() const {
  garage::CartContents cart;
  if (paint.buy_line_in_cart()) cart.paint = paint_pick;
  if (decal.buy_line_in_cart()) cart.decal = decal_pick;
  return cart;
}

garage::ApplyCharges Checkout::to_apply() const {
  garage::ApplyCharges charges;
  if (paint.charge_line_in_cart()) charges.paint = paint_pick;
  if (decal.charge_line_in_cart()) charges.decal = decal_pick;
  return charges;
}

void show_ownership(eng::GameObject& button, bool owned) {
  const auto& parts = button.children();
  // The child count is checked for each part, so a button with one child still gets its badge
  // switched.
  if (!parts.empty()) parts[0]->set_active(!owned);   // the not-owned badge
  if (parts.size() > 1) parts[1]->set_active(owned);  // the owned mark under it
}

void show_line_item(const CartSide& mine, const eng::Ref<eng::Text>& name, std::string_view item_name, int price) {
  set_text(mine.per_item_price, garage::price_text(price));
  if (auto* t = mine.per_item_price.get()) t->set_enabled(true);
  set_text(name, item_name);
}

void put_in_buy_line(const CartSide& mine, const eng::Ref<eng::Text>& name, std::string_view item_name, int price) {
  set_active(mine.total_row, true);
  set_active(mine.cash_icon, true);
  show_line_item(mine, name, item_name, price);
  set_active(mine.buy_btn, true);
  set_text(mine.buy_btn_text, "BUY");
  set_active(mine.buy_line, true);
  set_active(mine.buy_minus, true);
  set_active(mine.next_, false);
  set_active(mine.add_to_cart, false);
}

int show_cart_total(const Checkout& cart) {
  const int total = cart.to_buy().total();
  set_text(cart.paint.total_price, garage::price_text(total));
  // Both sides may hold the same text object; it is then written only once.
  if (cart.decal.total_price != cart.paint.total_price) set_text(cart.decal.total_price, garage::price_text(total));
  return total;
}

int take_out_pick(const CartSide& mine, const CartSide& other, const Checkout& cart) {
  // When the helper reports false, the total counts as 0 and the total text is not rewritten.
  const int total = take_out_buy_line(mine, other, garage::car_owned(on_display())) ? show_cart_total(cart) : 0;
  set_active(mine.add_to_cart, false);
  return total;
}

garage::CartContents checkout_buy(const Checkout& cart) {
  if (!garage::car_owned(on_display())) return {};  // the shops serve only the driver's own cars
  const garage::CartContents contents = cart.to_buy();
  // A refused purchase returns before any look is restored, and the empty result tells the caller
  // that no line was bought.
  if (!garage::buy_cart(on_display(), contents)) return {};
  if (Modification* garage = Modification::instance.get()) garage->set_values_gold_cash();
  if (contents.paint) garage::restore_paint();
  if (contents.decal) garage::restore_decal();
  return contents;
}

bool checkout_apply(const Checkout& cart) {
  // The charges must be read before the lines go out: to_apply() looks at the charge lines, so
  // afterwards it would find none.
  const garage::ApplyCharges charges = cart.to_apply();
  take_out_charge_line(cart.paint, cart.decal);
  take_out_charge_line(cart.decal, cart.paint);
  set_active(cart.paint.checkout, false);
  if (!charges.paint && !charges.decal) return false;
  Modification* garage = Modification::instance.get();
  if (garage && charges.paint) garage->color_final(*charges.paint);
  if (garage && charges.decal) garage->decals_final(*charges.decal);
  garage::settle_apply_charges(on_display(), charges);
  if (garage) garage->set_values_gold_cash();
  // DRIVE comes back only when the car on display is owned.
  set_active(cart.paint.next_, garage::car_owned(on_display()));
  return true;
}

}  // namespace game
