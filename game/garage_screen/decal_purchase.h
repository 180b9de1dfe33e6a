#pragma once
// The decal shop: the garage's bar of decal buttons 1 to 5 (for cash, through
// the cart shared with the paint shop, paint_purchase.h) and the three
// Halloween buttons 9 to 11 (never for sale; owned and free to apply by the
// screen data). Decals show only on roster cars 1 to 5; on other cars a click
// changes nothing visible but an applied decal is still stored.
//
// Roles as in the paint shop: a DecalPurchase per button (its flags) and one
// on the shop, DecalPurchase::instance, holding the screen objects. When the
// shop starts, and whenever the decal bar is opened, with roster car 5 on
// display, the Halloween buttons become interactable for the rest of the visit.
//
// decal_change(D):
//   for sale    previews D (1..5) and offers ADD TO CART;
//   not owned   nothing more;
//   owned       with isapplycost applies D at once and stores it; otherwise
//               previews D and offers the apply charge of 60, settled in the
//               same checkout as the paint charge (PaintPurchase::apply_paint_on_car).
#include <array>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/operations.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/garage_screen/checkout.h"
#include "game/garage_screen/shop_cart.h"
#include "game/session/session.h"

namespace game {

class PaintPurchase;

class DecalPurchase : public eng::Component {
  KB_COMPONENT(DecalPurchase)
 public:
  bool ispurchase = false, isopen = false, isapplycost = false;
  int decal_index = -1;  // the decal of this button (-1 on the shop component)

  eng::Ref<eng::GameObject> add_cart_purchase_btn, next_, cash_icon, total_price_final;
  eng::Ref<eng::GameObject> cart_point_add_decal, cart_point_minus_decal, buy_cart_btn;
  eng::Ref<eng::Text> per_item_price, display_text_price_decal, total_price, buy_cart_btn_text;
  eng::Ref<eng::Image> decal_icon, paint_icon_for_charges;
  std::array<eng::Ref<eng::GameObject>, 5> my_own_button_list;
  std::array<eng::Ref<eng::Button>, 3> hallowen_btns;
  // Every decal button (0..5, 9..11) with its decal index, for the icons.
  std::vector<std::pair<int, eng::Ref<eng::Image>>> button_images;
  eng::Ref<eng::GameObject> appl_charges_to_add_btn, apply_charges_check_out_btn;
  eng::Ref<eng::GameObject> cart_detail_items_charges, cart_detail_items_charges_minus;
  eng::Ref<eng::Text> per_item_cost, total_per_item_cost;
  eng::Ref<PaintPurchase> paint;

  static inline InstanceSlot<DecalPurchase>& instance = session_instance<DecalPurchase>();
  static inline int& total_cart_price = session_value<int>(0);
  static inline int& decal_no = session_value<int>(0);
  static inline int& val = session_value<int>(0);

  static void register_operations(eng::OperationTable& ops);

  void purchased_items();
  void decal_change(int d);
  void decal_btn_clicked();
  void add_to_cart_purchase();
  void minus_values();
  void get_apply_charges_();
  void minus_paint_charges_details();
  void total_price_display_all();
  // The decal bar was opened: the Halloween buttons open up for car 5.
  void shop_opened();
  // The decal buttons show the car on display's decals (plain for a car without any).
  void refresh_icons();

  bool decal_line_in_cart() const;
  bool charge_line_in_cart() const;
  // This shop's objects of the shared cart.
  CartSide cart_side() const;

 protected:
  void start() override;
  void on_destroy() override;

 private:
  DecalPurchase& shop();
  Checkout cart();  // the paint shop's picks and this shop's
};

}  // namespace game
