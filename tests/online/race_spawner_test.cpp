// The spawner's two cars: this player's on its grid slot, announced to the
// room and streaming its state once numbered; the opponent's copy, made from
// the room's announcement or, when that was missed, from its first state, and
// following the newest car the opponent owns.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_car_registry.h"
#include "game/garage/car_templates.h"
#include "game/online/net_lag.h"
#include "game/online/race_spawner.h"
#include "game/online/room_link.h"
#include "tests/online/fake_room.h"

namespace {

using game::RaceSpawner;

// Fixture with this player in seat 0, a fake room and a spawner filled by hand. Announcements and
// states are passed straight to the spawner's handlers, so each test decides what arrives and in
// which order.
class Spawner : public ::testing::Test {
 protected:
  eng::World world;
  test::FakeRoom* room = nullptr;
  RaceSpawner* spawner = nullptr;

  void SetUp() override {
    eng::Physics::gravity = {0, -9.81f, 0};
    game::register_car_templates(world);
    auto fake = std::make_unique<test::FakeRoom>(0);
    room = fake.get();
    game::online::set_room_client(std::move(fake));
    // The spawner's cars, index and slots are filled in while it is being built, because it makes
    // this player's car when it starts, on the tick below.
    world.build([&]() -> eng::GameObject& {
      auto& o = world.create("RaceSpawner");
      spawner = &o.add<RaceSpawner>();
      for (const game::CarTemplate& t : game::car_templates()) spawner->selectableVehicles.emplace_back(t.name);
      // Differs from the opponent's index 5, so a car's name shows which of the two choices made
      // it.
      spawner->selectedCarIndex = 3;
      spawner->opponent_car_index = [] { return 5; };
      // Seat 0 takes the first slot, at x = -2; the second is at x = 2.
      for (float x : {-2.f, 2.f}) {
        auto& slot = world.create("slot");
        slot.transform().set_position({x, 0, 10});
        spawner->spawnPoints.emplace_back(slot);
      }
      return o;
    });
    world.tick(0.02);  // the spawner starts: this player's car
  }
  void TearDown() override {
    game::online::set_room_client(nullptr);
    eng::PlayerCarRegistry::clear();
  }
  const std::string& template_of(int i) const { return spawner->selectableVehicles[static_cast<std::size_t>(i)]; }
  // Makes a state message as the opponent, seat 1, would send it: a temporary body is placed at
  // the wanted point and its Net_Lag writes the record. Each call ticks the world once, so cars
  // already there move on by a step.
  protocol::StateDelivered state_from_opponent(std::uint32_t id, eng::Vec3 at) {
    auto& probe = world.create("probe");
    probe.add<eng::BoxCollider>();
    auto& body = probe.add<eng::Rigidbody>();
    auto& lag = probe.add<game::Net_Lag>();
    world.tick(0.02);
    // No tick follows the teleport, so the record holds exactly this position, before gravity has
    // acted on it.
    body.teleport(at, {});
    protocol::StateDelivered d{1, {id, room->server_time(), lag.state_record()}};
    world.destroy(probe);
    return d;
  }
};

TEST_F(Spawner, ThisPlayersCarStandsOnItsSlotAndIsAnnounced) {
  eng::GameObject* car = spawner->player_car();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->tag(), "Player0");
  EXPECT_EQ(car->name(), template_of(3));
  EXPECT_NEAR(car->transform().position().x, -2, 1e-3f);
  // One step of 0.02 s under 9.81 m/s² is a fall of about 4 mm, well inside the 2 cm allowed.
  EXPECT_NEAR(car->transform().position().y, 1, 0.02f) << "1 m above its slot, a physics step of falling later";
  ASSERT_EQ(room->objects.size(), 1u);
  EXPECT_EQ(room->objects[0].template_name, template_of(3));
  EXPECT_EQ(eng::PlayerCarRegistry::current(), car->get<eng::CarController>());
}

TEST_F(Spawner, ItsStateGoesToTheRoomOnceTheServiceNumberedIt) {
  // Half a second of driving time in which nothing may be sent, since a state has to carry the
  // object number that the service gives.
  for (int i = 0; i < 25; ++i) world.tick(0.02);
  EXPECT_TRUE(room->states.empty()) << "no number yet";
  // Owner 0 is this player, so the message numbers the existing car 7 instead of making a copy.
  spawner->on_object_created({7, 0, template_of(3), {}});
  for (int i = 0; i < 50; ++i) world.tick(0.02);
  ASSERT_FALSE(room->states.empty());
  EXPECT_EQ(room->states.front().object_id, 7u);
  // Fifty ticks are one second, so the number of states should equal the send rate; the margin of
  // 2 covers where the first and last sends fall.
  EXPECT_NEAR(static_cast<double>(room->states.size()), game::Net_Lag::kSendRate, 2);
}

TEST_F(Spawner, TheOpponentsAnnouncedCarBecomesACopyThatTakesNoInput) {
  // Object 9 belongs to seat 1, so a copy is made at once from the announced template, not from
  // the card's index 5.
  spawner->on_object_created({9, 1, template_of(8), {{2, 1, 10}, {0, 0, 0, 1}}});
  eng::GameObject* copy = spawner->opponent_car();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), template_of(8));
  EXPECT_EQ(copy->tag(), "Player1");
  EXPECT_FALSE(copy->get<eng::CarController>()->can_control);
  spawner->on_state(state_from_opponent(9, {4, 1, 30}));
  // The copy was announced at z = 10 and jumps to 30 on its first state.
  EXPECT_NEAR(copy->get<eng::Rigidbody>()->position().z, 30, 1e-3f);
}

TEST_F(Spawner, AMissedAnnouncementIsMadeUpByTheFirstStateWithTheCardsCar) {
  // No announcement came before this, so the spawner has only the object number and must take the
  // car from opponent_car_index, which gives 5.
  spawner->on_state(state_from_opponent(12, {4, 1, 50}));
  eng::GameObject* copy = spawner->opponent_car();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), template_of(5));
  EXPECT_NEAR(copy->get<eng::Rigidbody>()->position().z, 50, 1e-3f);
  // A lower number means an older object: 11 is below 12, so the state is dropped and the car
  // stays at z = 50 instead of going to 5.
  spawner->on_state(state_from_opponent(11, {4, 1, 5}));  // an earlier race's car, late
  EXPECT_NEAR(copy->get<eng::Rigidbody>()->position().z, 50, 1e-3f);
  EXPECT_EQ(spawner->opponent_object(), 12u);
}

}  // namespace
