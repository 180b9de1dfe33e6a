// The demonstration's hint panels and road triggers: what each shows and
// hides, when the car is held and let go, and that none of it acts once the
// drive is done.
#include "game/tutorial/demo_triggers.h"

#include "engine/media/audio_listener.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/session/build_index.h"
#include "game/tutorial/sliderlogic.h"
#include "game/tutorial/text_full.h"
#include "game/tutorial/tutorialdemo.h"
#include "tests/tutorial/tutorial_fixture.h"

namespace tutorial_test {
namespace {

using game::tutorialdemo;

// Adds a tutorialdemo, its panels and a gear lever to the base world. demo and lever stay null
// until build() has run, so a test calls it before touching either.
class Demo : public TutorialWorld {
 protected:
  // The pause flag is a static and outlives the world, so a test that leaves the audio paused
  // would pass that on to the next one in the same program.
  ~Demo() override { eng::AudioListener::pause = false; }

  // The state given here is the one the first frame finds, so a test can tell a panel that was
  // switched from one that was left alone.
  eng::Ref<eng::GameObject> object(const char* name, bool on) {
    eng::GameObject& o = world.create(name);
    o.set_active(on);
    return &o;
  }
  // The hint panels and controls as the scene holds them, and the lever in P.
  void build(int racedemo = 0) {
    // The stage is stored before the component gets its first frame, because the set-up depends on
    // it: 0 lets it run, while 1 and 2 count as a finished drive.
    store.set_int(pref_keys::racedemo, racedemo);
    eng::GameObject& o = world.create("tutorialdemo");
    demo = &o.add<tutorialdemo>();
    tutorialdemo& d = *demo;
    // Each pair holds a pointer to a field of the component, so the assignment in the loop fills
    // that field. These objects start shown; whichever of them a test finds hidden was hidden by
    // the code under test.
    for (auto [field, name] : {std::pair{&d.race, "race"},
                               {&d.breaks, "breaks"},
                               {&d.steer, "steer"},
                               {&d.gearparent, "gearparent"},
                               {&d.steering, "steering"},
                               {&d.handbrake, "handbrake"},
                               {&d.seattext, "seattext"},
                               {&d.racetext, "racetext"},
                               {&d.breaktext, "breaktext"},
                               {&d.steertext, "steertext"},
                               {&d.steeringobj1, "chevron1"},
                               {&d.steeringobj2, "chevron2"}})
      *field = object(name, true);
    // The opposite group: these start hidden, so finding one active proves that something showed
    // it.
    for (auto [field, name] : {std::pair{&d.gear, "gear"},
                               {&d.parentpanel, "parentpanel"},
                               {&d.RacePanel, "race_hint"},
                               {&d.BrakePanel, "brake_hint"},
                               {&d.steerPanel, "steer_hint"},
                               {&d.lastPanel, "lesson"},
                               {&d.result, "result"},
                               {&d.geartext, "gear_hint"}})
      *field = object(name, false);
    d.RacePanel->set_active(false);
    eng::GameObject& lever_object = world.create("gear_lever");
    auto& bar = lever_object.add<eng::Scrollbar>();
    // 1 is the park end of the bar. No handler is bound to this bar, so a test that moves the
    // lever calls colorchange() itself.
    bar.set_value_without_notify(1);
    lever = &lever_object.add<game::sliderlogic>();
    lever->sb = bar;
    // The fields are filled only after add(), so the set-up that uses them happens in this frame.
    frame();
  }

