/*
 * Runs the decal side of the shared cart: a click previews or applies a decal, the cart operations
 * move its buy and charge lines, and the icons follow the car on display. Button methods read
 * their own flags but reach the screen objects through shop(). The decal clicked last is kept in
 * decal_no and the one the cart lines stand for in val, both shared by all instances.
 */
#include "game/garage_screen/decal_purchase.h"

#include "engine/ui/rect_transform.h"
#include "game/art/art.h"
#include "game/garage/car_appearance.h"
#include "game/garage/garage_catalogue.h"
#include "game/garage/garage_purchase.h"
#include "game/garage_screen/checkout.h"
#include "game/garage_screen/modification.h"
#include "game/garage_screen/paint_purchase.h"

namespace game {

namespace {

constexpr int kHalloweenCar = 5;

void set_decal_icon(const eng::Ref<eng::Image>& image, int decal) {
  auto* i = image.get();
  if (!i) return;
  std::string_view name = garage::car_name(Modification::car_index);
  const art::CarSpec* look = art::find_car_spec(name);
  // For decal 3 the path is "icon/decal/", the car's key and "/3". A car without a spec or without
  // decals gets no texture, which clears the sprite.
  auto texture = look && look->carries_decals
                     ? art::texture("icon/decal/" + std::string(look->key) + "/" + std::to_string(decal))
                     : nullptr;
  i->sprite = texture ? eng::Sprite::whole(texture) : nullptr;
}

int on_display() { return Modification::car_index; }

}  // namespace

void DecalPurchase::register_operations(eng::OperationTable& ops) {
  ops.add("purchased_items", &DecalPurchase::purchased_items);
  ops.add("decal_change", &DecalPurchase::decal_change);
  ops.add("decal_btn_clicked", &DecalPurchase::decal_btn_clicked);
  ops.add("add_to_cart_purchase", &DecalPurchase::add_to_cart_purchase);
  ops.add("minus_values", &DecalPurchase::minus_values);
  ops.add("get_apply_charges_", &DecalPurchase::get_apply_charges_);
  ops.add("minus_paint_charges_details", &DecalPurchase::minus_paint_charges_details);
  ops.add("total_price_display_all", &DecalPurchase::total_price_display_all);
  ops.add("shop_opened", &DecalPurchase::shop_opened);
}

void DecalPurchase::start() {
  // Only the component left at index -1 goes on. A button that went on would take over instance,
  // and shop() would then hand out that button.
  if (decal_index >= 0) return;  // a button
  instance = eng::Ref<DecalPurchase>(*this);
  purchased_items();
  shop_opened();
  refresh_icons();
}

void DecalPurchase::on_destroy() {
  // The slot is cleared only if it still names this component, so a shop that registered later is
  // not lost.
  if (instance.get() == this) instance.reset();
}

DecalPurchase& DecalPurchase::shop() {
  DecalPurchase* s = instance.get();
  // With no shop registered the component stands in for itself, so callers can use the reference
  // without a null check.
  return s ? *s : *this;
}

bool DecalPurchase::decal_line_in_cart() const { return eng::shown(cart_point_add_decal); }
bool DecalPurchase::charge_line_in_cart() const { return eng::shown(cart_detail_items_charges); }

void DecalPurchase::refresh_icons() {
  std::string_view name = garage::car_name(on_display());
  const art::CarSpec* look = art::find_car_spec(name);
  for (auto& [d, image] : shop().button_images) {
    eng::Image* i = image.get();
    if (!i) continue;
    auto icon = look && look->carries_decals
                    ? art::texture("icon/decal/" + std::string(look->key) + "/" + std::to_string(d))
                    : nullptr;
    i->sprite = icon ? eng::Sprite::whole(icon) : nullptr;
    // Without an icon the image turns into a plain grey-blue patch; white is set again once there
    // is a texture to show.
    i->color = icon ? eng::Color::white() : eng::Color{0.55f, 0.58f, 0.66f, 1};
  }
}

void DecalPurchase::shop_opened() {
  DecalPurchase& s = shop();
  if (on_display() != kHalloweenCar) return;
  for (auto& b : s.hallowen_btns) {
    if (b) b->set_interactable(true);
  }
}

void DecalPurchase::purchased_items() {
  // The two flags are set as opposites, so each of these five buttons is either for sale or open.
  // The Halloween buttons are not in the list and keep the flags they were given.
  mark_owned_buttons<DecalPurchase>(
      my_own_button_list, [](int d) { return garage::decal_owned(d); },
      [](DecalPurchase& flags, int, bool owned) {
        flags.isopen = owned;
        flags.ispurchase = !owned;
      });
}

void DecalPurchase::decal_btn_clicked() { place_above(shop().add_cart_purchase_btn, game_object()); }

void DecalPurchase::decal_change(int d) {
  DecalPurchase& s = shop();
  Modification* garage = Modification::instance.get();
  PaintPurchase* paints = s.paint.get();
  // Recorded before the flags are checked, so even a click on a button that is neither for sale
  // nor open changes decal_no.
  decal_no = d;
  // A preview for sale leaves val alone. With decal 2 on the buy line, a click on decal 4 shows 4
  // while BUY would still take 2, until ADD TO CART copies decal_no to val.
  if (ispurchase) {
    if (garage) garage->temp_decals_final(d);
    eng::set_active(s.add_cart_purchase_btn, true);
    eng::set_active(s.appl_charges_to_add_btn, false);
    eng::set_active(s.apply_charges_check_out_btn, false);
    if (paints) paints->minus_paint_charges_details();
    decal_btn_clicked();
    return;
  }
  if (!isopen) return;
  // val feeds both to_buy() and to_apply(), so the buy line has to go out on both paths below;
  // left in, BUY would include d, which is already owned.
  val = d;
  if (isapplycost) {
    s.minus_values();
    eng::set_active(s.cash_icon, false);
    if (garage) garage->decals_final(d);
    garage::store_decal(on_display(), d);
    return;
  }
  if (garage) garage->temp_decals_final(d);
  if (paints && paints->paint_line_in_cart()) paints->minus_values();
  s.minus_values();
  eng::set_active(s.add_cart_purchase_btn, false);
  eng::set_active(s.appl_charges_to_add_btn, true);
  place_above(s.appl_charges_to_add_btn, game_object());
}

Checkout DecalPurchase::cart() {
  DecalPurchase& s = shop();
  return {cart_side_of(s.paint.get()), s.cart_side(), PaintPurchase::val, val};
}

void DecalPurchase::add_to_cart_purchase() {
  DecalPurchase& s = shop();
  put_in_buy_line(s.cart_side(), s.display_text_price_decal, garage::decal_name(decal_no),
                  garage::decal_price(decal_no));
  set_decal_icon(s.decal_icon, decal_no);
  val = decal_no;
  // This comes last because the total is worked out from val and from the buy line being in the
  // cart.
  s.total_price_display_all();
}

// The cart's total is the paint shop's to keep: without it the cart shows none.
void DecalPurchase::total_price_display_all() {
  // The chained assignment keeps both shops' totals equal; without a paint shop neither is
  // touched.
  if (shop().paint) total_cart_price = PaintPurchase::total_cart_price = show_cart_total(cart());
}

CartSide DecalPurchase::cart_side() const {
  return shop_side(*this, cart_point_add_decal, cart_point_minus_decal, garage::kDecalApplyCharge);
}

void DecalPurchase::minus_values() {
  DecalPurchase& s = shop();
  // Both totals take the returned value, which is 0 once no buy line is left.
  total_cart_price = PaintPurchase::total_cart_price =
      take_out_pick(s.cart_side(), cart_side_of(s.paint.get()), cart());
}

void DecalPurchase::get_apply_charges_() {
  DecalPurchase& s = shop();
  put_in_charge_line(s.cart_side(), cart_side_of(s.paint.get()));
  // The icon uses decal_no while the charge uses val; a click on an owned decal sets both to the
  // same number, so the picture matches what will be applied.
  set_decal_icon(s.paint_icon_for_charges, decal_no);
}

void DecalPurchase::minus_paint_charges_details() {
  DecalPurchase& s = shop();
  take_out_charge_line(s.cart_side(), cart_side_of(s.paint.get()));
}

}  // namespace game
