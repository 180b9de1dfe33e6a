// The opponent's copy of a car follows the state the owner sends, pushed
// forward by the message's age; what is drawn of it eases after each jump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/online/eased_model.h"
#include "game/online/net_lag.h"
#include "protocol/wire.h"

namespace {

using eng::Vec3;
using game::Net_Lag;

// Two cars in one world: the owner's and the other instance's copy of it.
struct Cars {
  // Owns both cars; the pointers below lead into it and are good for as long as this struct lives.
  eng::World world;
  eng::Rigidbody* owner = nullptr;
  eng::Rigidbody* copy_body = nullptr;
  Net_Lag* owner_lag = nullptr;
  Net_Lag* copy = nullptr;
  Cars() {
    std::tie(owner, owner_lag) = car("owner", {0, 0, 0});
    // 50 m apart, so the two colliders do not touch. This is also the place the copy keeps when a
    // state is refused before its position is applied.
    std::tie(copy_body, copy) = car("copy", {50, 0, 0});
    world.tick(0.02);
  }
  std::pair<eng::Rigidbody*, Net_Lag*> car(const std::string& name, Vec3 at) {
    auto& o = world.create(name);
    o.transform().set_position(at);
    o.add<eng::BoxCollider>();
    auto& body = o.add<eng::Rigidbody>();
    // Without gravity a body moves by the velocity it is given and nothing else, so positions can
    // be compared exactly.
    body.use_gravity = false;
    return {&body, &o.add<Net_Lag>()};
  }
  // Lets the owner's own code write the record, so writer and reader are tested against each
  // other. The owner stays at `p` afterwards, in the way of a copy that is put there.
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
  // The state's position plus the velocity times the age, with the sign of the age dropped. 30 m/s
  // for 0.1 s turns x 10 into 13; stamped 0.25 s ahead, 20 m/s still moves z forward by 5, from -4
  // to 1.
  Vec3 expected;     // from a state at (10, 1, -4)
};

class Push : public ::testing::TestWithParam<LagCase> {};

TEST_P(Push, TheCopyStandsWhereTheStateSaysMovedOnByTheMessagesAge) {
  const LagCase c = GetParam();
  const eng::Quat turned = eng::Quat::from_euler({0, 90, 0});
  Cars cars;
  // An empty result means the state was accepted; otherwise it holds the reason.
  ASSERT_EQ(cars.copy->read_state(cars.record({10, 1, -4}, turned, c.velocity), c.sent, c.now), std::nullopt);
  expect_near(cars.copy_body->position(), c.expected);
  expect_near(cars.copy_body->velocity(), c.velocity);
  // Magnitudes, because a quaternion and its negative are the same rotation and either may come
  // back.
  EXPECT_NEAR(std::abs(cars.copy_body->rotation().y), std::abs(turned.y), 1e-5f);
}

// The rows at rest show that the age acts through the velocity: 0.75 s or a whole second of it
// moves a standing car nowhere.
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
  // A record is a position, a rotation and a velocity in this order, each led by a tag byte naming
  // its type. The tag is what gives the second value away.
  protocol::Writer w;
  w.u8(Net_Lag::kVectorTag);
  for (float f : {7.f, 2.f, 3.f}) w.f32(f);
  w.u8(Net_Lag::kVectorTag);  // a vector where the rotation belongs
  for (float f : {0.f, 0.f, 0.f}) w.f32(f);
  const protocol::Bytes bad = w.take();
  const auto error = cars.copy->read_state(bad, 0, 0);
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("rotation"), std::string::npos) << *error;
  // Values are applied as they are read, so the good position stands although the message as a
  // whole failed.
  expect_near(cars.copy_body->position(), {7, 2, 3});
}

TEST(NetLag, AShortRecordIsRefused) {
  Cars cars;
  protocol::Bytes cut = cars.record({1, 2, 3}, {}, {4, 5, 6});
  // Two bytes less leaves the last float of the velocity incomplete.
  cut.resize(cut.size() - 2);
  EXPECT_TRUE(cars.copy->read_state(cut, 0, 0).has_value());
}

struct ImplausibleCase {
  const char* name;
  Vec3 position;
  eng::Quat rotation;
  Vec3 velocity;
  double sent, now;
  const char* error;  // a word of the reason
  bool moved;         // the position was applied before the bad value
};

class Implausible : public ::testing::TestWithParam<ImplausibleCase> {};

