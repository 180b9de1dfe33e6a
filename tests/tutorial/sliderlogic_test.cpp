// The gear lever: its zones and their exclusive limits, park holding the car,
// the gear-shift sound on a zone's first entry only, and the gear key.
#include "game/tutorial/sliderlogic.h"

#include <string>
#include <vector>

#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "tests/tutorial/tutorial_fixture.h"

namespace tutorial_test {
namespace {

using game::sliderlogic;

// Both horizontal axes together; the vertical one is left out, so park does not pin the height.
constexpr int kHorizontal = eng::constraints::freeze_position_x | eng::constraints::freeze_position_z;

// A lever wired as in play: the bar calls colorchange() on each change of value, so tests only
// move the bar.
class Lever : public TutorialWorld {
 protected:
  // A lever standing at `value`, with its accelerate and reverse controls.
  void build(float value, bool offline = false) {
    // The stage that stands for a finished tutorial, which keeps the demonstration's own rules out
    // of these tests.
    store.set_int(pref_keys::racedemo, 2);
    eng::GameObject& o = world.create("gear_lever");
    bar = &o.add<eng::Scrollbar>();
    // The starting value is set silently and before the handler is bound, so the starting zone
    // does not count as a move.
    bar->set_value_without_notify(value);
    lever = &o.add<sliderlogic>();
    lever->sb = bar;
    lever->offline = offline;
    eng::ui::bind(*bar, *lever, &sliderlogic::colorchange);
    race = &world.create("race");
    breaks = &world.create("breaks");
    lever->race = race;
    lever->breaks = breaks;
    // The labels are indexed by the lever's zone constants, the same ones lit() takes.
    for (std::size_t i = 0; i < 3; ++i) lever->img[i] = &world.create("label").add<eng::Text>();
    frame();
  }
  // The new value reaches the lever through the bound handler; the frame then lets the world act
  // on it.
  void move(float value) {
    bar->set_value(value);
    frame();
  }
  // Compares with the whole mask, since a test for non-zero would also accept a car held on one
  // axis only.
  bool frozen() const { return (body->constraints() & kHorizontal) == kHorizontal; }
  // Green alone is not enough: white has full green too, and it is the low red that tells the lit
  // label from a white one.
  bool lit(int zone) const {
    return lever->img[static_cast<std::size_t>(zone)]->color.g > 0.8f &&
           lever->img[static_cast<std::size_t>(zone)]->color.r < 0.5f;
  }

