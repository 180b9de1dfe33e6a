// The tutorial's bookkeeping: the dialogue's steps, what the finish pays,
// what the hand-over leaves, and skipping, which must leave the same.
#include <map>
#include <string>

#include "game/progression/xp_levels.h"
#include "game/tutorial/demo_triggers.h"
#include "game/tutorial/tutorialwork.h"
#include "tests/tutorial/tutorial_fixture.h"

namespace tutorial_test {
namespace {

namespace keys = pref_keys;

// Plays the tutorial's stages over a stored profile. end_state() gathers the outcome in one map,
// so that the driven and the skipped ending can be held against the same handed_over().
class Tutorial : public TutorialWorld {
 protected:
  // A new driver's profile as the first-run screen leaves it.
  void new_driver() {
    store.set_string(keys::avatar_name, "Ada");
    // A starting sum that differs from both the prize and the final 500, so adding to it and
    // replacing it give different results.
    store.set_int(keys::cash, 1000);
    store.set_int(keys::enter_in_game, 1);
  }
  game::tutorialwork& dialogue() {
    eng::GameObject& o = world.create("first_drive");
    auto& talk = o.add<game::tutorialwork>();
    // Each text carries its index, so the line on show tells the step.
    for (int i = 0; i < 8; ++i) talk.dialouges.push_back("line " + std::to_string(i));
    talk.dialouge = &world.create("line", &o).add<eng::Text>();
    talk.hey = &world.create("hey", &o).add<eng::Text>();
    talk.avatar_name = &world.create("name", &o).add<eng::Text>();
    for (int b = 0; b < 3; ++b) {
      eng::GameObject& button = world.create("button" + std::to_string(b), &o);
      button.set_active(b == 0);
      talk.demo_scene_enter[static_cast<std::size_t>(b)] = &button;
    }
    // The first frame starts the dialogue, after its texts and buttons are in place.
    frame();
    return talk;
  }
  void drive_through_finish() {
    eng::GameObject& gate = world.create("finish");
    auto& finish = gate.add<game::demofinish>();
    frame();
    finish.on_trigger_enter(car_contact());
    finish.on_trigger_enter(car_contact());  // a second wheel, a second frame: paid once
    // 66 frames, enough for the result that follows the finish a second later.
    run_seconds(1.1);
    game::store_main_menu_marks();  // back in the menu, which ranks the 1000 XP
  }
  bool button(const game::tutorialwork& t, int b) const {
    return t.demo_scene_enter[static_cast<std::size_t>(b)]->active_self();
  }
  std::string line(const game::tutorialwork& t) const { return t.dialouge->text; }
  // The end of the tutorial, however it was reached: car 1, 500 cash, 1 XP.
  static std::map<std::string, int> handed_over() {
    // The map's keys are the preference keys themselves, as end_state() writes them, so both maps
    // must have the same entries to compare equal.
    return {{"cash", 500},    {"xp", 1},   {"xplevel", 1},   {"racedemo", 2},       {"tutorial", 1},
            {"carmodels", 1}, {"car1", 1}, {"car_index", 1}, {"rank is Learner", 1}};
  }
  // Everything the tutorial's end decides.
  std::map<std::string, int> end_state() const {
    std::map<std::string, int> s;
    for (std::string_view k : {keys::cash, keys::xp, keys::xplevel, keys::racedemo, keys::tutorial, keys::carmodels})
      s[std::string(k)] = store.get_int(k);
    s["car1"] = store.get_int(keys::car_n(1));
    // The rank is a string, so it enters the map of numbers as the answer to a comparison, 1 or 0.
    s["rank is Learner"] = store.get_string(keys::rank) == "Learner";
    // This one is a static of the garage screen and not a stored preference.
    s["car_index"] = game::Modification::car_index;
    return s;
  }
};

TEST_F(Tutorial, DialogueStepsToTheDriveButtonOnLineFour) {
  new_driver();
  game::tutorialwork& talk = dialogue();
  EXPECT_EQ(line(talk), "line 0");
  for (int i = 1; i <= 4; ++i) talk.next_diagloue();
  EXPECT_EQ(line(talk), "line 4");
  EXPECT_FALSE(button(talk, 0));
  EXPECT_TRUE(button(talk, 1));
  EXPECT_EQ(talk.avatar_name->text, "Ada");
}

TEST_F(Tutorial, NextLineDoesNothingOnceTheDriveIsDone) {
  // Both finished stages run in one world; the second round makes a new dialogue object beside the
  // first.
  for (int stage : {1, 2}) {
    store.set_int(keys::racedemo, stage);
    game::tutorialwork& talk = dialogue();
    const int num = talk.num;
    const std::string shown = line(talk);
    // Six calls are more than the four that would otherwise reach the drive button.
    for (int i = 0; i < 6; ++i) talk.next_diagloue();
    EXPECT_EQ(talk.num, num) << "racedemo " << stage;
    EXPECT_EQ(line(talk), shown) << "racedemo " << stage;
    EXPECT_TRUE(talk.game_object().active_self());
  }
}

TEST_F(Tutorial, FinishPaysEightThousandAndSetsAThousandXp) {
  new_driver();
  // Some XP beforehand tells setting from adding: an added prize would leave 1040.
  store.set_int(keys::xp, 40);
  drive_through_finish();
  // The helper enters the gate twice; a prize paid on both would make 17000 instead of 9000.
  EXPECT_EQ(pref(keys::cash), 1000 + game::kDemoCashPrize);
  EXPECT_EQ(pref(keys::xp), game::kDemoXp);
  EXPECT_EQ(pref(keys::racedemo), 1);
  EXPECT_EQ(pref(keys::tutorial), 1);
  EXPECT_TRUE(body->is_kinematic()) << "the car stops dead at the finish";
}

TEST_F(Tutorial, ClosingDialogueHandsOverOnTheSecondPressReplacingThePrize) {
  new_driver();
  drive_through_finish();
  game::tutorialwork& talk = dialogue();
  EXPECT_EQ(line(talk), "line 6");
  EXPECT_FALSE(button(talk, 0));
  EXPECT_TRUE(button(talk, 2));
  EXPECT_FALSE(talk.hey->enabled());
  talk.next_dialgou();
  EXPECT_EQ(pref(keys::cash), 9000) << "nothing handed over on the first press";
  EXPECT_EQ(line(talk), "line 7");
  talk.next_dialgou();
  EXPECT_EQ(end_state(), handed_over());
}

TEST_F(Tutorial, ClosingDialogueLeftUnansweredComesBackWithTheCarStillToHand) {
  new_driver();
  drive_through_finish();
  // Opened but never answered: stage 1 stays stored and car 1 is not yet owned, so the closing
  // lines can come up again.
  dialogue();
  EXPECT_EQ(pref(keys::racedemo), 1) << "the car is handed over only when the driver answers";
  EXPECT_EQ(pref(keys::car_n(1)), 0);
}

TEST_F(Tutorial, SkippingBeforeTheDriveEndsLikeDrivingIt) {
  new_driver();
  game::tutorialwork& talk = dialogue();
  talk.next_diagloue();
  // No finish is driven here, so the skip alone must write each value that the two closing presses
  // would leave.
  talk.skip_tutorial();
  EXPECT_EQ(end_state(), handed_over());
}

}  // namespace
}  // namespace tutorial_test
