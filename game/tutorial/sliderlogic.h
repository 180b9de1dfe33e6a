#pragma once
// The gear lever, the drive selector of every driving scene: a vertical scroll
// bar `sb` (0 at the bottom, 1 at the top) with the labels P, R and D.
//
// Zones, both limits exclusive, so a value of exactly 0.8 or 0.15 changes
// nothing:
//   above kParkAbove (0.8)        park     counter 0   the car's horizontal
//                                                      position frozen (x and z;
//                                                      height and turning free)
//   kDriveBelow..kParkAbove       reverse  counter -1  the car free
//   below kDriveBelow (0.15)      drive    counter 1   the car free
// colorchange() (bound to the lever's value change) colours the zone's label
// green and the other two white, sets `counter` and, while `canexcel`, shows
// the accelerate control `race` in drive and park and the reverse control
// `breaks` in reverse. Each zone's first entry (its `soundbool` flag, set
// again when another zone is entered) plays the parking level's gear-shift
// sound when `offline`; moving the lever about inside one zone plays nothing.
// The first entry of drive while "racedemo" is 0 and `turnit` is set is the
// guided drive's lever step: `imageslide` hidden, "Exit" on the lever's
// pop-up (tutorialdemo popUps[2]) and 1 s later turnme() brings up the
// accelerate hint.
//
// Every frame the player's car (the vehicle registry's current one) gets
// `counter` as its drive selector. start(): publishes `instance` and shows the
// lever's starting zone without a sound or the lever step. The gear key (G)
// cycles drive, reverse, park by moving the lever to the zone's middle.
#include <array>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/operations.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/session/session.h"

namespace game {

class sliderlogic : public eng::Component {
  KB_COMPONENT(sliderlogic)
 public:
  static constexpr float kParkAbove = 0.8f;
  static constexpr float kDriveBelow = 0.15f;
  // Where the gear key puts the lever.
  static constexpr float kParkValue = 1, kReverseValue = 0.5f, kDriveValue = 0;
  static constexpr float kTurnDelay = 1;
  static constexpr const char* kGearKey = "G";
  enum Zone { drive = 0, reverse = 1, park = 2, none = 3 };  // also the index of `soundbool` and `img`

  static inline InstanceSlot<sliderlogic>& instance = session_instance<sliderlogic>();

  bool offline = false;
  bool canexcel = true;
  eng::Ref<eng::GameObject> race, breaks;
  int counter = 1;
  bool turnit = true;
  std::array<bool, 3> soundbool{true, true, true};
  eng::Ref<eng::Scrollbar> sb;
  std::array<eng::Ref<eng::Text>, 3> img;  // drive, reverse, park labels
  eng::Ref<eng::GameObject> imageslide;

  static void register_operations(eng::OperationTable& ops);
  static Zone zone_of(float value);

  void colorchange();
  void turnme();
  // The gear key's step: drive → reverse → park → drive.
  void next_gear();
  // Gear-shift sounds asked for so far (only `offline` levers ask).
  int sounds_played() const { return sounds_played_; }

 protected:
  void start() override;
  void update() override;
  void on_destroy() override;

 private:
  void enter(Zone zone, bool by_player);
  void show_controls(Zone zone);
  void colour_labels(Zone zone);
  void hold_car(bool frozen);
  void lever_step();
  void shift_sound();

  Zone zone_ = none;
  int sounds_played_ = 0;
};

}  // namespace game