  tutorialdemo* demo = nullptr;
  game::sliderlogic* lever = nullptr;
};

TEST_F(Demo, SetUpHidesThePedalsAndTakesTheLeverOffThemAfterATenthOfASecond) {
  build();
  EXPECT_EQ(tutorialdemo::instance.get(), demo);
  for (auto* o : {&demo->race, &demo->breaks, &demo->steer, &demo->gearparent}) EXPECT_FALSE((*o)->active_self());
  EXPECT_TRUE(demo->gear->active_self());
  EXPECT_TRUE(demo->parentpanel->active_self());
  EXPECT_TRUE(lever->canexcel);
  // 0.15 s makes 9 frames (0.15 * 60 + 0.5, cut to an integer), which with the frame in build() is
  // past the tenth of a second.
  run_seconds(0.15);
  EXPECT_FALSE(lever->canexcel);
  EXPECT_FALSE(demo->steering->active_self());
  EXPECT_FALSE(demo->handbrake->active_self());
}

TEST_F(Demo, NothingIsSetUpOnceTheDriveIsDone) {
  // With stage 2 the objects keep the states build() gave them: race shown, parentpanel hidden.
  // Only the instance pointer is still set.
  build(2);
  run_seconds(0.2);
  EXPECT_EQ(tutorialdemo::instance.get(), demo);
  EXPECT_TRUE(demo->race->active_self());
  EXPECT_FALSE(demo->parentpanel->active_self());
  EXPECT_TRUE(lever->canexcel);
  // Called directly, these three must also leave the result hidden and the stored stage at 2.
  demo->turnon(demo->result);
  demo->turniton();
  demo->setfinish();
  EXPECT_FALSE(demo->result->active_self());
  EXPECT_EQ(pref(pref_keys::racedemo), 2);
}

TEST_F(Demo, LeverToDriveBringsUpTheAccelerateHintASecondLater) {
  build();
  // 12 frames take the lever past the moment when canexcel is cleared, so the move below starts
  // from a settled set-up.
  run_seconds(0.2);
  lever->sb->set_value(0);
  lever->colorchange();
  EXPECT_FALSE(lever->turnit);
  // 30 frames, then 36 more: the hint must be absent at 0.5 s and present at 1.1 s, which brackets
  // the one-second delay.
  run_seconds(0.5);
  EXPECT_FALSE(demo->race->active_self());
  run_seconds(0.6);
  EXPECT_TRUE(demo->race->active_self());
  EXPECT_TRUE(demo->RacePanel->active_self());
  EXPECT_FALSE(demo->geartext->active_self());
}

TEST_F(Demo, BrakingPointStopsTheCarUntilTheBrakeHintEnds) {
  build();
  eng::GameObject& point = world.create("braking_point");
  auto& brake = point.add<game::breakevent>();
  brake.TEXTOFBRAKE = object("stop", false);
  eng::GameObject& hint = *demo->BrakePanel;
  // This component sits on the hint panel itself; its setsteeringanim() ends the hint and lets the
  // car go.
  auto& hint_end = hint.add<game::setevent>();
  frame();
  eng::GameObject& stranger = world.create("stranger");
  eng::Contact other;
  // The contact names a root without the Player tag, and the car must stay free.
  other.other_root = &stranger;
  brake.on_trigger_enter(other);
  EXPECT_FALSE(body->is_kinematic()) << "only the player's car";
  brake.on_trigger_enter(car_contact());
  // Holding the car means making its body kinematic; letting it go clears the flag again.
  EXPECT_TRUE(body->is_kinematic());
  EXPECT_TRUE(hint.active_self());
  EXPECT_TRUE(brake.TEXTOFBRAKE->active_self());
  EXPECT_TRUE(demo->breaks->active_self());
  EXPECT_TRUE(demo->steer->active_self());
  EXPECT_FALSE(demo->racetext->active_self());
  // The point goes inactive with the same contact that stops the car.
  EXPECT_FALSE(point.active_self());
  hint_end.setsteeringanim();
  EXPECT_FALSE(body->is_kinematic());
  EXPECT_FALSE(hint.active_self());
}

TEST_F(Demo, BrakingPointSwitchesItselfOffOnceTheDriveIsDone) {
  // Stage 1, the finish passed but the car not yet handed over, is already enough to retire the
  // point in its first frame.
  build(1);
  eng::GameObject& point = world.create("braking_point");
  point.add<game::breakevent>();
  frame();
  EXPECT_FALSE(point.active_self());
}

TEST_F(Demo, SteeringPointHoldsTheCarThreeSecondsOnceAndGivesTheLeverBack) {
  build();
  // The wait lets canexcel go false first. Without it the later check that the lever gets it back
  // would hold from the start.
  run_seconds(0.2);
  auto& point = world.create("steering_point").add<game::steerevent>();
  point.steer = object("marker", true);
  point.steeranim = object("arrows_hint", false);
  frame();
  point.on_trigger_enter(car_contact());
  EXPECT_TRUE(body->is_kinematic());
  EXPECT_TRUE(demo->steerPanel->active_self());
  EXPECT_TRUE(point.steeranim->active_self());
  EXPECT_FALSE(point.steer->active_self());
  // 174 frames and then 12 more: held at 2.9 s, free at 3.1 s.
  run_seconds(2.9);
  EXPECT_TRUE(body->is_kinematic());
  run_seconds(0.2);
  EXPECT_FALSE(body->is_kinematic());
  EXPECT_TRUE(lever->canexcel);
  EXPECT_FALSE(demo->steertext->active_self());
  EXPECT_TRUE(point.steer->active_self());
  point.on_trigger_enter(car_contact());
  EXPECT_FALSE(body->is_kinematic()) << "the bend holds the car once";
}

TEST_F(Demo, FinishShowsTheResultASecondLaterWithTheAudioPausedAndItsExitResumesIt) {
  build();
  auto& finish = world.create("finish").add<game::demofinish>();
  frame();
  finish.on_trigger_enter(car_contact());
  EXPECT_FALSE(demo->steeringobj1->active_self());
  EXPECT_FALSE(demo->result->active_self());
  run_seconds(1.1);
  EXPECT_TRUE(demo->result->active_self());
  EXPECT_TRUE(eng::AudioListener::pause);
  // load_menu() needs a scene under the main menu's index, and an empty one will do.
  world.set_scene(game::index_of(game::BuildIndex::main_menu), [](eng::World&) {});  // where the exit leads
  // Changing scene does not by itself touch the static pause flag, so the exit has to clear it.
  demo->load_menu();
  EXPECT_FALSE(eng::AudioListener::pause);
}

TEST_F(Demo, FirstSeteventHidesItselfOnceTheLeverLetsGoOfThePedals) {
  build();
  eng::GameObject& tip = world.create("tip");
  tip.add<game::setevent>().isfirst = true;
  // After one frame canexcel is still true, so the tip stays; the 0.2 s below carry it past the
  // change.
  frame();
  EXPECT_TRUE(tip.active_self());
  run_seconds(0.2);
  EXPECT_FALSE(tip.active_self());
}

TEST_F(Demo, ShowAllTextCompletesTheTypingAndHidesTheControlUntilTheNextHint) {
  build();
  eng::GameObject& line = world.create("line");
  auto& typing = line.add<game::TypeText>();
  typing.textstring = "Slide the lever down to D";
  typing.thistext = &line.add<eng::Text>();
  eng::GameObject& skip = world.create("skip");
  auto& full = skip.add<game::TextFull>();
  full.textanims.emplace_back(typing);
  // 6 frames are too few to type the 25 characters, so filltext() still has something to complete.
  run_seconds(0.1);
  EXPECT_LT(typing.thistext->text.size(), typing.textstring.size());
  full.filltext();
  EXPECT_EQ(typing.thistext->text, typing.textstring);
  EXPECT_TRUE(skip.active_self());
  // The control outlives the call and is gone within 36 frames, not at once.
  run_seconds(0.6);
  EXPECT_FALSE(skip.active_self());
  eng::GameObject& next_hint = world.create("next_hint");
  // The component is added while its object is inactive, so switching the object on is what brings
  // the control back, with no frame in between.
  next_hint.set_active(false);
  next_hint.add<game::democorrection>();
  next_hint.set_active(true);
  EXPECT_TRUE(skip.active_self());
}

}  // namespace
}  // namespace tutorial_test
