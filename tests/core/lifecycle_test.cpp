/*
 * Pins down when the engine calls a component's callbacks and when objects come and go, by
 * recording the calls as strings and comparing whole lists. Recorder components append lines such
 * as "a:awake" to the fixture's journal, and take() hands over the lines gathered so far and
 * empties it, so a check covers just the steps since the last one. The scene-building tests use
 * Gauge instead, whose lines also carry its own limit and a peer's, which shows whether the fields
 * were set before the callback ran. World::tick drives the frames, and destroyed objects go when a
 * frame ends.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "recorder.h"
#include "tests/support/expected_errors.h"

using eng::GameObject;
using eng::Ref;
using eng::World;
using test::Journal;
using test::Recorder;

namespace {
// Shorter than the 0.02 s fixed step, so a single frame may hold no fixed step at all; 60 frames
// hold 50.
constexpr double kFrame = 1.0 / 60.0;

struct Lifecycle : ::testing::Test {
  Journal journal;  // outlives the world, whose teardown still reports
  World world;
  Recorder& add(GameObject& o, const std::string& label) { return o.add<Recorder>(journal, label); }
  Journal take() {
    Journal j = std::move(journal);
    // A moved-from container may hold anything, so it is cleared to make sure the next check
    // starts from nothing.
    journal.clear();
    return j;
  }
};
}  // namespace

TEST_F(Lifecycle, CallbacksComeInOrderAcrossAFullLife) {
  GameObject& o = world.create("car");
  Recorder& r = add(o, "a");
  r.log_updates = true;
  EXPECT_EQ(take(), (Journal{"a:awake", "a:enable"}));

  world.tick(0.02);  // exactly one fixed step
  EXPECT_EQ(take(), (Journal{"a:start", "a:fixed", "a:update", "a:late"}));

  o.set_active(false);
  o.set_active(true);
  EXPECT_EQ(take(), (Journal{"a:disable", "a:enable"}));  // awake and start happen once

  world.destroy(o);
  EXPECT_TRUE(Ref<GameObject>(o));  // still readable until the frame ends
  Ref<GameObject> ref(o);
  // No time passes, so no fixed step is due, but the end of the frame still carries out the
  // destroy. log_updates is still on, yet no update is listed: an object being destroyed gets no
  // more of them.
  world.tick(0.0);
  EXPECT_EQ(take(), (Journal{"a:disable", "a:destroy"}));
  EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, ActivationCascadesThroughChildrenInOrder) {
  GameObject& parent = world.create("p");
  GameObject& first = world.create("first", &parent);
  GameObject& second = world.create("second", &parent);
  GameObject& grandchild = world.create("grand", &first);
  parent.set_active(false);
  add(parent, "p");
  add(first, "first");
  add(grandchild, "grand");
  add(second, "second");
  EXPECT_TRUE(take().empty());  // nothing wakes under an inactive parent

  parent.set_active(true);
  EXPECT_EQ(take(), (Journal{"p:awake", "p:enable", "first:awake", "first:enable", "grand:awake", "grand:enable",
                             "second:awake", "second:enable"}));
  first.set_active(false);
  parent.set_active(false);
  // The first call silences first and grand at once. When the parent follows, that branch is
  // already off, so only p and second report: a callback comes when the effective state changes,
  // not whenever a flag above does.
  EXPECT_EQ(take(), (Journal{"first:disable", "grand:disable", "p:disable", "second:disable"}));
  parent.set_active(true);  // first stays inactive by its own flag
  EXPECT_EQ(take(), (Journal{"p:enable", "second:enable"}));
  EXPECT_FALSE(grandchild.active_in_hierarchy());
}

TEST_F(Lifecycle, StartComesBeforeTheFirstUpdateEvenWhenEnabledLater) {
  GameObject& o = world.create("o");
  Recorder& r = add(o, "r");
  r.log_updates = true;
  r.set_enabled(false);
  take();
  world.tick(kFrame);
  EXPECT_TRUE(take().empty());
  r.set_enabled(true);
  world.tick(kFrame);
  Journal j = take();
  // Only the front and the back are checked, since whether "r:fixed" appears between them depends
  // on the time gathered over both frames.
  ASSERT_GE(j.size(), 2u);
  EXPECT_EQ(j[0], "r:enable");
  EXPECT_EQ(j[1], "r:start");
  EXPECT_EQ(j.back(), "r:late");
}

TEST_F(Lifecycle, ComponentDestroyedAloneLeavesItsObject) {
  GameObject& o = world.create("o");
  Recorder& a = add(o, "a");
  add(o, "b");
  Ref<Recorder> ra(a);
  world.destroy(a);
  world.tick(kFrame);
  EXPECT_FALSE(ra);
  EXPECT_EQ(o.get_all<Recorder>().size(), 1u);
  EXPECT_EQ(world.components().size(), 1u);
}

TEST_F(Lifecycle, DestroyingAParentDestroysItsChildren) {
  GameObject& p = world.create("p");
  GameObject& c = world.create("c", &p);
  add(c, "c");
  Ref<GameObject> child(c);
  world.destroy(p);
  // The mark reaches the child at once, while its memory stays valid until the tick; after that
  // only the Ref may be asked.
  EXPECT_TRUE(c.is_destroying());
  world.tick(kFrame);
  EXPECT_FALSE(child);
  EXPECT_TRUE(world.roots().empty());
}

TEST_F(Lifecycle, RefToAReusedSlotStaysEmpty) {
  Ref<GameObject> old(world.create("old"));
  world.destroy(*old);
  world.tick(kFrame);
  GameObject& fresh = world.create("fresh");  // takes the freed slot
  // Both ids have the same index, yet the old Ref reads as empty, so the index alone does not
  // decide what a Ref points to.
  EXPECT_EQ(old.id().index, Ref<GameObject>(fresh).id().index);
  EXPECT_FALSE(old);
  EXPECT_EQ(Ref<GameObject>(fresh)->name(), "fresh");
}

namespace {
struct Counter : eng::Component {
  KB_COMPONENT(Counter)
  int steps = 0;
  void fixed_update() override { ++steps; }
};
}  // namespace

TEST_F(Lifecycle, FixedStepsFollowScaledTimeAndAreCapped) {
  GameObject& o = world.create("o");
  Counter& c = o.add<Counter>();
  for (int i = 0; i < 60; ++i) world.tick(kFrame);
  // 60 frames of 1/60 s make 1 s, and 1 / 0.02 = 50 steps. At time scale 0 no time gathers, so the
  // count stands still.
  EXPECT_EQ(c.steps, 50);
  world.time().time_scale = 0;
  for (int i = 0; i < 60; ++i) world.tick(kFrame);
  EXPECT_EQ(c.steps, 50);
  world.time().time_scale = 1;
  // 5 s would call for 250 steps.
  world.tick(5.0);  // a long stall runs at most max_fixed_steps
  EXPECT_EQ(c.steps, 50 + world.time().max_fixed_steps);
}

TEST_F(Lifecycle, FindsObjectsByPathTagAndType) {
  GameObject& canvas = world.create("Canvas");
  GameObject& panel = world.create("menu_panel", &canvas);
  GameObject& btn = world.create("garage_btn", &panel);
  btn.set_tag("Player");
  add(btn, "b");
  EXPECT_EQ(world.find("Canvas/menu_panel/garage_btn"), &btn);
  EXPECT_EQ(world.find("Canvas/menu_panel/nope"), nullptr);
  EXPECT_EQ(world.find("Canvas"), &canvas);
  EXPECT_EQ(btn.path(), "Canvas/menu_panel/garage_btn");
  EXPECT_EQ(world.find_with_tag("Player"), &btn);
  panel.set_active(false);
  EXPECT_EQ(world.find("Canvas/menu_panel/garage_btn"), &btn);  // paths see inactive objects
  EXPECT_EQ(world.find_with_tag("Player"), nullptr);            // tags only see active ones
  EXPECT_TRUE(world.find_all<Recorder>().empty());
  EXPECT_EQ(world.find_all<Recorder>(true).size(), 1u);
}

TEST_F(Lifecycle, TemplatesInstantiateAtAPoseUnderAParent) {
  world.add_template("cone", [](World& w) -> GameObject& {
    GameObject& root = w.create("cone");
    w.create("tip", &root).transform().set_local_position({0, 1, 0});
    return root;
  });
  GameObject& parent = world.create("track");
  parent.transform().set_position({10, 0, 0});
  // The pose is in world space: under a parent at x = 10 the cone still ends at x = 12, not 22.
  // The turn about y leaves the tip's height at 1.
  GameObject* cone = world.instantiate("cone", {12, 0, 3}, eng::Quat::from_euler({0, 90, 0}), &parent);
  ASSERT_NE(cone, nullptr);
  EXPECT_EQ(cone->parent(), &parent);
  EXPECT_NEAR(cone->transform().position().x, 12, 1e-5);
  EXPECT_NEAR(cone->transform().position().z, 3, 1e-5);
  EXPECT_NEAR(cone->find("tip")->transform().position().y, 1, 1e-5);
  kb_test::expect_logged_errors();  // an unknown template is reported
  EXPECT_EQ(world.instantiate("missing", {}, {}), nullptr);
}

namespace {
// Notes what it sees of its own configuration and of a peer's in every callback,
// so a callback that ran before the builder set the fields shows as "limit 0".
struct Gauge : eng::Component {
  KB_COMPONENT(Gauge)
 public:
  // Static because gauge() adds the component without arguments. note() writes through it
  // unchecked, so a Gauge may wake only while a BuiltScenes fixture is alive.
  static inline Journal* journal = nullptr;
  int limit = 0;
  std::string peer;  // path of another object with a Gauge

 protected:
  void awake() override { note("awake"); }
  void on_enable() override { note("enable"); }
  void start() override { note("start"); }

 private:
  void note(const std::string& what) {
    // The peer is looked up anew for each note, so the line shows the peer's limit at that moment.
    // A path that finds nothing, or an object without a Gauge, gives "no peer".
    GameObject* other = peer.empty() ? nullptr : world().find(peer);
    Gauge* g = other ? other->get<Gauge>() : nullptr;
    std::string seen = g ? " peer " + std::to_string(g->limit) : " no peer";
    journal->push_back(game_object().name() + ":" + what + " limit " + std::to_string(limit) + seen);
  }
};

struct BuiltScenes : ::testing::Test {
  Journal journal;
  World world;
  BuiltScenes() { Gauge::journal = &journal; }
  // This body runs before the members are destroyed, so the world ends with the pointer already
  // null. That works because Gauge notes nothing when disabled or destroyed; such a callback would
  // need the journal kept until later.
  ~BuiltScenes() override { Gauge::journal = nullptr; }
  // The way scene builders write it: add, then set the fields.
  static void gauge(GameObject& o, int limit, std::string peer) {
    Gauge& g = o.add<Gauge>();
    g.limit = limit;
    g.peer = std::move(peer);
  }
};
}  // namespace

TEST_F(BuiltScenes, EveryObjectIsConfiguredThenWokenThenEnabledThenStarted) {
  world.set_scene(4, [](World& w) {
    GameObject& a = w.create("a");
    gauge(a, 1, "b");  // b does not exist yet when a is added
    GameObject& b = w.create("b");
    gauge(b, 2, "a");
    GameObject& child = w.create("child", &b);
    gauge(child, 3, "a");
  });
  world.load_scene_now(4);
  // The whole scene wakes before anything is enabled, unlike the awake and enable pairs of an
  // object activated outside a build. a reads "peer 2" although b was created after it, so no
  // awake ran until the builder had returned.
  EXPECT_EQ(journal, (Journal{"a:awake limit 1 peer 2", "b:awake limit 2 peer 1", "child:awake limit 3 peer 1",
                              "a:enable limit 1 peer 2", "b:enable limit 2 peer 1", "child:enable limit 3 peer 1"}));
  journal.clear();
  world.tick(kFrame);
  EXPECT_EQ(journal, (Journal{"a:start limit 1 peer 2", "b:start limit 2 peer 1", "child:start limit 3 peer 1"}));
}

TEST_F(BuiltScenes, ASceneLoadedDuringAFrameIsBuiltTheSameWay) {
  world.set_scene(5, [](World& w) {
    gauge(w.create("a"), 7, "b");
    gauge(w.create("b"), 8, "");
  });
  // Only asks for the load; the tick carries it out. The list holds no start lines, so the new
  // components are not started within that same frame.
  world.load_scene(5);
  world.tick(kFrame);
  EXPECT_EQ(journal, (Journal{"a:awake limit 7 peer 8", "b:awake limit 8 no peer", "a:enable limit 7 peer 8",
                              "b:enable limit 8 no peer"}));
}

namespace {
struct Spawner : eng::Component {
  KB_COMPONENT(Spawner)
 protected:
  void awake() override { BuiltScenes::gauge(world().create("spawned"), 9, "a"); }
};
}  // namespace

TEST_F(BuiltScenes, ComponentsAddedWhileWakingAreConfiguredFirstToo) {
  world.build([&] {
    GameObject& a = world.create("a");
    a.add<Spawner>();
    gauge(a, 4, "");
  });
  // a is woken and enabled first, and what its Spawner made follows as a second round. "limit 9"
  // shows that the spawned Gauge did not wake inside add(), before gauge() had set its fields.
  EXPECT_EQ(journal, (Journal{"a:awake limit 4 no peer", "a:enable limit 4 no peer", "spawned:awake limit 9 peer 4",
                              "spawned:enable limit 9 peer 4"}));
}

TEST_F(BuiltScenes, ObjectsSwitchedOffInTheBuildStaySilentUntilSwitchedOn) {
  world.build([&] {
    GameObject& panel = world.create("panel");
    gauge(panel, 5, "");
    // The panel was active when the Gauge was added, but waking waits for the end of the build,
    // and by then the panel is off.
    panel.set_active(false);  // a closed panel, as a menu builds its screens
  });
  EXPECT_TRUE(journal.empty());
  world.find("panel")->set_active(true);
  EXPECT_EQ(journal, (Journal{"panel:awake limit 5 no peer", "panel:enable limit 5 no peer"}));
}

namespace {
struct Pose : eng::Component {
  KB_COMPONENT(Pose)
 public:
  // Starts at -1, so a marker that was not woken reads -1 and one woken at the origin reads 0;
  // only the pose set before awake() gives 12.
  float x_at_awake = -1;

 protected:
  void awake() override { x_at_awake = transform().position().x; }
};
}  // namespace

TEST_F(BuiltScenes, TemplatesWakeConfiguredAtTheirFinalPose) {
  world.add_template("cone", [](World& w) -> GameObject& {
    GameObject& root = w.create("cone");
    gauge(root, 6, "cone/tip");
    gauge(w.create("tip", &root), 2, "");
    return root;
  });
  world.add_template("marker", [](World& w) -> GameObject& {
    GameObject& m = w.create("marker");
    m.add<Pose>();
    return m;
  });
  world.instantiate("cone");
  EXPECT_EQ(journal, (Journal{"cone:awake limit 6 peer 2", "tip:awake limit 2 no peer", "cone:enable limit 6 peer 2",
                              "tip:enable limit 2 no peer"}));
  GameObject* marker = world.instantiate("marker", {12, 0, 0}, {});
  EXPECT_FLOAT_EQ(marker->get<Pose>()->x_at_awake, 12);
}

TEST_F(BuiltScenes, OutsideABuildAConfigureFunctionRunsBeforeAwake) {
  GameObject& o = world.create("o");
  o.add<Gauge>([](Gauge& g) { g.limit = 11; });
  EXPECT_EQ(journal, (Journal{"o:awake limit 11 no peer", "o:enable limit 11 no peer"}));
  journal.clear();
  gauge(world.create("late"), 12, "");  // without one, awake() comes before the fields are set
  EXPECT_EQ(journal, (Journal{"late:awake limit 0 no peer", "late:enable limit 0 no peer"}));
}

TEST(WorldTeardown, EveryObjectIsDisabledAndDestroyedWhenTheWorldEnds) {
  Journal journal;
  {
    World world;
    GameObject& car = world.create("car");
    // The wheel gets its Recorder before the car does, so the order checked below comes from the
    // hierarchy and not from the order of adding.
    world.create("wheel", &car).add<Recorder>(journal, "wheel");
    car.add<Recorder>(journal, "car");
    journal.clear();
  }
  // Disabled top-down, destroyed bottom-up: a parent outlives its children.
  EXPECT_EQ(journal, (Journal{"car:disable", "wheel:disable", "wheel:destroy", "car:destroy"}));
}

// A component enabled by one fixed step (a trigger that opens a barrier) starts
// before the next step, in whichever frame that step falls: the steps a level
// runs are the same at every frame rate.
TEST_F(Lifecycle, ComponentEnabledByAStepStartsBeforeTheNextStepOfTheFrame) {
  GameObject& barrier = world.create("barrier");
  Recorder& opened = add(barrier, "barrier");
  opened.log_updates = true;
  barrier.set_active(false);
  int steps = 0;
  world.add_hook(eng::Hook::fixed_step, [&] {
    // This hook runs after the components' fixed updates of a step. Step 1 therefore passes
    // without the barrier and switches it on, and step 2 starts it and then updates it, which
    // leaves a single "barrier:fixed" for the two steps.
    if (++steps == 1) barrier.set_active(true);
  });
  take();
  world.tick(0.04);  // two fixed steps in one frame
  EXPECT_EQ(take(), (Journal{"barrier:enable", "barrier:start", "barrier:fixed", "barrier:update", "barrier:late"}));
}

TEST_F(Lifecycle, StepBeginHooksRunBeforeEveryComponentsFixedUpdate) {
  Recorder& r = add(world.create("car"), "car");
  r.log_updates = true;
  world.add_hook(eng::Hook::fixed_step_begin, [&] { journal.push_back("begin"); });
  world.add_hook(eng::Hook::fixed_step, [&] { journal.push_back("end"); });
  take();
  // 0.04 s holds two steps, so begin, fixed and end come twice, while start, update and late come
  // once for the frame.
  world.tick(0.04);
  EXPECT_EQ(take(),
            (Journal{"car:start", "begin", "car:fixed", "end", "begin", "car:fixed", "end", "car:update", "car:late"}));
}

TEST_F(Lifecycle, SceneBuildingHooksSeeTheNewIndexBeforeItsObjects) {
  std::vector<std::string> seen;
  world.set_scene(3, [&](World& w) { add(w.create("level"), "level"); });
  world.add_hook(eng::Hook::scene_building, [&] {
    // Would note "3 built" if the hook ran after the builder, or another number if the index
    // changed later.
    seen.push_back(std::to_string(world.active_scene_build_index()) + (world.find("level") ? " built" : " empty"));
  });
  world.load_scene_now(3);
  EXPECT_EQ(seen, (std::vector<std::string>{"3 empty"}));
}
