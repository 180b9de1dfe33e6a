#pragma once
// The guided drive's dialogue on the main menu's first-run panel, and the
// hand-over of the first car.
//
// Lines 0 to 4 lead up to the drive: button 0 (next_diagloue, only while
// "racedemo" is 0) steps to the next line, and on line 4 gives way to button 1
// (key_click), which opens the demonstration in build index 4 (and sets the car
// showcase back to the first car). After the
// drive ("racedemo" 1) the dialogue starts on line 6 with button 2
// (next_dialgou): its first press shows the hand-over line, its second hands
// the car over. skip_tutorial() hands it over from any line.
//
// When it starts: `avatar_name` shows the driver's name; with "racedemo" 1 the
// closing dialogue: line 6, button 0 hidden, button 2 shown, the greeting and
// the name switched off. "racedemo" stays 1 until the car is handed over, so a
// driver who leaves before that meets the closing dialogue again.
//
// The hand-over (second press of button 2, or the skip): the garage's car 1
// selected, "car1" = 1, "racedemo" 1, "tutorial" 1, then "racedemo" 2, "cash"
// 500, "carmodels" 1, "xp" 1 and "xplevel" 1 (replacing what the drive paid),
// and the rank and licence of 1 XP ("Learner", as a new profile has);
// the garage opened with car 1 on its stand and the tutorial car taken off
// stand 0; the menu's cash label refreshed.
#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/operations.h"
#include "engine/ui/text.h"

namespace game {

inline constexpr int kFirstCar = 1;
inline constexpr int kStartCash = 500;
inline constexpr int kStartXp = 1;

class tutorialwork : public eng::Component {
  KB_COMPONENT(tutorialwork)
 public:
  static constexpr int kLastLineBeforeDrive = 5;
  static constexpr int kDriveLine = 4;     // button 1 replaces button 0 here
  static constexpr int kClosingLine = 6;   // after the drive
  static constexpr int kHandOverLine = 7;  // after the first press of button 2
  enum Button { next_line = 0, enter_demo = 1, after_demo = 2 };

  eng::Ref<eng::Text> avatar_name, dialouge, hey;
  std::vector<std::string> dialouges;
  std::array<eng::Ref<eng::GameObject>, 3> demo_scene_enter;
  int num = 0;
  int next = 0;

  static void register_operations(eng::OperationTable& ops);

  void next_diagloue();
  void key_click();
  void next_dialgou();
  void skip_tutorial();
  void charac_demo_of();

 protected:
  void start() override;

 private:
  void show_line(int i);
  void show_button(Button b, bool on);
  void hand_over();
  void put_first_car_on_stand();
};

}  // namespace game
