// Deferred calls, routines and scene loads.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "recorder.h"
#include "tests/support/expected_errors.h"

using eng::GameObject;
using eng::Ref;
using eng::World;
using test::Journal;
using test::Recorder;

namespace {
constexpr double kFrame = 1.0 / 60.0;

// Ticks whole frames, rounded to the nearest, so a test can step just short of a due time or just
// past it. With kFrame at 1/60, 0.9 s is 54 frames, and 2.01 s is 120.6, which becomes 121.
void run_seconds(World& w, double s) {
  int frames = static_cast<int>(std::lround(s / kFrame));
  for (int i = 0; i < frames; ++i) w.tick(kFrame);
}

// Counts exact matches, so a test can follow one entry and ignore whatever else the components
// write.
int count_of(const Journal& j, const std::string& entry) {
  return static_cast<int>(std::count(j.begin(), j.end(), entry));
}

// Collects error messages for as long as it is in scope. The sink captures this, so the object
// must stay where it was built, and a copy's destructor would remove the same sink id.
struct ErrorWatch {
  std::vector<std::string> errors;
  int id;
  ErrorWatch() {
    kb_test::expect_logged_errors();
    id = eng::log::add_sink([this](eng::log::Level l, std::string_view m) {
      // The message arrives as a string_view, so its text is copied into a string that can still
      // be read after the log call has returned.
      if (l == eng::log::Level::error) errors.emplace_back(m);
    });
  }
  // Without this the log would keep a sink that points into a dead object.
  ~ErrorWatch() { eng::log::remove_sink(id); }
};

// Notes in the journal how far its routines got. It holds a bare pointer, so the tests declare the
// Journal before the World: locals are destroyed in reverse order, and the journal outlives the
// component.
class Sequencer : public eng::Component {
  KB_COMPONENT(Sequencer)
 public:
  explicit Sequencer(Journal& j) : journal(&j) {}
  Journal* journal;
  // Each entry follows a wait, so the journal shows which one has resumed. Awaiting nested() holds
  // this routine until the nested one ends, so "after nested" cannot come before "nested end".
  eng::Routine steps() {
    journal->push_back("begin");
    co_await eng::wait_seconds(1);
    journal->push_back("one second");
    co_await eng::next_frame();
    journal->push_back("next frame");
    co_await nested();
    journal->push_back("after nested");
  }
  eng::Routine nested() {
    journal->push_back("nested begin");
    co_await eng::wait_seconds(0.5);
    journal->push_back("nested end");
  }
  // With no co_await in the body, co_return is what makes this a coroutine and gives the caller a
  // Routine.
  eng::Routine never_waits() {
    journal->push_back("done at once");
    co_return;
  }
  // An object is freed at the end of the frame, so game_object() still works on the line after
  // destroy(). Stopping the routine must not free its coroutine frame while it is running: the
  // code up to the next co_await still runs, and nothing after it.
  eng::Routine destroys_own_object() {
    co_await eng::next_frame();
    world().destroy(game_object());
    game_object().set_active(false);  // stops this very routine while it runs
    journal->push_back("still ran to the suspension point");
    co_await eng::next_frame();
    journal->push_back("must not run");
  }
};
}  // namespace

// The delay counts scaled time: 54 frames bring it to 0.9 s, 300 paused frames add nothing, and 12
// more bring it to 1.1 s, past the one second asked for.
TEST(Invoke, RunsAfterScaledDelayAndPausesWithTimeScale) {
  Journal j;
  World world;
  Recorder& r = world.create("o").add<Recorder>(j, "r");
  // The first tick gets the start-up callbacks over with, so that after clear() the journal holds
  // only what invoke causes.
  world.tick(kFrame);
  j.clear();
  r.invoke("ping", 1.0f);
  EXPECT_TRUE(r.is_invoking("ping"));
  run_seconds(world, 0.9);
  EXPECT_TRUE(j.empty());
  world.time().time_scale = 0;
  run_seconds(world, 5);
  EXPECT_TRUE(j.empty());
  world.time().time_scale = 1;
  run_seconds(world, 0.2);
  EXPECT_EQ(j, (Journal{"r:ping"}));
  EXPECT_FALSE(r.is_invoking());
}

