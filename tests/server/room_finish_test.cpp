// The server as the witness of a finish: a driver's finish call is relayed
// only when the states it relayed of that driver's car show the route driven
// to the line. Route 2 here: its halfway line and finish line from
// protocol/route_lines.h, some 463 m apart each way.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "protocol/car_state.h"
#include "protocol/race_calls.h"
#include "protocol/route_lines.h"
#include "server/room_server.h"

namespace server {
namespace {

using namespace protocol;

constexpr int kRoute = 2;

Bytes record(float x, float z) { return car_state_record({x, 0.5f, z}); }

struct Race {
  std::uint64_t now = 0;
  std::vector<std::string> log;
  RoomServer rooms{std::string(kApplicationVersion), [this] { return now; }};
  const RouteLines& lines = *route_lines(kRoute);

  Race() {
    rooms.set_log([this](const std::string& l) { log.push_back(l); });
    for (PeerId p : {1u, 2u}) {
      rooms.connected(p, p);
      send(p, Hello{std::string(kApplicationVersion), "p"});
    }
    send(1, CreateRoom{"r", {2, true, true}, {}});
    send(2, JoinRandomRoom{});
    send(1, Call{0, std::string(kRouteCall), {std::int32_t{kRoute}}});
    send(1, CreateObject{"car", {}});  // object 1, the creator's
    send(2, CreateObject{"car", {}});  // object 2, the joiner's
    rooms.take_outgoing();
  }
  void send(PeerId p, const Message& m) {
    const Bytes b = encode(m);
    rooms.received(p, b);
  }
  // The car of `peer` (object `car`) is seen at a point `ahead` metres past a line
  // and `aside` metres to its right, `at` seconds into the race.
  void seen(PeerId peer, std::uint32_t car, const GroundLine& l, float ahead, float aside, double at) {
    now = static_cast<std::uint64_t>(at * 1e6);
    const float x = l.x + l.forward_x * ahead - l.forward_z * aside;
    const float z = l.z + l.forward_z * ahead + l.forward_x * aside;
    send(peer, State{car, now, record(x, z)});
  }
  void on_grid(PeerId peer, std::uint32_t car) { seen(peer, car, lines.finish, 14, 0, 0.5); }
  // A lap driven properly: halfway at 10 s, the finish at 20 s.
  void lap(PeerId peer, std::uint32_t car, double start = 0) {
    seen(peer, car, lines.finish, 14, 0, start + 0.5);
    seen(peer, car, lines.halfway, -6, 0, start + 10);
    seen(peer, car, lines.halfway, 6, 0, start + 10.05);
    seen(peer, car, lines.finish, -8, 0, start + 20);
    seen(peer, car, lines.finish, 8, 0, start + 20.05);
  }
  // Whether player `peer`'s finish reached the other player.
  bool finish_relayed(PeerId peer, std::int32_t number) {
    now += 100'000;
    rooms.take_outgoing();
    send(peer, Call{0, std::string(kFinishCall), {number}});
    for (const Outgoing& o : rooms.take_outgoing()) {
      const auto m = decode(o.data);
      const auto* d = m ? std::get_if<CallDelivered>(&*m) : nullptr;
      if (o.peer != peer && d && d->call.name == kFinishCall) return true;
    }
    return false;
  }
};

struct FinishCase {
  const char* name;
  std::function<void(Race&)> drive;  // what the creator's car (object 1) did
  bool relayed;
};

class Witness : public ::testing::TestWithParam<FinishCase> {};

TEST_P(Witness, RelaysOnlyAFinishTheCarWasSeenToDrive) {
  const FinishCase& c = GetParam();
  Race race;
  c.drive(race);
  EXPECT_EQ(race.finish_relayed(1, 0), c.relayed);
  EXPECT_EQ(race.rooms.stats().refused_finishes, c.relayed ? 0u : 1u);
  if (!c.relayed) {
    ASSERT_EQ(race.log.size(), 1u);
    EXPECT_NE(race.log[0].find("finish refused"), std::string::npos) << race.log[0];
    // The race goes on: the opponent drives its lap and its finish is taken.
    race.lap(2, 2, 20);
    EXPECT_TRUE(race.finish_relayed(2, 1));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, Witness,
    ::testing::Values(FinishCase{"a_lap_driven", [](Race& r) { r.lap(1, 1); }, true},
                      FinishCase{"never_drove", [](Race&) {}, false},
                      FinishCase{"stood_on_the_grid", [](Race& r) { r.on_grid(1, 1); }, false},
                      FinishCase{"skipped_halfway",
                                 [](Race& r) {
                                   r.on_grid(1, 1);
                                   r.seen(1, 1, r.lines.finish, -8, 0, 20);
                                   r.seen(1, 1, r.lines.finish, 8, 0, 20.05);
                                 },
                                 false},
                      FinishCase{"halfway_sooner_than_a_car_gets_there",
                                 [](Race& r) {
                                   r.on_grid(1, 1);
                                   r.seen(1, 1, r.lines.halfway, -6, 0, 1);
                                   r.seen(1, 1, r.lines.halfway, 6, 0, 1.05);
                                   r.seen(1, 1, r.lines.finish, -8, 0, 20);
                                   r.seen(1, 1, r.lines.finish, 8, 0, 20.05);
                                 },
                                 false},
                      FinishCase{"second_half_sooner_than_a_car_drives_it",
                                 [](Race& r) {
                                   r.on_grid(1, 1);
                                   r.seen(1, 1, r.lines.halfway, -6, 0, 10);
                                   r.seen(1, 1, r.lines.halfway, 6, 0, 10.05);
                                   r.seen(1, 1, r.lines.finish, -8, 0, 11);
                                   r.seen(1, 1, r.lines.finish, 8, 0, 11.05);
                                 },
                                 false},
                      FinishCase{"halfway_the_wrong_way",
                                 [](Race& r) {
                                   r.on_grid(1, 1);
                                   r.seen(1, 1, r.lines.halfway, 6, 0, 10);
                                   r.seen(1, 1, r.lines.halfway, -6, 0, 10.05);
                                   r.seen(1, 1, r.lines.finish, -8, 0, 20);
                                   r.seen(1, 1, r.lines.finish, 8, 0, 20.05);
                                 },
                                 false},
                      FinishCase{"past_the_end_of_the_lines",
                                 [](Race& r) {
                                   r.on_grid(1, 1);
                                   r.seen(1, 1, r.lines.halfway, -6, 60, 10);
                                   r.seen(1, 1, r.lines.halfway, 6, 60, 10.05);
                                   r.seen(1, 1, r.lines.finish, -8, 60, 20);
                                   r.seen(1, 1, r.lines.finish, 8, 60, 20.05);
                                 },
                                 false},
                      FinishCase{"the_opponents_car_drove", [](Race& r) { r.lap(2, 2); }, false},
                      FinishCase{"an_earlier_races_car",
                                 [](Race& r) {
                                   r.lap(1, 1);
                                   r.send(1, CreateObject{"car", {}});  // this race's car, object 3, never driven
                                 },
                                 false},
                      FinishCase{
                          "a_state_sent_for_the_opponents_car",
                          [](Race& r) { r.lap(1, 2); },  // object 2 is not the creator's: the server relays none of it
                          false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Witness, TheRouteIsOnlyTheCreatorsAndOnlyARoute) {
  Race race;
  race.send(2, Call{0, std::string(kRouteCall), {std::int32_t{0}}});   // the joiner's: not taken
  race.send(1, Call{0, std::string(kRouteCall), {std::int32_t{99}}});  // no such route: not taken
  race.lap(1, 1);
  EXPECT_TRUE(race.finish_relayed(1, 0)) << "still route 2";
}

}  // namespace
}  // namespace server
