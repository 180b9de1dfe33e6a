/*
 * Takes a paint from a click on its button to the car on display. The clicked component reads its
 * own flags, but the screen objects it changes belong to the one shop component that start()
 * publishes; car_color, val and the cart total are static, so buttons and shop share one pick. A
 * click sets car_color and opens a pop-up; adding an unowned paint to the cart copies car_color to
 * val, which cart() hands to the checkout with the decal shop's side. After a purchase or a
 * rewarded video the line comes out and purchased_items() recomputes the flags the next click
 * depends on.
 */
#include "game/garage_screen/paint_purchase.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/ads_manager.h"
#include "game/art/art.h"
#include "game/garage/car_appearance.h"
#include "game/garage/garage_catalogue.h"
#include "game/garage/garage_purchase.h"
#include "game/garage_screen/car_detail.h"
#include "game/garage_screen/checkout.h"
#include "game/garage_screen/decal_purchase.h"
#include "game/garage_screen/modification.h"
#include "game/profile/pref_keys.h"

namespace game {

namespace {

void set_text(const eng::Ref<eng::Text>& t, const std::string& s) {
  if (auto* text = t.get()) text->set_text(s);
}

void set_icon(const eng::Ref<eng::Image>& image, int paint) {
  if (auto* i = image.get()) i->sprite = eng::Sprite::whole(art::paint_icon(paint));
}

int on_display() { return Modification::car_index; }

}  // namespace

// Copies the button's anchored position, which fits only while both objects share a parent and
// anchors. Nothing moves when either has no rect transform.
void place_above(const eng::Ref<eng::GameObject>& popup, const eng::GameObject& button) {
  eng::RectTransform* theirs = popup ? eng::rect_of(*popup) : nullptr;
  eng::RectTransform* mine = eng::rect_of(button);
  if (!theirs || !mine) return;
  theirs->anchored_position = mine->anchored_position + eng::Vec2{0, kPopupLift};
  // Over the first or last swatch the popup would hang past the screen's edge:
  // slide it in far enough to show whole.
  const eng::Rect r = eng::screen_rect_of(*popup);
  const float screen = eng::Input::instance().screen_size().x;
  // The overhang is measured in screen pixels while anchored_position is in the popup's own units,
  // so it is divided by the scale. At scale 2 with the left edge at -12, the popup moves (8 + 12)
  // / 2 = 10 units right.
  const float per_unit = std::fabs(theirs->space().scale.x);
  if (per_unit <= 0) return;
  if (r.x < kPopupMargin) theirs->anchored_position.x += (kPopupMargin - r.x) / per_unit;
  if (r.x + r.width > screen - kPopupMargin)
    theirs->anchored_position.x -= (r.x + r.width - screen + kPopupMargin) / per_unit;
}

void PaintPurchase::register_operations(eng::OperationTable& ops) {
  ops.add("purchased_items", &PaintPurchase::purchased_items);
  ops.add("color_change", &PaintPurchase::color_change);
  ops.add("color_btn_clicked", &PaintPurchase::color_btn_clicked);
  ops.add("color_btn_clicked_rewarded", &PaintPurchase::color_btn_clicked_rewarded);
  ops.add("add_to_cart_purchase", &PaintPurchase::add_to_cart_purchase);
  ops.add("add_to_cart_rewarded", &PaintPurchase::add_to_cart_rewarded);
  ops.add("minus_values", &PaintPurchase::minus_values);
  ops.add("get_apply_charges_", &PaintPurchase::get_apply_charges_);
  ops.add("minus_paint_charges_details", &PaintPurchase::minus_paint_charges_details);
  ops.add("apply_paint_on_car", &PaintPurchase::apply_paint_on_car);
  ops.add("buy_cart_items", &PaintPurchase::buy_cart_items);
  ops.add("paint_set_on_rewarded_ad", &PaintPurchase::paint_set_on_rewarded_ad);
  ops.add("total_price_display_all", &PaintPurchase::total_price_display_all);
}

// Filling the flags here prepares the buttons for the first click: with all flags at their default
// false, color_change() would only record the colour and the car.
void PaintPurchase::start() {
  if (paint_no >= 0) return;  // a button; the shop component below is the instance
  instance = eng::Ref<PaintPurchase>(*this);
  published<PaintRewardPayee>::set(*this);
  purchased_items();
}

// Every paint button also runs this when destroyed, so the instance is cleared only by the
// component that holds it.
void PaintPurchase::on_destroy() {
  published<PaintRewardPayee>::clear(*this);
  if (instance.get() == this) instance.reset();
}

// Falls back to this component when no shop is published, so callers get a valid reference in
// either case.
PaintPurchase& PaintPurchase::shop() {
  PaintPurchase* s = instance.get();
  return s ? *s : *this;
}

bool PaintPurchase::paint_line_in_cart() const { return eng::shown(cart_point_add_paint); }
bool PaintPurchase::charge_line_in_cart() const { return eng::shown(cart_detail_items_charges); }

// Leaves exactly one of isopen, ispurchase and isrewarded true on a button: owned wins, and an
// unowned paint is for sale below kFirstTwoTone and earned by video from there up. isapplycost is
// not touched.
void PaintPurchase::purchased_items() {
  mark_owned_buttons<PaintPurchase>(
      my_own_button_list, [](int n) { return garage::paint_owned(n); },
      [](PaintPurchase& flags, int n, bool owned) {
        flags.isopen = owned;
        flags.ispurchase = n < garage::kFirstTwoTone && !owned;
        flags.isrewarded = n >= garage::kFirstTwoTone && !owned;
      });
}

void PaintPurchase::color_btn_clicked() { place_above(shop().add_cart_purchase_btn, game_object()); }
void PaintPurchase::color_btn_clicked_rewarded() { place_above(shop().add_cart_rewarded_btn, game_object()); }

void PaintPurchase::color_change(int n) {
  PaintPurchase& s = shop();
  Modification* garage = Modification::instance.get();
  DecalPurchase* decals = s.decal.get();
  // car_color is the paint last clicked, val the one the cart works with. Clicking an unowned
  // paint changes car_color alone, so a paint already in the cart keeps its val while another is
  // previewed.
  car_color = n;
  if (ispurchase) {
    if (garage) garage->temp_color_final(n);
    s.minus_paint_charges_details();
    eng::set_active(s.add_cart_purchase_btn, true);
    eng::set_active(s.add_cart_rewarded_btn, false);
    eng::set_active(s.appl_charges_to_add_btn, false);
    eng::set_active(s.apply_charges_check_out_btn, false);
    eng::set_active(s.next_, false);
    // The decal's apply charge goes too, so neither shop has a charge line left when a paint for
    // sale is being offered.
    if (decals && decals->charge_line_in_cart()) {
      decals->minus_paint_charges_details();
      eng::set_active(decals->apply_charges_check_out_btn, false);
    }
    color_btn_clicked();
  } else if (isrewarded) {
    // Must run before the WATCH VIDEO pop-up is shown below, because minus_values() hides that
    // same pop-up.
    s.minus_values();
    s.minus_paint_charges_details();
    if (garage) garage->temp_color_final(n);
    eng::set_active(s.add_cart_purchase_btn, false);
    eng::set_active(s.add_cart_rewarded_btn, true);
    eng::set_active(s.appl_charges_to_add_btn, false);
    eng::set_active(s.apply_charges_check_out_btn, false);
    eng::set_active(s.next_, false);
    if (decals && decals->charge_line_in_cart()) decals->minus_paint_charges_details();
    color_btn_clicked_rewarded();
  } else if (isopen) {
    // An owned paint has no add-to-cart step to copy car_color, so val is set here, before
    // minus_values() builds its cart from it.
    val = n;
    if (isapplycost) {
      s.minus_values();
      eng::set_active(s.cash_icon, false);
      eng::set_active(s.ad_icon, false);
      if (garage) garage->color_final(n);
      garage::store_paint(on_display(), n);
      eng::set_active(s.next_, garage::car_owned(on_display()));
    } else {
      // Only a preview: the paint is not stored here, and the pop-up offers the charge line that
      // the checkout needs.
      if (garage) garage->temp_color_final(n);
      s.minus_values();
      eng::set_active(s.add_cart_purchase_btn, false);
      eng::set_active(s.add_cart_rewarded_btn, false);
      eng::set_active(s.appl_charges_to_add_btn, true);
      place_above(s.appl_charges_to_add_btn, game_object());
    }
  }
  // Even a preview names the car on display as the one the stored paint belongs to.
  garage::record_car(on_display());
}

// Built afresh on each call, so it reflects the lines and picks of that moment. A scene without a
// decal shop contributes an empty side.
Checkout PaintPurchase::cart() {
  PaintPurchase& s = shop();
  return {s.cart_side(), cart_side_of(s.decal.get()), val, DecalPurchase::val};
}

void PaintPurchase::add_to_cart_purchase() {
  PaintPurchase& s = shop();
  // An earlier video pick may have left the ad icon on.
  eng::set_active(s.ad_icon, false);
  put_in_buy_line(s.cart_side(), s.dispaly_text_paint, garage::paint_name(car_color), garage::paint_price(car_color));
  set_icon(s.paint_icon, car_color);
  // Has to come before the total is shown, since the total is worked out from cart(), which reads
  // val.
  val = car_color;
  s.total_price_display_all();
}

// Writes one result to both shops' totals, so they agree whichever shop changed the cart.
void PaintPurchase::total_price_display_all() {
  total_cart_price = DecalPurchase::total_cart_price = show_cart_total(cart());
}

void PaintPurchase::add_to_cart_rewarded() {
  PaintPurchase& s = shop();
  show_line_item(s.cart_side(), s.dispaly_text_paint, garage::paint_name(car_color), garage::paint_price(car_color));
  set_icon(s.paint_icon, car_color);
  set_text(s.total_price, garage::price_text(garage::paint_price(car_color)));
  eng::set_active(s.ad_icon, true);
  eng::set_active(s.cash_icon, false);
  // Set before the video is requested, because paint_set_on_rewarded_ad() grants val and not
  // car_color.
  val = car_color;
  eng::set_active(s.add_cart_rewarded_btn, false);
  AdsManager::last_reward = rewarde_type::paints;
  if (AdsManager* ads = AdsManager::Instance()) ads->show_rewarded_video();
}

CartSide PaintPurchase::cart_side() const {
  return shop_side(*this, cart_point_add_paint, cart_point_minus_paint, garage::kPaintApplyCharge);
}

// Also closes the WATCH VIDEO pop-up, so a caller that wants it open must show it afterwards.
void PaintPurchase::minus_values() {
  PaintPurchase& s = shop();
  total_cart_price = DecalPurchase::total_cart_price =
      take_out_pick(s.cart_side(), cart_side_of(s.decal.get()), cart());
  eng::set_active(s.add_cart_rewarded_btn, false);
}

void PaintPurchase::get_apply_charges_() {
  PaintPurchase& s = shop();
  put_in_charge_line(s.cart_side(), cart_side_of(s.decal.get()));
  // For an owned paint color_change() set car_color and val to the same number, so this picture
  // matches the paint cart() passes on.
  set_icon(s.paint_icon_for_charges, car_color);
}

void PaintPurchase::minus_paint_charges_details() {
  PaintPurchase& s = shop();
  take_out_charge_line(s.cart_side(), cart_side_of(s.decal.get()));
}

void PaintPurchase::apply_paint_on_car() { checkout_apply(cart()); }

// Clears only the lines that checkout_buy() reports as bought. Each shop then refreshes its flags,
// so the bought paint's button takes the owned branch on its next click.
void PaintPurchase::buy_cart_items() {
  PaintPurchase& s = shop();
  const garage::CartContents bought = checkout_buy(cart());
  if (bought.paint) {
    s.minus_values();
    s.purchased_items();
  }
  if (DecalPurchase* decals = s.decal.get(); bought.decal && decals) {
    decals->minus_values();
    decals->purchased_items();
  }
}

// Runs when the reward arrives, so the paint goes to the car on display at that moment. The flags
// are refreshed after the grant; done earlier, the button would still count as unowned.
void PaintPurchase::paint_set_on_rewarded_ad() {
  PaintPurchase& s = shop();
  garage::grant_rewarded_paint(on_display(), val);
  garage::restore_paint();
  s.minus_values();
  s.purchased_items();
}

}  // namespace game
