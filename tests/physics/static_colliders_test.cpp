// Scenery moved by game code: physics carries only the static colliders whose
// transforms changed, and must still see every one of them, however it moved.
#include <gtest/gtest.h>

#include <functional>

#include "tests/physics/physics_fixture.h"

namespace test {
namespace {

// One way of bringing the wall from x = 0 to x = 5. All three objects are passed each time, and a
// move uses those it needs.
struct Move {
  const char* name;
  // Moves the 1 m box `wall` (standing at x = 0, under `holder`) to x = 5.
  std::function<void(eng::GameObject& wall, eng::GameObject& holder, eng::GameObject& elsewhere)> move;
};

class StaticColliders : public PhysicsTest, public ::testing::WithParamInterface<Move> {
 protected:
  // The x of the first solid thing a ray straight down at x finds, or -1.
  float hit_under(float x) {
    eng::RaycastHit hit;
    // The ray starts at y = 10 and reaches down to -10. A standing wall gives the height of its
    // top, 1, and an empty spot gives -1, so callers only need to check the sign for a miss.
    if (!eng::Physics::raycast({x, 10, 0}, {0, -1, 0}, 20, &hit)) return -1;
    return hit.object ? hit.point.y : -1;
  }
};

TEST_P(StaticColliders, AColliderMovedByGameCodeIsWhereThePhysicsLooks) {
  eng::GameObject& holder = world.create("holder");
  eng::GameObject& elsewhere = world.create("elsewhere");
  // Already at x = 5, so a wall that keeps its local pose under this parent ends up at the target.
  elsewhere.transform().set_position({5, 0, 0});
  eng::GameObject& wall = box("wall", {0, 0.5f, 0}, {1, 1, 1}, 0, &holder);
  // Fifty more static boxes, from x = -100 to -2, stand at z = 20, out of the way of the rays. The
  // moved wall has to be picked out among many that did not change.
  for (int i = 0; i < 50; ++i) box("scenery", {static_cast<float>(i) * 2 - 100, 0.5f, 20}, {1, 1, 1}, 0);
  // The physics must first have seen the wall in its old place; otherwise the move would be tested
  // as a first placement and not as a change.
  run(0.1f);
  ASSERT_NEAR(hit_under(0), 1, 1e-3f);
  // Shows that x = 5 was empty before, so the later hit there can only be the wall.
  ASSERT_LT(hit_under(5), 0);
  GetParam().move(wall, holder, elsewhere);
  run(0.04f);
  EXPECT_NEAR(hit_under(5), 1, 1e-3f) << GetParam().name;
  // A collider that was copied to the new place but left behind in the old one would fail here.
  EXPECT_LT(hit_under(0), 0) << GetParam().name << ": nothing left where it stood";
}

INSTANTIATE_TEST_SUITE_P(Moves, StaticColliders,
                         ::testing::Values(Move{"set_position",
                                                [](auto& w, auto&, auto&) {
                                                  w.transform().set_position({5, 0.5f, 0});
                                                }},
                                           Move{"set_local_position",
                                                [](auto& w, auto&, auto&) {
                                                  w.transform().set_local_position({5, 0.5f, 0});
                                                }},
                                           Move{"translate",
                                                [](auto& w, auto&, auto&) {
                                                  w.transform().translate({5, 0, 0});
                                                }},
                                           Move{"parent_moved",
                                                [](auto&, auto& h, auto&) {
                                                  // Only the parent is touched; the wall's own local
                                                  // pose stays the same, yet its place in the world
                                                  // changes.
                                                  h.transform().set_position({5, 0, 0});
                                                }},
                                           Move{"parent_turned",
                                                [](auto& w, auto& h, auto&) {
                                                  w.transform().set_local_position({0, 0.5f, 5});
                                                  eng::World& world = w.world();
                                                  world.tick(0.02);  // seen once where it was put
                                                  // A quarter turn about y carries the wall's local
                                                  // offset of 5 along z onto x, so it arrives at (5,
                                                  // 0.5, 0) while the parent's position never changes.
                                                  h.transform().set_euler_angles({0, 90, 0});
                                                }},
                                           Move{"new_parent_keeping_the_local_pose",
                                                [](auto& w, auto&, auto& e) {
                                                  // The local pose (0, 0.5, 0) is kept and now counts
                                                  // from x = 5, which moves the wall although no
                                                  // position is set.
                                                  w.set_parent(&e, /*keep_world_pose=*/false);
                                                }}),
                         [](const ::testing::TestParamInfo<Move>& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ABodyAsleepOnScenerySlidAwayFallsOnce) {
  eng::GameObject& shelf = box("shelf", {0, 2, 0}, {2, 0.2f, 2}, 0);
  // The 0.5 m crate drops 0.25 m onto the shelf and settles with its centre near 2.35, hence the
  // check for more than 2.
  eng::GameObject& crate = box("crate", {0, 2.6f, 0}, {0.5f, 0.5f, 0.5f}, 1);
  ground();
  run(3);
  const float resting = crate.transform().position().y;
  EXPECT_GT(resting, 2);
  shelf.transform().set_position({10, 2, 0});
  run(2);
  // On the ground its centre would be near 0.25, so anything under 0.5 means it fell all the way.
  EXPECT_LT(crate.transform().position().y, 0.5f) << "it fell to the ground";
}

}  // namespace
}  // namespace test

namespace test {
namespace {

class Spinner : public eng::Component {
  KB_COMPONENT(Spinner)

 protected:
  // An update override is not a contact callback, so this component must not be counted as a
  // receiver.
  void update() override {}
};

// A contact logger by inheritance only: it has the callbacks of its base.
class QuietLog : public ContactLog {
  KB_COMPONENT(QuietLog)
};

class TriggerOnly : public eng::Component {
  KB_COMPONENT(TriggerOnly)

 protected:
  // A single override is enough to make a component a receiver, even for exits alone.
  void on_trigger_exit(const eng::Contact&) override {}
};

TEST_F(PhysicsTest, ContactsGoOnlyToComponentsWithACallback) {
  eng::GameObject& o = world.create("o");
  // All six components go onto the same object, so filling this table also gives it the collider
  // and body that the second half needs. The references stay usable because the object keeps its
  // components.
  const struct {
    const eng::Component& component;
    bool receives;
  } cases[] = {{o.add<ContactLog>(), true}, {o.add<QuietLog>(), true},          {o.add<TriggerOnly>(), true},
               {o.add<Spinner>(), false},   {o.add<eng::BoxCollider>(), false}, {o.add<eng::Rigidbody>(), false}};
  for (const auto& c : cases) EXPECT_EQ(c.component.has_contact_callbacks(), c.receives) << c.component.type_name();
  // And a logger among components without callbacks still hears its contacts.
  ground();
  // The object stands at the origin with its box reaching into the ground plane, so the contact
  // comes without a fall.
  run(1);
  EXPECT_GE(o.get<ContactLog>()->count("collision_enter"), 1);
  // The inherited logger must receive the call too, not merely be listed as able to.
  EXPECT_GE(o.get<QuietLog>()->count("collision_enter"), 1);
}

}  // namespace
}  // namespace test
