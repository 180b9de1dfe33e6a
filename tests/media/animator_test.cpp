/*
 * Drives animators through a real world in exact time steps and reads back the state, the state
 * time, the triggers, the events received and the errors logged. A test first fills a controller
 * with parameters, states and transitions, then adds an Animator that uses it, and ticks. The
 * expected values rest on the order within one update: transitions are checked at the time reached
 * so far, then the state advances, and the events in the span just covered fire. The last test
 * stands apart from the fixture and compares fixed-step animation under two frame rates.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/animator.h"
#include "log_watch.h"

using eng::AnimationEvent;
using eng::Animator;
using eng::AnimatorCondition;
using eng::AnimatorController;
using eng::AnimatorState;
using eng::AnimatorTransition;
using eng::GameObject;
using eng::PropertyKey;
using eng::PropertyTrack;
using eng::Vec3;
using eng::World;

namespace {

// dt is a power of two so state times add up exactly.
constexpr double kStep = 0.25;

// Receives animation events; `notes` records the argument of each call.
struct EventSink : eng::Component {
  KB_COMPONENT(EventSink)
 public:
  std::vector<int> notes;
  std::vector<std::string> words;
  void note(int value) { notes.push_back(value); }
  void say(const std::string& word) { words.push_back(word); }
  // Left out of register_operations on purpose, so that adding a typed event for it has something
  // to refuse.
  void unregistered() {}
  // Publishes the names that events carry as strings. An event finds its method through this
  // table, so a method missing from it can't be reached by name.
  static void register_operations(eng::OperationTable& ops) {
    ops.add("note", &EventSink::note);
    ops.add("say", &EventSink::say);
  }
};

// A second type publishing "note": events must reach only the first one.
struct OtherSink : eng::Component {
  KB_COMPONENT(OtherSink)
 public:
  int calls = 0;
  void note(int) { ++calls; }
  static void register_operations(eng::OperationTable& ops) { ops.add("note", &OtherSink::note); }
};

// Stands in for the UI's canvas group opacity.
struct Fader : eng::Component {
  KB_COMPONENT(Fader)
 public:
  float opacity = 1;
};

// The world is declared first because object is created from it while the members are initialised.
// The controller is shared by pointer: several animators can run the same one, each with its own
// state, time and parameter values.
struct AnimatorTest : ::testing::Test {
  World world;
  GameObject& object = world.create("rig");
  std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>();

  Animator& make_animator() { return object.add<Animator>(controller); }
  void tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.tick(kStep);
  }
};

TEST_F(AnimatorTest, TriggerFiresItsTransitionOnceAndIsConsumed) {
  controller->add_trigger("garagein");
  controller->add_trigger("garageout");
  controller->add_state({.name = "menu", .tag = "base", .length = 1, .loop = true});
  controller->add_state({.name = "garage", .tag = "front", .length = 1, .loop = true});
  controller->add_transition({.from = "menu", .to = "garage", .conditions = {AnimatorCondition::trigger("garagein")}});
  controller->add_transition({.from = "garage", .to = "menu", .conditions = {AnimatorCondition::trigger("garageout")}});
  Animator& a = make_animator();
  // The first state added is the starting one, and it can be read before any tick.
  EXPECT_EQ(a.current_state_name(), "menu");
  EXPECT_EQ(a.current_state_tag(), "base");

  a.set_trigger("garagein");
  tick();
  EXPECT_EQ(a.current_state_name(), "garage");
  EXPECT_EQ(a.current_state_tag(), "front");
  EXPECT_FALSE(a.get_trigger("garagein"));
  EXPECT_FLOAT_EQ(a.state_time(), 0.25f);  // entered, then advanced in the same update

  // A trigger no transition can use yet stays set and fires later.
  a.set_trigger("garagein");
  tick(3);
  EXPECT_EQ(a.current_state_name(), "garage");
  EXPECT_TRUE(a.get_trigger("garagein"));
  a.set_trigger("garageout");
  // One transition is taken per update. The garagein trigger is still set when "menu" is entered
  // here, yet the animator stays in "menu" until the next tick, which uses that trigger to go
  // back.
  tick();
  EXPECT_EQ(a.current_state_name(), "menu");
  tick();
  EXPECT_EQ(a.current_state_name(), "garage");
  tick(4);
  EXPECT_EQ(a.current_state_name(), "garage");  // consumed: no second trip

  a.set_trigger("garageout");
  // Withdrawn before an update could see it, so the tick below finds no trigger and "garage"
  // stays.
  a.reset_trigger("garageout");
  tick();
  EXPECT_EQ(a.current_state_name(), "garage");
}

TEST_F(AnimatorTest, BoolConditionsMustAllHold) {
  controller->add_bool("fast");
  controller->add_bool("grounded", true);
  controller->add_state({.name = "idle", .loop = true});
  controller->add_state({.name = "drift", .loop = true});
  controller->add_transition(
      {.from = "idle",
       .to = "drift",
       .conditions = {AnimatorCondition::is_true("fast"), AnimatorCondition::is_false("grounded")}});
  struct Case {
    bool fast, grounded;
    const char* expected;
  };
  for (const Case c :
       {Case{false, true, "idle"}, Case{true, true, "idle"}, Case{false, false, "idle"}, Case{true, false, "drift"}}) {
    // A new object per row starts again from "idle" with the controller's defaults. Those from
    // earlier rows stay in the world and are ticked too, but they hold their own bools and don't
    // affect this one.
    GameObject& o = world.create("case");
    Animator& live = o.add<Animator>(controller);
    live.set_bool("fast", c.fast);
    live.set_bool("grounded", c.grounded);
    tick();
    EXPECT_EQ(live.current_state_name(), c.expected) << "fast=" << c.fast << " grounded=" << c.grounded;
    EXPECT_EQ(live.get_bool("fast"), c.fast);  // bools are not consumed
  }
}

TEST_F(AnimatorTest, ExitTimeHoldsATransitionUntilThatPointOfTheState) {
  controller->add_trigger("go");
  controller->add_state({.name = "intro", .length = 1});
  controller->add_state({.name = "main", .length = 0.5f});
  controller->add_state({.name = "end", .length = 1, .loop = true});
  controller->add_transition({.from = "intro",
                              .to = "main",
                              .conditions = {AnimatorCondition::trigger("go")},
                              .has_exit_time = true,
                              .exit_time = 0.5f});
  // No conditions: moves on when "main" ends.
  controller->add_transition({.from = "main", .to = "end", .has_exit_time = true});
  Animator& a = make_animator();
  a.set_trigger("go");
  tick(2);  // checked at 0 and 0.25 of 1 s: too early
  EXPECT_EQ(a.current_state_name(), "intro");
  EXPECT_TRUE(a.get_trigger("go"));
  tick();  // checked at normalized 0.5
  EXPECT_EQ(a.current_state_name(), "main");
  EXPECT_FALSE(a.get_trigger("go"));
  tick();  // main reaches 0.5 s, its end
  // The transition was checked before this tick's advance, at 0.25 of 0.5 s, which is too early.
  // The advance then brought the state to its end, so the next tick is the first whose check sees
  // 1.0.
  EXPECT_EQ(a.current_state_name(), "main");
  EXPECT_FLOAT_EQ(a.normalized_time(), 1.0f);
  tick();
  EXPECT_EQ(a.current_state_name(), "end");
}

TEST_F(AnimatorTest, LoopingExitTimeWaitsForThatPointOfTheCurrentLoop) {
  controller->add_trigger("go");
  controller->add_state({.name = "spin", .length = 1, .loop = true});
  controller->add_state({.name = "stop"});
  controller->add_transition({.from = "spin",
                              .to = "stop",
                              .conditions = {AnimatorCondition::trigger("go")},
                              .has_exit_time = true,
                              .exit_time = 0.75f});
  Animator& a = make_animator();
  // The state has already passed 0.75 once, in its first loop. If total time were compared with
  // exit_time, 1.25 would count as late enough and the trigger would fire at once; the position
  // within the loop, 0.25, is what has to be used.
  tick(5);  // 1.25 s: second loop, position 0.25
  a.set_trigger("go");
  tick(2);  // checked at 0.25 and 0.5 of the loop
  EXPECT_EQ(a.current_state_name(), "spin");
  tick();  // checked at 0.75
  EXPECT_EQ(a.current_state_name(), "stop");
}

// One row of the event table: how many 0.25 s frames to run and the notes that must have arrived
// by then, in order.
struct EventCase {
  const char* label;
  bool loop;
  int frames;
  std::vector<int> expected;
};

class AnimatorEvents : public AnimatorTest, public ::testing::WithParamInterface<EventCase> {};

// Events at 0, 0.3 and 0.9 s of a 1 s state, with 0.25 s frames.
TEST_P(AnimatorEvents, FireOncePerPassAtTheirTimes) {
  const EventCase& c = GetParam();
  EventSink& sink = object.add<EventSink>();
  OtherSink& other = object.add<OtherSink>();
  // The events are listed out of time order on purpose, while the expected notes are in time
  // order. Each argument is its event's time in tenths of a second, so 9 stands for the event at
  // 0.9 s.
  controller->add_state({.name = "blink",
                         .length = 1,
                         .loop = c.loop,
                         .events = {{0.9f, "note", 9}, {0.0f, "note", 0}, {0.3f, "note", 3}}});
  make_animator();
  tick(c.frames);
  EXPECT_EQ(sink.notes, c.expected);
  EXPECT_EQ(other.calls, 0);
}

// A frame covers its start time but not its end time, so an event on a frame boundary belongs to
// the later frame and fires once. The labels become the ends of the test names, which is why they
// must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, AnimatorEvents,
                         ::testing::Values(EventCase{"first_frame", false, 1, {0}},           // [0, 0.25)
                                           EventCase{"second_frame", false, 2, {0, 3}},       // [0.25, 0.5)
                                           EventCase{"through_end", false, 4, {0, 3, 9}},     // [0.75, 1)
                                           EventCase{"past_end_once", false, 12, {0, 3, 9}},  // time runs on, no refire
                                           EventCase{"loop_one_pass", true, 4, {0, 3, 9}},
                                           EventCase{
                                               "loop_refires", true, 5, {0, 3, 9, 0}},  // [1, 1.25) holds t = 0 again
                                           EventCase{"loop_three_passes", true, 12, {0, 3, 9, 0, 3, 9, 0, 3, 9}}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(AnimatorTest, LongFrameOverALoopFiresEachPassedEventInOrder) {
  EventSink& sink = object.add<EventSink>();
  controller->add_state({.name = "blink", .length = 1, .loop = true, .events = {{0.5f, "note", 5}, {0.1f, "note", 1}}});
  make_animator();
  // One frame spans two whole loops and a quarter of a third. Each pass replays its events in time
  // order, and the third gets as far as 0.1 only, because its 0.5 event would come at 2.5 s.
  world.tick(2.25);  // [0, 2.25): 0.1, 0.5, 1.1, 1.5, 2.1
  EXPECT_EQ(sink.notes, (std::vector<int>{1, 5, 1, 5, 1}));
}

TEST_F(AnimatorTest, UnknownEventOperationIsLoggedAndLaterEventsStillFire) {
  EventSink& sink = object.add<EventSink>();
  controller->add_state(
      {.name = "s", .length = 1, .events = {{0.1f, "no_such_op", {}}, {0.2f, "say", std::string("after")}}});
  make_animator();
  LogWatch log;
  // One frame covers [0, 0.25), so the bad event at 0.1 and the good one at 0.2 fall in the same
  // update. This shows that a failed event doesn't end the pass.
  tick();
  // An assert rather than an expect, because the lines below index the first error. That error
  // must name both the operation and the object it was meant for.
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("no_such_op"), std::string::npos) << log.all_errors();
  EXPECT_NE(log.errors()[0].find("rig"), std::string::npos) << log.all_errors();
  EXPECT_EQ(sink.words, (std::vector<std::string>{"after"}));
}

TEST_F(AnimatorTest, TypedEventsTakeTheRegisteredNameAndFailWhenAdded) {
  EventSink& sink = object.add<EventSink>();
  AnimatorState s{.name = "s", .length = 1};
  LogWatch log;
  // add_event takes a method pointer and looks up the name it was registered under. When the
  // method isn't registered or the arguments don't match, it returns false, logs an error and
  // leaves the state's event list as it was.
  EXPECT_TRUE(eng::add_event<EventSink>(s, 0.1f, &EventSink::note, 4));
  EXPECT_FALSE(eng::add_event<EventSink>(s, 0.2f, &EventSink::unregistered));
  EXPECT_FALSE(eng::add_event<EventSink>(s, 0.3f, &EventSink::say));  // "say" needs its word
  ASSERT_EQ(s.events.size(), 1u);
  EXPECT_EQ(s.events[0].operation, "note");
  ASSERT_EQ(log.errors().size(), 2u) << log.all_errors();
  EXPECT_NE(log.errors()[0].find("EventSink"), std::string::npos) << log.all_errors();
  EXPECT_NE(log.errors()[0].find("\"s\""), std::string::npos) << "names the state: " << log.all_errors();
  // Moves the state into the controller, so the checks on s.events have to come before this line.
  controller->add_state(std::move(s));
  make_animator();
  tick();
  EXPECT_EQ(sink.notes, (std::vector<int>{4}));
}

TEST_F(AnimatorTest, EventThatPlaysAnotherStateDropsTheRestOfThePass) {
  // EventSink registers no "play", so this event is answered by the Animator on the same object,
  // which switches its own state in the middle of the pass.
  controller->add_state({.name = "a", .length = 1, .events = {{0.1f, "play", std::string("b")}, {0.2f, "note", 1}}});
  controller->add_state({.name = "b", .length = 1, .events = {{0.0f, "note", 2}}});
  EventSink& sink = object.add<EventSink>();
  Animator& a = make_animator();
  // The event at 0.1 switches to "b", and the note at 0.2 of "a" is dropped with the rest of the
  // pass. The new state isn't advanced by what is left of the frame, so its event at time 0 waits
  // for the next tick.
  tick();
  EXPECT_EQ(a.current_state_name(), "b");
  EXPECT_TRUE(sink.notes.empty());
  tick();
  EXPECT_EQ(sink.notes, (std::vector<int>{2}));
}

TEST_F(AnimatorTest, PropertyTracksInterpolateLinearlyAndClampAtTheEnds) {
  Fader& fader = object.add<Fader>();
  // Teaches animators a property that isn't built in. The setter finds its target component
  // itself, and on a missing component or a wrong value type it fills in the error text and
  // returns false.
  Animator::register_property("test_opacity", [](GameObject& o, const eng::PropertyValue& v, std::string& error) {
    Fader* f = o.get<Fader>();
    if (!f || !std::holds_alternative<float>(v)) {
      error = "needs a Fader and a float";
      return false;
    }
    f->opacity = std::get<float>(v);
    return true;
  });
  GameObject& panel = world.create("panel", &object);
  // The position keys are given last first, and the track still has to run from 0 to 10. The
  // position track moves the child named "panel"; the other two act on the animator's own object.
  controller->add_state({.name = "slide",
                         .length = 2,
                         .tracks = {PropertyTrack{"panel", "position", {{1.0f, Vec3{10, 0, 0}}, {0.0f, Vec3{0, 0, 0}}}},
                                    PropertyTrack{"", "scale", {{0.5f, Vec3{1, 1, 1}}, {1.5f, Vec3{3, 1, 1}}}},
                                    PropertyTrack{"", "test_opacity", {{0.0f, 0.0f}, {2.0f, 1.0f}}}}});
  make_animator();
  struct Row {
    int frames;  // cumulative
    float x, scale_x, opacity;
  };
  int done = 0;
  // After 3 frames, at 0.75 s, x is 10 * 0.75 = 7.5, scale is a quarter of the way from 1 to 3, so
  // 1.5, and opacity is 0.75 / 2 = 0.375. The first row lies before the first scale key and holds
  // 1; the last, at 3 s, is past the end of every track and holds the last keys.
  for (const Row r : {Row{1, 2.5f, 1, 0.125f}, Row{3, 7.5f, 1.5f, 0.375f}, Row{6, 10, 3, 0.75f}, Row{12, 10, 3, 1}}) {
    // Row times are totals, so only the frames still missing are run.
    tick(r.frames - done);
    done = r.frames;
    EXPECT_FLOAT_EQ(panel.transform().local_position().x, r.x) << "after " << r.frames << " frames";
    EXPECT_FLOAT_EQ(object.transform().local_scale().x, r.scale_x) << "after " << r.frames << " frames";
    EXPECT_FLOAT_EQ(fader.opacity, r.opacity) << "after " << r.frames << " frames";
  }
}

TEST_F(AnimatorTest, BrokenTrackLogsOnceAndTheOthersKeepWorking) {
  controller->add_state({.name = "s",
                         .length = 1,
                         .tracks = {PropertyTrack{"missing_child", "position", {{0.0f, Vec3{}}}},
                                    PropertyTrack{"", "no_such_property", {{0.0f, 1.0f}}},
                                    PropertyTrack{"", "position", {{0.0f, 1.0f}}},  // wrong kind
                                    PropertyTrack{"", "scale", {{0.0f, Vec3{2, 2, 2}}}}}});
  make_animator();
  LogWatch log;
  // Several frames, because a broken track must be reported on its first use and not again on each
  // update: three broken tracks give three errors, not twelve. The valid scale track comes last,
  // so it also shows that the failures before it don't stop the rest.
  tick(4);
  EXPECT_EQ(log.errors().size(), 3u) << log.all_errors();
  EXPECT_NE(log.all_errors().find("missing_child"), std::string::npos);
  EXPECT_NE(log.all_errors().find("no_such_property"), std::string::npos);
  EXPECT_EQ(object.transform().local_scale(), (Vec3{2, 2, 2}));
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsStateTimeAndTriggers) {
  controller->add_trigger("go");
  EventSink& sink = object.add<EventSink>();
  controller->add_state({.name = "a", .length = 1, .events = {{0.1f, "note", 1}}});
  controller->add_state({.name = "b", .length = 1});
  controller->add_transition({.from = "a", .to = "b", .conditions = {AnimatorCondition::trigger("go")}});
  Animator& a = make_animator();
  a.set_enabled(false);
  // A trigger set on a disabled animator is still stored. No update runs to consume it, so it
  // waits and is used by the first update after enabling.
  a.set_trigger("go");
  tick(4);
  EXPECT_EQ(a.current_state_name(), "a");
  EXPECT_FLOAT_EQ(a.normalized_time(), 0);
  EXPECT_TRUE(a.get_trigger("go"));
  EXPECT_TRUE(sink.notes.empty());
  a.set_enabled(true);
  tick();
  EXPECT_EQ(a.current_state_name(), "b");
}

TEST_F(AnimatorTest, UnscaledModeRunsWhileTimeIsStopped) {
  controller->add_state({.name = "pause_menu", .length = 1, .loop = true});
  Animator& scaled = make_animator();
  Animator& unscaled = world.create("ui").add<Animator>(controller);
  unscaled.update_mode_unscaled = true;
  // The world still ticks, but scaled time no longer moves. The unscaled animator goes on by the
  // full 0.25 s per frame and reaches 0.5 s after two, while the other one, on the same
  // controller, stays at 0.
  world.time().time_scale = 0;
  tick(2);
  EXPECT_FLOAT_EQ(scaled.state_time(), 0);
  EXPECT_FLOAT_EQ(unscaled.state_time(), 0.5f);
}

TEST_F(AnimatorTest, BadNamesAreRefusedWithAnError) {
  controller->add_trigger("go");
  controller->add_bool("on");
  controller->add_state({.name = "a"});
  LogWatch log;
  EXPECT_FALSE(controller->add_state({.name = "a"}));
  EXPECT_FALSE(
      controller->add_transition({.from = "a", .to = "nowhere", .conditions = {AnimatorCondition::trigger("go")}}));
  EXPECT_FALSE(controller->add_transition({.from = "a", .to = "a", .conditions = {AnimatorCondition::trigger("on")}}));
  Animator& a = make_animator();
  a.set_trigger("missing");
  a.set_bool("go", true);  // a trigger, not a bool
  a.play("nowhere");
  // One error for each refused call: the duplicate state, the unknown target state, the bool used
  // as a trigger, the unknown trigger, the trigger set as a bool and the unknown state to play.
  // None of them may change the current state or set "go".
  EXPECT_EQ(log.errors().size(), 6u) << log.all_errors();
  EXPECT_EQ(a.current_state_name(), "a");
  EXPECT_FALSE(a.get_trigger("go"));
}

}  // namespace

// A barrier's animator moves by the fixed steps the frames hold, not by the
// frames: 31 frames of 1/60 s and 15 of 1/30 s hold the same 25 steps, so they
// bring it to the same place (by frame time it would stand 0.017 s apart).
TEST(AnimatorPhysics, MovesByTheStepsWhateverTheFrames) {
  // Runs the same animation in a new world for the given frame length and returns the height
  // reached, so no time left over from one run can enter the other.
  auto place_after = [](double frame, int frames) {
    World world;
    GameObject& barrier = world.create("barrier");
    auto c = std::make_shared<AnimatorController>();
    AnimatorState s{.name = "lift", .length = 1};
    // Height rises from 0 to 1 over the 1 s state, so the value returned can be read directly as
    // the animated time in seconds.
    s.tracks.push_back({"", "position", {{0, Vec3{0, 0, 0}}, {1, Vec3{0, 1, 0}}}});
    c->add_state(std::move(s));
    barrier.add<Animator>(c).animate_physics = true;
    for (int i = 0; i < frames; ++i) world.tick(frame);
    return barrier.transform().position().y;
  };
  const float at_60 = place_after(1.0 / 60, 31);  // 0.517 s: 25 steps
  const float at_30 = place_after(1.0 / 30, 15);  // 0.5 s: 25 steps
  // Exact equality is intended: both runs add up the same steps in the same order, so even the
  // rounding agrees. The looser check below allows about one step of 0.02 s around the expected
  // 0.5.
  EXPECT_EQ(at_60, at_30);
  EXPECT_NEAR(at_30, 0.5f, 0.03f);
}
