#pragma once
// One per roster stand: the car's info panel and its appearance.
//
// Enabling the component (the garage enables the stand of the car it shows)
// refreshes the info panel (set_car_details), puts the stored paint and decal
// back (sold_color_check_1, sold_decal_check) and updates the class tabs
// (car_class_no_btn), in that order. The first enable publishes it as
// CarDetail::instance.
//
// Info panel: the class and vehicle number texts, four performance bars (the
// car's real physical figures, car_performance.h), and, for a car not owned,
// the buy button's price parts by price kind: cash shows part 0, gold part 2,
// both parts 0, 1 and 2, coming soon part 0, rewarded part 4. An owned car
// shows the start button instead.
//
// Appearance acts on the car on display (Modification::car_index): the
// selections apply paint c / decal d and record them as the run's final
// choices; the previews show paint 1..17 / decal 1..5 without recording (paint
// 0 and decals 0 and 9..11 are not previewed). Paint and decal rules:
// car_appearance.h. finalized_deatils() writes "last_Color", "last_decal",
// "last_rim" and "last_vinyl".
//
// Class tabs (only once "tutorial" is 1): tabs 0 and 1 always show,
// "HATCH BACK" and "SUV" add tab 2, "SPORTS" tabs 2 to 4, "SEDAN" none; the
// car's own tab is selected and captioned with the class.
#include <array>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/operations.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/session/session.h"

namespace game {

class CarDetail : public eng::Component {
  KB_COMPONENT(CarDetail)
 public:
  int stand_index = 0;  // the roster car this stand carries
  std::string car_class;
  std::string vehicle_no;
  std::string price_value_cash, price_value_gold;
  eng::Ref<eng::Image> brake, acceleration, speed, handling;
  float brake_value = 0, acceleration_value = 0, speed_value = 0, handling_value = 0;
  eng::Ref<eng::Text> current_car_class, current_vehicle_no, current_vehicle_price_cash, current_vehicle_price_gold;
  bool ispricegold = false, ispricecash = false, iscomingsoon = false, isonrewared = false;
  std::array<eng::Ref<eng::Image>, 5> total_button;
  std::shared_ptr<eng::Sprite> selected, non_selected;
  std::array<eng::Ref<eng::Text>, 5> total_text;
  std::array<eng::Ref<eng::Text>, 5> inner_text;
  eng::Color dark_blue{0.1f, 0.16f, 0.38f, 1};
  int category_car_index = 0;
  eng::Color p1;

  static inline int& final_color = session_value<int>(0);
  static inline int& final_rim = session_value<int>(0);
  static inline int& final_decal = session_value<int>(0);
  static inline int& final_vinyl = session_value<int>(0);
  static inline eng::Color& static_color = session_value<eng::Color>();
  static inline InstanceSlot<CarDetail>& instance = session_instance<CarDetail>();

  static void register_operations(eng::OperationTable& ops);

  // Fills the editor data of stand i from the roster tables: class, number,
  // prices and price kind, bar values, tab.
  void configure_for(int car_index);

  void color_selection(int c);
  void temp_color_selection(int c);
  void decal_selection(int d);
  void temp_decal_selection(int d);
  void rim_selection(int r) { final_rim = r; }
  void temp_rim_selection(int r) { temp_rim = r; }
  void vinyl_selection(int v) { final_vinyl = v; }
  void finalized_deatils();
  void sold_color_check_1();
  void sold_decal_check();
  void set_car_details();
  void dealy_setting() { set_car_details(); }
  void set_btn_pos();
  void car_class_no_btn();

  int previewed_color() const { return temp_color; }
  int previewed_decal() const { return temp_decal; }

 protected:
  void on_enable() override;

 private:
  void show_price_parts();

  int temp_color = 0, temp_rim = 0, temp_decal = 0;
};

}  // namespace game