TEST_P(Implausible, AValueNoCarCanHaveIsRefused) {
  const ImplausibleCase& c = GetParam();
  Cars cars;
  // Written by hand and not through record(), so that values no real body should be given never
  // reach the owner's physics.
  protocol::Writer w;
  w.u8(Net_Lag::kVectorTag);
  for (float f : {c.position.x, c.position.y, c.position.z}) w.f32(f);
  w.u8(Net_Lag::kQuaternionTag);
  for (float f : {c.rotation.x, c.rotation.y, c.rotation.z, c.rotation.w}) w.f32(f);
  w.u8(Net_Lag::kVectorTag);
  for (float f : {c.velocity.x, c.velocity.y, c.velocity.z}) w.f32(f);
  const auto error = cars.copy->read_state(w.take(), c.sent, c.now);
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find(c.error), std::string::npos) << *error;
  // A refused position leaves the copy at its starting place. A bad rotation or velocity comes
  // after the position was applied, while a bad time is refused before anything is.
  expect_near(cars.copy_body->position(), c.moved ? c.position : Vec3{50, 0, 0});
  // This fails for an infinite speed and also for one that is not a number, since any comparison
  // with NaN is false.
  EXPECT_LT(cars.copy_body->velocity().length(), Net_Lag::kMaxSpeed);
}

constexpr float kInf = std::numeric_limits<float>::infinity();
// Not constexpr like the line above, because std::nanf is a run-time function before C++23.
const float kNaN = std::nanf("");