TEST(Invoke, RepeatsCancelsAndIsDroppedWithItsComponent) {
  Journal j;
  World world;
  GameObject& o = world.create("o");
  Recorder& r = o.add<Recorder>(j, "r");
  j.clear();
  r.invoke_repeating("ping", 0.5f, 0.5f);
  // Calls fall due at 0.5, 1.0, 1.5 and 2.0 s. The 121 frames reach about 2.017 s, so the fourth
  // does not hang on rounding.
  run_seconds(world, 2.01);
  EXPECT_EQ(count_of(j, "r:ping"), 4);
  r.cancel_invoke("ping");
  run_seconds(world, 1);
  EXPECT_EQ(count_of(j, "r:ping"), 4);

  r.invoke("ping", 1);
  o.set_active(false);  // deferred calls keep running on inactive objects
  run_seconds(world, 1.1);
  EXPECT_EQ(count_of(j, "r:ping"), 5);

  // This call is still pending when its object is destroyed, and has to go with it rather than
  // fire on a freed component.
  r.invoke("ping", 1);
  world.destroy(o);
  world.tick(kFrame);
  EXPECT_EQ(world.pending_invoke_count(), 0u);
}

TEST(Invoke, TypedFormRunsRepeatsAndCancelsByMemberFunction) {
  Journal j;
  World world;
  Recorder& r = world.create("o").add<Recorder>(j, "r");
  world.tick(kFrame);
  j.clear();
  r.invoke(&Recorder::ping, 0.5f);
  EXPECT_TRUE(r.is_invoking(&Recorder::ping));
  EXPECT_TRUE(r.is_invoking("ping"));  // the same call, under its registered name
  run_seconds(world, 0.6);
  EXPECT_EQ(j, Journal{"r:ping"});
  // The first ping is already in the journal. 61 frames add those due at 0.5 and 1.0 s, which
  // makes three.
  r.invoke_repeating(&Recorder::ping, 0.5f, 0.5f);
  run_seconds(world, 1.01);
  EXPECT_EQ(count_of(j, "r:ping"), 3);
  r.cancel_invoke(&Recorder::ping);
  EXPECT_FALSE(r.is_invoking(&Recorder::ping));
  run_seconds(world, 1);
  EXPECT_EQ(count_of(j, "r:ping"), 3);
}

namespace {
class Bell : public eng::Component {
  KB_COMPONENT(Bell)
 public:
  // Leaving polish() out of the table gives the test a method of the right class that is still no
  // operation.
  static void register_operations(eng::OperationTable& ops) { ops.add("ring", &Bell::ring); }
  void ring() { ++rings; }
  void polish() {}  // not an operation
  int rings = 0;
};
}  // namespace

// Both calls compile, so the mismatch has to be caught at run time. The errors are counted before
// any tick, which shows that invoke itself refuses. The 66 frames afterwards outlast the
// one-second delay.
TEST(Invoke, TypedFormOfAnotherTypesOrAnUnregisteredMethodIsAnErrorWhenAsked) {
  Journal j;
  World world;
  GameObject& o = world.create("belfry");
  Recorder& r = o.add<Recorder>(j, "r");
  Bell& bell = o.add<Bell>();
  ErrorWatch watch;
  r.invoke(&Bell::ring, 1);  // a Bell's operation asked of a Recorder
  bell.invoke(&Bell::polish, 1);
  ASSERT_EQ(watch.errors.size(), 2u);
  EXPECT_NE(watch.errors[0].find("Recorder"), std::string::npos) << watch.errors[0];
  EXPECT_NE(watch.errors[0].find("belfry"), std::string::npos) << watch.errors[0];
  EXPECT_NE(watch.errors[1].find("Bell"), std::string::npos) << watch.errors[1];
  EXPECT_EQ(world.pending_invoke_count(), 0u) << "nothing is scheduled";
  run_seconds(world, 1.1);
  EXPECT_EQ(bell.rings, 0);
}

