// The opponent's copy of a car follows the state the owner sends, pushed
// forward by the message's age.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/online/net_lag.h"
#include "protocol/wire.h"

namespace {

using eng::Vec3;
using game::Net_Lag;

// Two cars in one world: the owner's and the other instance's copy of it.
struct Cars {
  eng::World world;
  eng::Rigidbody* owner = nullptr;
  eng::Rigidbody* copy_body = nullptr;
  Net_Lag* owner_lag = nullptr;
  Net_Lag* copy = nullptr;
  Cars() {
    std::tie(owner, owner_lag) = car("owner", {0, 0, 0});
    std::tie(copy_body, copy) = car("copy", {50, 0, 0});
    world.tick(0.02);
  }
  std::pair<eng::Rigidbody*, Net_Lag*> car(const std::string& name, Vec3 at) {
    auto& o = world.create(name);
    o.transform().set_position(at);
    o.add<eng::BoxCollider>();
    auto& body = o.add<eng::Rigidbody>();
    body.use_gravity = false;
    return {&body, &o.add<Net_Lag>()};
  }
  protocol::Bytes record(Vec3 p, eng::Quat q, Vec3 v) {
    owner->teleport(p, q);
    owner->set_velocity(v);
    return owner_lag->state_record();
  }
};

void expect_near(Vec3 got, Vec3 want, float tolerance = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

struct LagCase {
  const char* name;
  Vec3 velocity;
  double sent, now;  // service clock, seconds
  Vec3 expected;     // from a state at (10, 1, -4)
};

class Push : public ::testing::TestWithParam<LagCase> {};

TEST_P(Push, TheCopyStandsWhereTheStateSaysMovedOnByTheMessagesAge) {
  const LagCase c = GetParam();
  const eng::Quat turned = eng::Quat::from_euler({0, 90, 0});
  Cars cars;
  ASSERT_EQ(cars.copy->read_state(cars.record({10, 1, -4}, turned, c.velocity), c.sent, c.now), std::nullopt);
  expect_near(cars.copy_body->position(), c.expected);
  expect_near(cars.copy_body->velocity(), c.velocity);
  EXPECT_NEAR(std::abs(cars.copy_body->rotation().y), std::abs(turned.y), 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(States, Push,
                         ::testing::Values(LagCase{"at_rest_after_a_long_lag", {0, 0, 0}, 100.0, 100.75, {10, 1, -4}},
                                           LagCase{"at_rest_from_a_clock_ahead", {0, 0, 0}, 101.0, 100.0, {10, 1, -4}},
                                           LagCase{"moving_100ms_old", {30, 0, 0}, 100.0, 100.1, {13, 1, -4}},
                                           LagCase{
                                               "moving_stamped_in_the_future", {0, 0, 20}, 100.25, 100.0, {10, 1, 1}},
                                           LagCase{"moving_no_lag", {5, 0, 5}, 100.0, 100.0, {10, 1, -4}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NetLag, AValueOfTheWrongTypeFailsTheMessageAndKeepsWhatWasSetBeforeIt) {
  Cars cars;
  protocol::Writer w;
  w.u8(Net_Lag::kVectorTag);
  for (float f : {7.f, 2.f, 3.f}) w.f32(f);
  w.u8(Net_Lag::kVectorTag);  // a vector where the rotation belongs
  for (float f : {0.f, 0.f, 0.f}) w.f32(f);
  const protocol::Bytes bad = w.take();
  const auto error = cars.copy->read_state(bad, 0, 0);
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("rotation"), std::string::npos) << *error;
  expect_near(cars.copy_body->position(), {7, 2, 3});
}

TEST(NetLag, AShortRecordIsRefused) {
  Cars cars;
  protocol::Bytes cut = cars.record({1, 2, 3}, {}, {4, 5, 6});
  cut.resize(cut.size() - 2);
  EXPECT_TRUE(cars.copy->read_state(cut, 0, 0).has_value());
}

TEST(NetLag, TheOwnerSendsAtItsRateOnceNumbered) {
  Cars cars;
  Net_Lag& lag = *cars.owner_lag;
  lag.is_mine = true;
  EXPECT_FALSE(lag.send_due(1)) << "no object number yet";
  lag.object_id = 4;
  int sent = 0;
  for (int i = 0; i < 50; ++i) sent += lag.send_due(0.02f) ? 1 : 0;
  EXPECT_NEAR(sent, Net_Lag::kSendRate, 1);
}

}  // namespace
