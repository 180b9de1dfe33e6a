#pragma once
// The garage controller: one per main menu. It shows the roster cars one at a
// time on their stands, browses forwards and backwards, buys the car on
// display with cash or gold, grants the rewarded car, and keeps the selected
// roster index `car_index`, which every driving scene reads (through
// Modification::car_index) after the menu scene is gone.
//
// Start (first frame): publishes Modification::instance, shows the start car
// (car_in_garage: "carmodels" once the tutorial has started, else car 0; a
// stored index that is no roster car falls back to car 1) and after 1 second
// restores the stored paint and decal (car_set).
//
// Showing car i: the detail component of the old stand is disabled, the cart
// emptied and the old car copy destroyed; a copy of car i (its looks, no physics) is put on stand i and
// that stand's CarDetail is enabled, which refreshes the info panel and puts
// the stored look back. Browsing also sets the ownership display (buy button
// and lock for a car not owned, start button and the paint and decal shops for
// an owned one; the shops' bars close on a car not owned) and writes
// "car" = i for an owned car. After the tutorial, browsing wraps between the
// last car and car 1 (car 0, the tutorial car, is never shown); before it,
// between the last car and car 0, which always shows the start button.
//
// Purchases (prices and what each writes: garage_catalogue.h, garage_purchase.h):
// buy_car() the cash-side list, buy_car_gold() the gold-side list. A refused
// purchase shows the refusal panel with its cash or gold message and hides the
// back button (close_refusal() puts them back). The rewarded car:
// check_rewarded_to_get_car() asks for a video only while car 2 is on display;
// reward_of_car() grants it only if car 2 is still on display.
#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/operations.h"
#include "engine/media/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/reward_payees.h"
#include "game/garage/car_templates.h"
#include "game/garage/driven_car.h"
#include "game/garage/garage_purchase.h"
#include "game/menu/garage_interface.h"
#include "game/session/session.h"

namespace game {

class CarDetail;

class Modification : public eng::Component, public CarRewardPayee, public GarageInterface {
  KB_COMPONENT(Modification)
 public:
  // The selected car, process-wide: unchanged after the menu scene is gone,
  // until the next menu scene's garage shows another car. It is the driven car
  // every scene reads (driven_car.h).
  static inline int& car_index = driven_car_detail::index;
  // True once a garage has shown a car in this process.
  static inline bool& car_chosen = driven_car_detail::chosen;
  static inline InstanceSlot<Modification>& instance = session_instance<Modification>();

  std::array<eng::Ref<eng::GameObject>, kRosterSize> car_Instantiate_point;  // one stand per car
  eng::Ref<eng::GameObject> buy_button, start_button;
  eng::Ref<eng::GameObject> buy_button_child_0, buy_button_child_1, buy_button_child_2, buy_button_child_4;
  eng::Ref<eng::Animator> customize_bar_anim;
  eng::Ref<eng::GameObject> out_of_cash_gold_panel, back_btn, locked_obj;
  eng::Ref<eng::Button> customize, decal_btn;
  std::array<eng::Ref<eng::GameObject>, 4> cart_items_list;
  // The customisation bars the four bar buttons slide in (paint, rim, decal, vinyl).
  std::array<eng::Ref<eng::GameObject>, 4> customize_bars;
  // More labels showing the balances after a purchase (optional; the main
  // menu's top bar is refreshed through the menu).
  eng::Ref<eng::Text> cash_label, gold_label;
  // The name of the car on display (optional).
  eng::Ref<eng::Text> car_name_label;

  static void register_operations(eng::OperationTable& ops);

  void car_in_garage();
  void car_set();
  void ingarage();
  void backgarage();
  void next_car();
  void pervs_car();
  void buy_car();
  void buy_car_gold();
  void check_rewarded_to_get_car();
  void reward_of_car() override;
  void check_car_unlocked();
  void check_car_unlocked_not();
  void paint_bar_open();
  void rim_bar_open();
  void decal_bar_open();
  void vinyl_bar_open();
  void close_bars();
  void decals_btn_open();
  void close_refusal();
  void color_final(int n);
  void temp_color_final(int n);
  void temp_decals_final(int n);
  void decals_final(int n);
  void rim_final(int n);
  void dealy_called();
  void car_unlock_menu();
  void set_values_gold_cash();

  // What the main menu asks (garage_interface.h). Entering enables the shown
  // stand's detail (ingarage); leaving disables it (backgarage), confirms the
  // run's choices (finalized_deatils), closes the bars and the cart, puts the
  // car back to its stored look, so a paint or decal only previewed does not
  // leave the garage on the car, and from a car not owned goes back to an owned
  // one (car_unlock_menu), so the menu's DRIVE drives the driver's own car.
  // Both may be called more than once.
  void enter_garage() override;
  void leave_garage() override;
  int selected_car_index() const override { return car_index; }
  bool car_owned(int index) const override;
  void close_dialogs() override;
  bool in_garage() const { return in_garage_; }

  // The car copy on its stand (empty before the first car is shown).
  eng::GameObject* shown_car() const { return obj.get(); }
  CarDetail* detail_of(int car_index) const;
  // Shows car i with its ownership display; car i must be a roster index.
  void show_car(int i);

 protected:
  void start() override;
  void on_destroy() override;

 private:
  void put_car_on_stand(int i);
  // The buy button and lock for a car not owned, the start button and the
  // shops (PAINT, DECALS) for an owned one.
  void show_ownership(bool owned);
  void empty_cart();
  void refuse(garage::Outcome outcome);
  void after_purchase(const garage::CarPurchase& bought, bool tutorial_was_done);
  void open_bar(int bar, const std::string& trigger);
  void show_balances();
  void play_click(const std::string& clip);
  void stop_engine();  // the garage's engine sound, when the menu plays one
  int start_car_index() const;

  eng::Ref<eng::GameObject> obj;
  bool in_garage_ = false;
};

}  // namespace game