// The errors are read after a tick, so the test accepts the report either when the call is asked
// for or when it falls due, but only once.
TEST(Invoke, UnknownOperationIsAnErrorNamingComponentAndOperation) {
  Journal j;
  World world;
  Recorder& r = world.create("panel").add<Recorder>(j, "r");
  ErrorWatch watch;
  r.invoke("no_such_thing", 0);
  world.tick(kFrame);
  ASSERT_EQ(watch.errors.size(), 1u);
  EXPECT_NE(watch.errors[0].find("no_such_thing"), std::string::npos);
  EXPECT_NE(watch.errors[0].find("Recorder"), std::string::npos);
  EXPECT_NE(watch.errors[0].find("panel"), std::string::npos);
}

// A refused call returns false, logs one error and never reaches the method, so the journal holds
// just the two accepted calls.
TEST(Operations, ArgumentKindsAreCheckedAndIntWidensToFloat) {
  Journal j;
  World world;
  Recorder& r = world.create("o").add<Recorder>(j, "r");
  j.clear();
  ErrorWatch watch;
  EXPECT_TRUE(eng::Operations::call(r, "count", 7));
  EXPECT_TRUE(eng::Operations::call(r, "weigh", 2));  // int given to a float operation
  EXPECT_FALSE(eng::Operations::call(r, "count", std::string("seven")));
  EXPECT_FALSE(eng::Operations::call(r, "ping", true));
  EXPECT_EQ(j, (Journal{"r:count 7", "r:weigh 20"}));
  EXPECT_EQ(watch.errors.size(), 2u);
}

TEST(Routines, WaitSecondsNextFrameAndNestedRoutines) {
  Journal j;
  World world;
  Sequencer& s = world.create("o").add<Sequencer>(j);
  s.start_routine(s.steps());
  EXPECT_EQ(j, (Journal{"begin"}));  // runs at once up to its first wait
  // 57 frames stop short of the one-second wait. The next six pass it and the next-frame wait,
  // leaving nested() in its own wait, and 33 more cover that half second.
  run_seconds(world, 0.95);
  EXPECT_EQ(j.size(), 1u);
  run_seconds(world, 0.1);
  EXPECT_EQ(j, (Journal{"begin", "one second", "next frame", "nested begin"}));
  run_seconds(world, 0.55);
  EXPECT_EQ(j.back(), "after nested");
  EXPECT_EQ(world.routine_count(), 0u);
}

namespace {
struct Framer : eng::Component {
  KB_COMPONENT(Framer)
  Journal* j = nullptr;
  // Writes the frame number on each turn. If a zero wait resumed within the same frame, a number
  // would appear twice; "0", "1", "2" means one turn per frame, the first of them before any tick.
  eng::Routine run() {
    for (int i = 0; i < 3; ++i) {
      j->push_back(std::to_string(world().time().frame_count));
      co_await eng::wait_seconds(0);
    }
  }
};
}  // namespace

TEST(Routines, NextFrameNeverResumesInTheFrameItWasAskedIn) {
  Journal j;
  World world;
  Framer& f = world.create("o").add<Framer>();
  // Must be set before start_routine, which runs as far as the first wait and so already writes
  // through the pointer.
  f.j = &j;
  f.start_routine(f.run());
  for (int i = 0; i < 5; ++i) world.tick(kFrame);
  EXPECT_EQ(j, (Journal{"0", "1", "2"}));
}

TEST(Routines, RoutineThatNeverWaitsRunsToItsEndWhenStarted) {
  Journal j;
  World world;
  Sequencer& s = world.create("o").add<Sequencer>(j);
  const eng::RoutineHandle h = s.start_routine(s.never_waits());
  EXPECT_EQ(j, (Journal{"done at once"}));
  EXPECT_FALSE(h) << "no handle to a routine that has ended";
  EXPECT_EQ(world.routine_count(), 0u);
  // The handle is empty here, so stopping with one has to be harmless.
  s.stop_routine(h);  // a finished routine's handle stops nothing
}

