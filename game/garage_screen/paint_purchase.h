#pragma once
// The paint shop: the garage's bar of paint buttons 1 to 17 and the cart it
// shares with the decal shop.
//
// A PaintPurchase sits on every paint button (its flags: for sale, owned,
// earned by video, applied without charge) and one more on the shop itself,
// published as PaintPurchase::instance, which holds the screen objects; a
// button's click runs color_change(N) on its own component and the shop's
// screen objects change. Ownership rules and prices: garage_catalogue.h;
// what a purchase writes: garage_purchase.h.
//
// The cart (Modification::cart_items_list) has four lines, each in the cart
// while its object is active: 0 the paint to buy, 1 the decal to buy, 2 the
// paint apply charge (150), 3 the decal apply charge (60). Its total is the sum
// of lines 0 and 1; the charge total shows "150", "60" or "210".
//
// color_change(N):
//   for sale    previews N and offers ADD TO CART (add_to_cart_purchase);
//   by video    previews N and offers WATCH VIDEO (add_to_cart_rewarded);
//   owned       with isapplycost applies N at once and stores it; otherwise
//               previews N and offers the apply charge (get_apply_charges_).
// In every case "gariname" becomes the car on display, so the next restore
// puts the stored paint on it.
// buy_cart_items() and apply_paint_on_car() are the cart's BUY and APPLY, for
// paint and decal together (checkout.h): BUY buys lines 0 and 1 together when
// "cash" covers the total (nothing happens otherwise), paints the car and
// stores the look; APPLY applies both charge lines' paint and decal to the car,
// stores them and takes the charge while "cash" is above 0.
#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/object_toggles.h"
#include "engine/core/operations.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/reward_payees.h"
#include "game/garage_screen/checkout.h"
#include "game/garage_screen/shop_cart.h"
#include "game/session/session.h"

namespace game {

class DecalPurchase;

class PaintPurchase : public eng::Component, public PaintRewardPayee {
  KB_COMPONENT(PaintPurchase)
 public:
  // This button's flags.
  bool ispurchase = false, isopen = false, isrewarded = false, isapplycost = false;
  int paint_no = -1;  // the paint of this button (-1 on the shop component)

  // Screen objects (set on the shop component).
  eng::Ref<eng::Text> dispaly_text_paint, total_price, per_item_price, buy_cart_btn_text;
  eng::Ref<eng::GameObject> cart_point_add_paint, cart_point_minus_paint, total_price_final, buy_cart_btn;
  eng::Ref<eng::GameObject> cash_icon, ad_icon, add_cart_purchase_btn, add_cart_rewarded_btn;
  std::array<eng::Ref<eng::GameObject>, 17> my_own_button_list;
  eng::Ref<eng::Image> paint_icon, paint_icon_for_charges;
  eng::Ref<eng::GameObject> next_, appl_charges_to_add_btn, apply_charges_check_out_btn;
  eng::Ref<eng::GameObject> cart_detail_items_charges, cart_detail_items_charges_minus;
  eng::Ref<eng::Text> per_item_cost, total_per_item_cost;
  eng::Ref<DecalPurchase> decal;

  static inline int& total_cart_price = session_value<int>(0);
  static inline int& car_color = session_value<int>(0);
  static inline int& val = session_value<int>(0);
  static inline InstanceSlot<PaintPurchase>& instance = session_instance<PaintPurchase>();

  static void register_operations(eng::OperationTable& ops);

  void purchased_items();
  void color_change(int n);
  void color_btn_clicked();
  void color_btn_clicked_rewarded();
  void add_to_cart_purchase();
  void add_to_cart_rewarded();
  void minus_values();
  void get_apply_charges_();
  void minus_paint_charges_details();
  void apply_paint_on_car();
  void buy_cart_items();
  void paint_set_on_rewarded_ad() override;
  void total_price_display_all();

  bool paint_line_in_cart() const;
  bool charge_line_in_cart() const;
  // This shop's objects of the shared cart.
  CartSide cart_side() const;

 protected:
  void start() override;
  void on_destroy() override;

 private:
  PaintPurchase& shop();
  Checkout cart();  // the shop's and the decal shop's picks
};

// Puts a shop pop-up (a sibling of the shop's buttons) just above `button`.
inline constexpr float kPopupLift = 100;
inline constexpr float kPopupMargin = 8;  // screen pixels the popup keeps clear of the edges
void place_above(const eng::Ref<eng::GameObject>& popup, const eng::GameObject& button);

}  // namespace game