  eng::Scrollbar* bar = nullptr;
  sliderlogic* lever = nullptr;
  eng::GameObject* race = nullptr;
  eng::GameObject* breaks = nullptr;
};

// One move of the lever and what must hold after it. The name becomes part of the test's name, so
// it keeps to letters, digits and underscores and must be unique.
struct ZoneCase {
  std::string name;
  // The start lies well inside a zone, 0.5 for R or 1 for P, so the state before the move is
  // known.
  float from, to;
  int counter;  // what the lever reads after the move
  bool frozen;
  bool race_shown, breaks_shown;
};

class LeverZones : public Lever, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(LeverZones, MoveSetsTheGearAndControls) {
  const ZoneCase& c = GetParam();
  build(c.from);
  move(c.to);
  // From 0.5 to 0.81 the counter goes from -1 to 0 and the car is held; from 0.5 to exactly 0.8 it
  // stays at -1 and the car stays free.
  EXPECT_EQ(lever->counter, c.counter);
  EXPECT_EQ(car->drive_selector, c.counter);
  EXPECT_EQ(frozen(), c.frozen);
  EXPECT_EQ(race->active_self(), c.race_shown);
  EXPECT_EQ(breaks->active_self(), c.breaks_shown);
}

// From R (counter -1, free, REV shown) or from P (0, held, GAS shown); a
// limit value leaves everything as it was.
INSTANTIATE_TEST_SUITE_P(
    Tutorial, LeverZones,
    ::testing::Values(ZoneCase{"r_to_exactly_0_8_changes_nothing", 0.5f, 0.8f, -1, false, false, true},
                      ZoneCase{"r_to_exactly_0_15_changes_nothing", 0.5f, 0.15f, -1, false, false, true},
                      ZoneCase{"p_to_exactly_0_8_changes_nothing", 1, 0.8f, 0, true, true, false},
                      ZoneCase{"p_to_exactly_0_15_changes_nothing", 1, 0.15f, 0, true, true, false},
                      ZoneCase{"r_to_just_above_0_8_parks", 0.5f, 0.81f, 0, true, true, false},
                      ZoneCase{"r_to_top_parks", 0.5f, 1, 0, true, true, false},
                      ZoneCase{"p_to_just_below_0_8_reverses", 1, 0.79f, -1, false, false, true},
                      ZoneCase{"p_to_just_above_0_15_reverses", 1, 0.16f, -1, false, false, true},
                      ZoneCase{"p_to_just_below_0_15_drives", 1, 0.14f, 1, false, true, false},
                      ZoneCase{"r_to_bottom_drives", 0.5f, 0, 1, false, true, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(Lever, LabelOfTheZoneIsLitAndTheOthersWhite) {
  // Starts in D, so the first move also shows the old zone's label losing its light.
  build(0);
  move(0.5f);
  EXPECT_TRUE(lit(sliderlogic::reverse));
  EXPECT_FALSE(lit(sliderlogic::drive));
  EXPECT_FALSE(lit(sliderlogic::park));
  move(0.9f);
  EXPECT_TRUE(lit(sliderlogic::park));
  EXPECT_FALSE(lit(sliderlogic::reverse));
}

TEST_F(Lever, ParkHoldsTheCarWhereItIsAndDriveLetsItGo) {
  build(0);
  // At 8 units a second a free car would cover 4 units along z in the half second below, far more
  // than the tolerance.
  body->set_velocity({0, 0, 8});
  move(1);
  // Read after the move, because move() itself runs a frame.
  const eng::Vec3 held = car->transform().position();
  run_seconds(0.5);
  EXPECT_NEAR(car->transform().position().x, held.x, 1e-3);
  EXPECT_NEAR(car->transform().position().z, held.z, 1e-3);
  move(0);
  EXPECT_FALSE(frozen());
}

TEST_F(Lever, ShiftSoundOnlyOnEachZonesFirstEntry) {
  // The second argument makes the lever offline; without it no sound would be counted.
  build(0, true);
  // Each number is the running total after the move, not the sounds of that move. A repeated total
  // therefore means silence, and going back to R after P counts as a new entry.
  const std::vector<std::pair<float, int>> moves = {
      {0.5f, 1},                          // into R
      {0.6f, 1},  {0.3f, 1},  {0.7f, 1},  // about inside R
      {0.9f, 2},                          // into P
      {0.95f, 2}, {0.85f, 2}, {0.8f, 2},  // a limit: no zone
      {0.5f, 3},                          // R again, after P
      {0.05f, 4}, {0.1f, 4},              // into D and about inside it
  };
  for (auto [value, sounds] : moves) {
    move(value);
    EXPECT_EQ(lever->sounds_played(), sounds) << "lever at " << value;
  }
}

TEST_F(Lever, StartingZoneMakesNoSoundAndAnOnlineLeverNone) {
  build(0, true);
  EXPECT_EQ(lever->sounds_played(), 0);
  // 0 and 0.05 both lie below 0.15, so the lever never leaves D.
  move(0.05f);
  EXPECT_EQ(lever->sounds_played(), 0) << "already in D since the start";
}

TEST_F(Lever, LeverThatIsNotOfflineAsksForNoSound) {
  build(0, false);
  // Enters R and then P, two moves that an offline lever would sound.
  move(0.5f);
  move(1);
  EXPECT_EQ(lever->sounds_played(), 0);
}

TEST_F(Lever, GearKeyCyclesDriveReverseParkDrive) {
  build(0);
  std::vector<int> seen;
  // Each pass is a frame with the key down and one with it up, so the next pass brings a fresh
  // press. From D (1) the three presses give R (-1), P (0) and D (1) again.
  for (int i = 0; i < 3; ++i) {
    eng::Input& in = eng::Input::instance();
    in.begin_frame();
    in.set_key(sliderlogic::kGearKey, true);
    frame();
    in.end_frame();
    in.set_key(sliderlogic::kGearKey, false);
    frame();
    in.end_frame();
    seen.push_back(lever->counter);
  }
  EXPECT_EQ(seen, (std::vector<int>{-1, 0, 1}));
}

}  // namespace
}  // namespace tutorial_test