TEST(Routines, StoppedByHandleByDeactivationAndFromInside) {
  Journal j;
  World world;
  GameObject& o = world.create("o");
  Sequencer& s = o.add<Sequencer>(j);
  eng::RoutineHandle h = s.start_routine(s.steps());
  s.stop_routine(h);
  run_seconds(world, 3);
  EXPECT_EQ(j, (Journal{"begin"}));

  j.clear();
  // Deactivating ends the routine for good: with the object active again, 180 frames still add
  // nothing after "begin", so steps() was not merely paused.
  s.start_routine(s.steps());
  o.set_active(false);
  o.set_active(true);
  run_seconds(world, 3);
  EXPECT_EQ(j, (Journal{"begin"}));

  j.clear();
  // This case comes last because it destroys o: once the world has ticked, o and s refer to freed
  // objects.
  s.start_routine(s.destroys_own_object());
  run_seconds(world, 1);
  EXPECT_EQ(j, (Journal{"still ran to the suspension point"}));
  EXPECT_EQ(world.routine_count(), 0u);
}

TEST(Scenes, LoadTakesEffectAtTheEndOfTheFrameAndKeepsPersistentObjects) {
  Journal j;
  World world;
  // The builders run when their scene loads, not here, and capture j by reference, so j has to
  // outlive the loads.
  world.set_scene(0, [&](World& w) { w.create("splash").add<Recorder>(j, "splash"); });
  world.set_scene(1, [&](World& w) { w.create("loading").add<Recorder>(j, "loading").log_updates = true; });
  world.load_scene_now(0);
  GameObject& keeper = world.create("ads");
  keeper.set_persistent(true);
  Recorder& splash = *world.find("splash")->get<Recorder>();
  // The half-second delay outlasts the frames ticked before the load, so the call is still pending
  // when its scene goes.
  splash.invoke("ping", 0.5f);
  world.tick(kFrame);
  j.clear();

  EXPECT_TRUE(world.load_scene(1));
  EXPECT_EQ(world.active_scene_build_index(), 0);
  world.tick(kFrame);
  EXPECT_EQ(world.active_scene_build_index(), 1);
  // The old scene is torn down before the new one is built, and start waits for the next frame.
  // The splash reference dangles from here on.
  EXPECT_EQ(j, (Journal{"splash:disable", "splash:destroy", "loading:awake", "loading:enable"}));
  EXPECT_EQ(world.find("splash"), nullptr);
  EXPECT_NE(world.find("ads"), nullptr);
  EXPECT_EQ(world.pending_invoke_count(), 0u);  // the old scene's calls went with it
  j.clear();
  world.tick(kFrame);
  EXPECT_EQ(j.front(), "loading:start");

  ErrorWatch watch;
  EXPECT_FALSE(world.load_scene(42));
  EXPECT_EQ(watch.errors.size(), 1u);
}

TEST(Scenes, AsyncLoadReportsCompletion) {
  World world;
  world.set_scene(0, [](World&) {});
  world.set_scene(1, [](World& w) { w.create("next"); });
  world.load_scene_now(0);
  auto op = world.load_scene_async(1);
  EXPECT_FALSE(op->done);
  // One tick both finishes the load and sets done, so a caller polling op sees it once the new
  // scene is active.
  world.tick(kFrame);
  EXPECT_TRUE(op->done);
  EXPECT_EQ(world.active_scene_build_index(), 1);
}

namespace {
struct Waiter : eng::Component {
  KB_COMPONENT(Waiter)
  Journal* j = nullptr;
  bool go = false;
  eng::Routine unscaled() {
    co_await eng::wait_unscaled(1);
    j->push_back("unscaled");
  }
  eng::Routine until() {
    // The predicate holds this, so the component has to live as long as the routine is being
    // polled.
    co_await eng::wait_until([this] { return go; });
    j->push_back("until");
  }
};
}  // namespace

TEST(Routines, UnscaledWaitsRunThroughAPauseAndWaitUntilPolls) {
  Journal j;
  World world;
  Waiter& w = world.create("o").add<Waiter>();
  w.j = &j;
  w.start_routine(w.unscaled());
  w.start_routine(w.until());
  world.time().time_scale = 0;  // paused: scaled waits would never end
  // 66 frames pass the one unscaled second. until() is waiting all this time with go false, and a
  // single tick after go is set is enough to resume it.
  run_seconds(world, 1.1);
  EXPECT_EQ(j, (Journal{"unscaled"}));
  w.go = true;
  world.tick(kFrame);
  EXPECT_EQ(j, (Journal{"unscaled", "until"}));
}