// Each row has one bad value, and `{}` stands for a rotation that passes, or the velocity rows
// would stop too early. The scaled rotation points the same way as no turn at all, but its length
// is 40 where a rotation needs 1.
INSTANTIATE_TEST_SUITE_P(
    States, Implausible,
    ::testing::Values(ImplausibleCase{"position_at_infinity", {kInf, 0, 0}, {}, {}, 0, 0, "position", false},
                      ImplausibleCase{"position_not_a_number", {0, kNaN, 0}, {}, {}, 0, 0, "position", false},
                      ImplausibleCase{"position_off_the_world", {0, -9000, 0}, {}, {}, 0, 0, "position", false},
                      ImplausibleCase{"rotation_scaled", {1, 2, 3}, {0, 0, 0, 40}, {}, 0, 0, "rotation", true},
                      ImplausibleCase{"rotation_zero", {1, 2, 3}, {0, 0, 0, 0}, {}, 0, 0, "rotation", true},
                      ImplausibleCase{"speed_of_a_jet", {1, 2, 3}, {}, {400, 0, 0}, 0, 0, "velocity", true},
                      ImplausibleCase{"velocity_infinite", {1, 2, 3}, {}, {0, 0, -kInf}, 0, 0, "velocity", true},
                      ImplausibleCase{"stamped_an_hour_ago", {1, 2, 3}, {}, {}, 0, 3600, "time", false},
                      ImplausibleCase{"stamped_far_ahead", {1, 2, 3}, {}, {}, 1e12, 0, "time", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NetLag, TheOwnerSendsAtItsRateOnceNumbered) {
  Cars cars;
  Net_Lag& lag = *cars.owner_lag;
  lag.is_mine = true;
  // A full second has passed and the car is its owner's, yet without an object number there is
  // nothing to address the state to.
  EXPECT_FALSE(lag.send_due(1)) << "no object number yet";
  lag.object_id = 4;
  int sent = 0;
  // 50 steps of 0.02 s make one second, so the count is the rate itself, give or take one for
  // where the first send falls.
  for (int i = 0; i < 50; ++i) sent += lag.send_due(0.02f) ? 1 : 0;
  EXPECT_NEAR(sent, Net_Lag::kSendRate, 1);
}

// ------------------------------------------------------------ eased model

// The copy with a visible body part and a part that holds a collider (which
// belongs to the physics and must never be drawn off the body).
struct EasedCopy : Cars {
  eng::GameObject* model = nullptr;
  eng::GameObject* bumper = nullptr;
  game::EasedModel* eased = nullptr;
  EasedCopy() {
    eng::GameObject& car = copy->game_object();
    model = &world.create("body", &car);
    // drawn_error() adds this same offset, so the two have to be changed together.
    model->transform().set_local_position({0, 0.4f, 0.1f});
    bumper = &world.create("bumper", &car);
    // A trigger reports contacts without pushing, so the bumper does not disturb the body it hangs
    // on.
    bumper->add<eng::BoxCollider>().is_trigger = true;
    eased = &car.add<game::EasedModel>();
    place({0, 0, 0});
  }
  // A state at rest at `at` facing `facing`, then a frame. The owner's car
  // is put out of the way once it has written the state.
  void place(Vec3 at, eng::Quat facing = {}) {
    // record() puts the owner on the very spot the copy is about to take. Left there, the two
    // colliders would overlap and push each other away.
    const protocol::Bytes state = record(at, facing, {});
    owner->teleport({0, -100, 0}, {});
    // Sent and received at time 0, so no age is added and the body lands exactly on `at`.
    ASSERT_EQ(copy->read_state(state, 0, 0), std::nullopt);
    world.tick(kFrame);
  }
  static constexpr double kFrame = 1.0 / 60;
  // How far the drawn body stands from where the car's body puts it.
  float drawn_error() const {
    // The offset is not turned with the car, so this distance means something just for a car with
    // no rotation; the turn test compares angles instead.
    return eng::distance(model->transform().position(), copy_body->position() + Vec3{0, 0.4f, 0.1f});
  }
};

TEST(EasedModel, AJumpOfTheBodyIsSpreadOverAFewFramesAndEndsOnTheBody) {
  EasedCopy car;
  // Half a second for whatever is left of the first placement to ease away, so the jump below
  // starts from a model on its body.
  for (int i = 0; i < 30; ++i) car.world.tick(EasedCopy::kFrame);
  ASSERT_LT(car.drawn_error(), 1e-4f);
  car.place({1.5f, 0, 0});  // the next state puts the body 1.5 m on
  expect_near(car.copy_body->position(), {1.5f, 0, 0});
  // place() has already run one frame, so this first entry is the gap at the end of the frame of
  // the jump.
  std::vector<float> errors{car.drawn_error()};
  for (int i = 0; i < 40; ++i) {
    car.world.tick(EasedCopy::kFrame);
    errors.push_back(car.drawn_error());
  }
  EXPECT_GT(errors[0], 1.5f * 0.5f) << "the first frame after the jump keeps most of the gap";
  EXPECT_LT(errors[0], 1.5f) << "and already closes some of it";
  // The gap has to shrink from frame to frame without swinging back; the 1e-6 allows for rounding
  // once it is near zero.
  for (std::size_t i = 1; i < errors.size(); ++i) EXPECT_LT(errors[i], errors[i - 1] + 1e-6f) << "frame " << i;
  // Entry 18 is 18 frames after the first, 0.3 s at 60 frames a second.
  EXPECT_LT(errors[18], 0.05f) << "nearly gone within a third of a second";
  EXPECT_LT(errors.back(), 1e-3f);
  // The bumper has no offset of its own, so it must be exactly where the body is.
  expect_near(car.bumper->transform().position(), car.copy_body->position(), 1e-5f);
}

TEST(EasedModel, ATurnIsEasedLikeAMove) {
  EasedCopy car;
  const eng::Quat turned = eng::Quat::from_euler({0, 40, 0});
  car.place({0, 0, 0}, turned);
  const float first = eng::angle_between(car.model->transform().rotation(), turned);
  // In degrees: more than half of the 40 degree turn is still to come after the first frame.
  EXPECT_GT(first, 20.0f);
  for (int i = 0; i < 40; ++i) car.world.tick(EasedCopy::kFrame);
  EXPECT_LT(eng::angle_between(car.model->transform().rotation(), turned), 0.1f);
}

TEST(EasedModel, AMovingCarIsDrawnInEvenStepsThoughThePhysicsStepsAreNotTheFrames) {
  EasedCopy car;
  // place() sends states at rest, so the moving one is written here, with the owner moved out of
  // the way in the same manner.
  const protocol::Bytes state = car.record({0, 0, 0}, {}, {30, 0, 0});
  car.owner->teleport({0, -100, 0}, {});
  ASSERT_EQ(car.copy->read_state(state, 0, 0), std::nullopt);
  for (int i = 0; i < 30; ++i) car.world.tick(EasedCopy::kFrame);  // the jump eased away
  float body_least = 1e9f, body_most = 0, model_least = 1e9f, model_most = 0;
  eng::Vec3 body_was = car.copy_body->position(), model_was = car.model->transform().position();
  // 12 frames are 0.2 s and hold about 10 physics steps of 0.02 s, so the window is long enough to
  // include frames without a step.
  for (int i = 0; i < 12; ++i) {
    car.world.tick(EasedCopy::kFrame);
    const float body_step = eng::distance(car.copy_body->position(), body_was);
    const float model_step = eng::distance(car.model->transform().position(), model_was);
    body_least = std::min(body_least, body_step), body_most = std::max(body_most, body_step);
    model_least = std::min(model_least, model_step), model_most = std::max(model_most, model_step);
    body_was = car.copy_body->position();
    model_was = car.model->transform().position();
  }
  EXPECT_LT(body_least, 0.1f) << "50 physics steps a second leave a frame in six without one";
  // A frame with a physics step moves the body by 30 x 0.02 = 0.6 m, one without by nothing. The
  // model has to turn this into an even 0.5 m a frame.
  EXPECT_GT(body_most, 0.55f);
  EXPECT_NEAR(model_least, 0.5f, 0.02f) << "30 m/s at 60 frames a second";
  EXPECT_NEAR(model_most, 0.5f, 0.02f);
}

TEST(EasedModel, AFarJumpIsNotEased) {
  EasedCopy car;
  // The car stands at the origin, so this jump is 5 m beyond the limit. No frames are run after
  // the one in place(), so easing of any kind would still show as a gap.
  car.place({game::EasedModel::kSnapMetres + 5, 0, 0});
  EXPECT_LT(car.drawn_error(), 1e-4f) << "a first state or a reset puts the model with the body at once";
}

}  // namespace
