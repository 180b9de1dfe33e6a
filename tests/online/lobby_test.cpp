// The lobby against a real room server: stakes, the search, the ping limit,
// the room names, the joiner's start and the computer fallback, with a second
// player driven by hand.
#include <regex>
#include <set>

#include "game/garage/car_templates.h"
#include "tests/online/lobby_fixture.h"

namespace online_test {
namespace {

namespace keys = pref_keys;
using game::BuildIndex;

// The stake is the tail of the button's object name. For a stake without such a button, press()
// finds nothing and returns false.
std::string stake_button(int stake) { return "Canvas/main/typeroom/betpanel/bet_" + std::to_string(stake); }

// --- the stake ---

struct StakeCase {
  std::string name;
  int cash, stake;
  bool taken;
};

class Stakes : public Lobby, public ::testing::WithParamInterface<StakeCase> {};

TEST_P(Stakes, AreTakenAtOnceOnlyWhenTheCashCoversThem) {
  const StakeCase& c = GetParam();
  reach_the_stakes();
  // Replaces the fixture's 3000 after the panel has shown, so the press has to go by the cash
  // stored at that moment.
  store.set_int(keys::cash, c.cash);
  ASSERT_TRUE(press(stake_button(c.stake)));
  // With 500 in cash a stake of 500 leaves 0; with 499 the cash stays 499.
  EXPECT_EQ(store.get_int(keys::cash), c.taken ? c.cash - c.stake : c.cash) << "taken before any room is found";
  // The notice and the search exclude each other: a press that is not covered shows NoCash and
  // must not open Roomwait.
  EXPECT_EQ(active("Canvas/NoCash"), !c.taken);
  EXPECT_EQ(active("Canvas/main/Roomwait"), c.taken) << "the search starts with the stake";
  if (c.taken) {
    EXPECT_EQ(store.get_int(keys::mybet), c.stake);
    // The prize is stored with the stake and is twice as much, so 5000 gives 10000.
    EXPECT_EQ(store.get_int(keys::myprize), 2 * c.stake);
  }
}

// The rows sit on the edge of the rule: cash equal to the stake is enough, one less is not, for a
// small stake and for the largest one here.
INSTANTIATE_TEST_SUITE_P(Lobby, Stakes,
                         ::testing::Values(StakeCase{"equal_to_the_cash", 500, 500, true},
                                           StakeCase{"one_short", 499, 500, false},
                                           StakeCase{"well_covered", 6000, 5000, true},
                                           StakeCase{"largest_short", 4999, 5000, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Lobby, AStakeIsLostOnGoingHome) {
  reach_the_stakes();
  // Takes the fixture's 3000 down to the 2000 expected at the end.
  ASSERT_TRUE(press(stake_button(1000)));
  run(1);
  lobby().gohhome();
  // run() stops as soon as the lobby scene is no longer active, so 0.2 s is an upper bound for the
  // scene change.
  run(0.2);
  EXPECT_TRUE(game::is_active_scene(world, BuildIndex::main_menu));
  EXPECT_EQ(store.get_int(keys::cash), 2000) << "the lobby never refunds a stake";
}

// --- the ping limit ---

struct PingCase {
  std::string name;
  double ping;
  bool joins;
};

class PingLimit : public Lobby, public ::testing::WithParamInterface<PingCase> {};

TEST_P(PingLimit, DecidesBetweenARoomAndTheSlowPath) {
  const PingCase& c = GetParam();
  // Changes just the number ping_ms() reports. The connection underneath stays a fast loopback
  // one, so the rows differ in nothing but the limit.
  ping->set_ping(c.ping);
  reach_the_stakes();
  ASSERT_TRUE(press(stake_button(500)));
  run(1);
  EXPECT_EQ(lobby().inroom, c.joins);
  EXPECT_EQ(lobby().highpingflag, !c.joins) << "the slow path takes over the search";
  // Compares two truth values: the text must be white when the game joins and some other colour
  // when it does not.
  EXPECT_EQ(lobby().pingtext->color == eng::Color::white(), c.joins) << lobby().pingtext->text;
  EXPECT_EQ(lobby().pingtext->text, "Server Version  1.1     Ping    " + std::to_string(static_cast<int>(c.ping)));
  // On the slow path there is no room and no second player, yet the player's own card is filled
  // in; "Sam" is the name the fixture stored.
  if (!c.joins) {
    EXPECT_TRUE(active("Canvas/main/playerinfopanel")) << "the player's own card shows at once";
    EXPECT_EQ(game::PlayerData::player1name, "Sam");
  }
}

// The limit itself still counts as good: 500 joins and 501 is the first whole number that does
// not.
INSTANTIATE_TEST_SUITE_P(Lobby, PingLimit,
                         ::testing::Values(PingCase{"ping_499", 499, true}, PingCase{"ping_500", 500, true},
                                           PingCase{"ping_501", 501, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Lobby, TheSlowPathReachesTheComputerRaceAfter13And4Seconds) {
  ping->set_ping(700);
  reach_the_stakes();
  ASSERT_TRUE(press(stake_button(500)));
  // now() is game time, which moves on by 1/30 s a frame however long the frame really takes. The
  // 0.2 s of tolerance below is thus six frames.
  const double staked = now();
  ASSERT_TRUE(run_until([&] { return active("Canvas/main/playerinfopanel/aispawn"); }, 15));
  EXPECT_NEAR(now() - staked, 13, 0.2);
  ASSERT_TRUE(run_until([&] { return left_lobby(); }, 6));
  // Measured from the stake, not from the computer's card: 13 + 4 = 17.
  EXPECT_NEAR(now() - staked, 17, 0.2);
  EXPECT_TRUE(game::is_active_scene(world, BuildIndex::ai_race));
  EXPECT_TRUE(game::SessionState::isaimode);
  // 3000 - 500: the stake was taken once, and moving on to the computer race neither returns it
  // nor takes it again.
  EXPECT_EQ(store.get_int(keys::cash), 2500);
}

// --- rooms ---

TEST_F(Lobby, RoomNamesAreTheNicknameAndFourNumbers) {
  // Each number is 0 to 9999999 without leading zeros. They follow one another with no separator,
  // so the rule accepts 4 to 28 digits that can be split in four.
  const std::regex rule("darvo([0-9]|[1-9][0-9]{1,6}){4}");
  std::set<std::string> names;
  for (int i = 0; i < 20; ++i) {
    const std::string name = game::Net_Master::room_name("darvo");
    EXPECT_TRUE(std::regex_match(name, rule)) << name;
    names.insert(name);
  }
  // The set drops repeats, so 20 entries mean that all 20 names differ.
  EXPECT_EQ(names.size(), 20u) << "two creators at once get different names";
}

TEST_F(Lobby, AloneItCreatesARoomOfTwoAndFallsBackAfter13And7Seconds) {
  reach_the_stakes();
  ASSERT_TRUE(press(stake_button(500)));
  ASSERT_TRUE(run_until([&] { return lobby().inroom; }, 3));
  // The creator's clocks start when its room is made, once the server has answered (later on a busy machine).
  const double staked = now();
  // Master and number 0 go together for the player who made the room; the joiner tests expect
  // number 1.
  EXPECT_TRUE(game::online::room_client().is_master());
  EXPECT_EQ(lobby().playernumber, 0);
  const protocol::RoomJoined& room = game::online::room_client().room();
  EXPECT_EQ(room.options.max_players, 2);
  EXPECT_TRUE(std::regex_match(room.name, std::regex("darvo[0-9]+"))) << room.name;
  ASSERT_EQ(room.properties.size(), 1u);
  // The room carries its path property as text, the same "0" the hand-made rooms of the other
  // tests are given.
  EXPECT_EQ(room.properties[0], (protocol::Property{"path", "0"}));
  ASSERT_TRUE(run_until([&] { return active("Canvas/main/playerinfopanel/aispawn"); }, 15));
  EXPECT_NEAR(now() - staked, 13, 0.3);
  EXPECT_TRUE(active("Canvas/main/playerinfopanel/secondplayerpanel")) << "the computer's card";
  // The name depends on which computer player was picked. The pick is stored as an index in the
  // aidata pref, so the expected name is looked up with it.
  EXPECT_EQ(game::PlayerData::player2name, cards().ainames[static_cast<std::size_t>(store.get_int(keys::aidata))]);
  ASSERT_TRUE(run_until([&] { return left_lobby(); }, 8));
  // 13 s until the computer's card and 7 s more until the race, both counted from the room being
  // made.
  EXPECT_NEAR(now() - staked, 20, 0.3);
  EXPECT_TRUE(game::is_active_scene(world, BuildIndex::ai_race));
  EXPECT_TRUE(game::SessionState::isaimode);
  // A computer race reached from the online lobby sets isaimode but must not pass for offline
  // mode.
  EXPECT_FALSE(game::SessionState::isofflinemode);
}

TEST_F(Lobby, TheJoinerStartsTheRace8SecondsAfterJoining) {
  connect_peer();
  protocol::CreateRoom room{"robin1", {2, true, true}, {{"path", "0"}}};
  peer.client->create_room(room);
  ASSERT_TRUE(run_until([&] { return peer.client->in_room(); }));
  // These calls are made while the peer is alone in its room. Car 4 is claimed for number 0, the
  // peer's own as creator, and has to be in place when this game joins.
  peer.client->call(0, "setcars", {std::int32_t{4}, std::int32_t{0}});
  peer.client->call(0, "setlevelpref", {std::int32_t{3}});
  send_peer_card(0);
  reach_the_stakes();
  ASSERT_TRUE(press(stake_button(500)));
  ASSERT_TRUE(run_until([&] { return lobby().inroom; }, 3));
  const double joined = now();
  EXPECT_EQ(lobby().playernumber, 1);
  // Already true on joining, since the other player is there; the creator's side has to wait for
  // its joiner.
  EXPECT_TRUE(lobby().afterconnect);
  // The result is left unchecked because the next line covers it: a size of 1 fails both for no
  // start and for a doubled one.
  run_until([&] { return !peer.calls("loadlevel").empty(); }, 9);
  ASSERT_EQ(peer.calls("loadlevel").size(), 1u);
  EXPECT_NEAR(now() - joined, 8, 0.3);
  // Sender 1 is this game, so the start came from the joiner's side.
  EXPECT_EQ(peer.calls("loadlevel")[0].sender, 1);
  // The hand-driven peer answers nothing, so this game has to change scene on the strength of its
  // own start.
  ASSERT_TRUE(run_until([&] { return left_lobby(); }, 2));
  EXPECT_TRUE(game::is_active_scene(world, BuildIndex::online_race));
  EXPECT_TRUE(game::SessionState::ismultiplayer);
  EXPECT_EQ(store.get_int(keys::path), 3) << "the creator's route, from the buffered call";
  // player1* belongs to player number 0 and player2* to number 1, whichever of them is this game.
  // As the joiner it therefore finds the creator's car and card in the player1 fields.
  EXPECT_EQ(game::PlayerData::player1car, 4);
  EXPECT_EQ(game::PlayerData::player1name, "Robin");
}

TEST_F(Lobby, TheCreatorNeverStartsTheRaceItself) {
  reach_the_stakes();
  ASSERT_TRUE(press(stake_button(500)));
  ASSERT_TRUE(run_until([&] { return lobby().inroom; }, 3));
  peer_joins();
  peer.client->call(0, "setcars", {std::int32_t{7}, std::int32_t{1}});
  // Goes past the 8 s at which a joiner would start the race and the 13 s at which a lone creator
  // brings in the computer. Neither may happen here.
  run(14);
  EXPECT_FALSE(game::online::room_client().room().options.open) << "the creator closes its room once the joiner is in";
  // `calls` lists what the server delivered to the peer, so an empty list means this game sent no
  // start while the peer was in the room.
  EXPECT_TRUE(peer.calls("loadlevel").empty());
  EXPECT_TRUE(lobby().afterconnect);
  EXPECT_EQ(game::PlayerData::player2car, 7);
  EXPECT_TRUE(game::is_active_scene(world, BuildIndex::online_lobby)) << "a second player ends the fallback";
}

TEST_F(Lobby, AJoinerAfterThe13SecondCheckDoesNotStopTheFallback) {
  reach_the_stakes();
  ASSERT_TRUE(press(stake_button(500)));
  ASSERT_TRUE(run_until([&] { return lobby().inroom; }, 3));
  // The creator's clocks start when its room is made, once the server has answered (later on a busy machine).
  const double staked = now();
  ASSERT_TRUE(run_until([&] { return active("Canvas/main/playerinfopanel/aispawn"); }, 15));
  // Falls between the card at 13 s and the race at 20 s. By then the choice for the computer has
  // been made, and the later time still holds.
  peer_joins();
  peer.client->call(0, "setcars", {std::int32_t{7}, std::int32_t{1}});
  ASSERT_TRUE(run_until([&] { return left_lobby(); }, 8));
  EXPECT_NEAR(now() - staked, 20, 0.3);
  EXPECT_TRUE(game::is_active_scene(world, BuildIndex::ai_race));
  // run() would stop at once here because the lobby has been left, but run_until() goes on, and
  // the peer needs servicing to hear of the departure. The check below reports the outcome.
  run_until([&] { return peer.client->in_room() && peer.client->room().players.size() == 1; }, 2);
  EXPECT_EQ(peer.client->room().players.size(), 1u) << "the creator left for its computer race";
}

TEST_F(Lobby, AJoinerLeftAloneTakesTheSlowExitToItsComputerRace) {
  connect_peer();
  peer.client->create_room({"robin2", {2, true, true}, {{"path", "0"}}});
  ASSERT_TRUE(run_until([&] { return peer.client->in_room(); }));
  reach_the_stakes();
  ASSERT_TRUE(press(stake_button(500)));
  ASSERT_TRUE(run_until([&] { return lobby().inroom; }, 3));
  // Leaves this game alone in a room it did not make, before its 8 s start is due.
  peer.client->leave_room();
  // `pingcall` marks the start of the slow exit, and the times below are counted from here.
  ASSERT_TRUE(run_until([&] { return lobby().pingcall; }, 2));
  const double alone = now();
  // The cards that showed the pairing are hidden again once there is nobody to race.
  EXPECT_FALSE(active("Canvas/main/playerinfopanel"));
  ASSERT_TRUE(run_until([&] { return left_lobby(); }, 25));
  // Adds up to 22 s, which the 25 s wait above leaves room for.
  EXPECT_NEAR(now() - alone, 5 + 13 + 4, 0.4) << "5 s to the slow path, 13 s, then 2 + 2";
  EXPECT_TRUE(game::is_active_scene(world, BuildIndex::ai_race));
  EXPECT_TRUE(peer.calls("loadlevel").empty()) << "the cancelled start never ran";
}

// The joiner's start reaches the creator just after its ping went over the
// limit and it left the room: the creator stays on the slow path to its
// computer race instead of loading an online race with nobody in it.
TEST_F(Lobby, AStartArrivingAfterTheSlowExitLeadsToTheComputerRace) {
  reach_the_stakes();
  ASSERT_TRUE(press(stake_button(500)));
  ASSERT_TRUE(run_until([&] { return lobby().inroom; }, 3));
  peer_joins();
  peer.client->call(0, "setcars", {std::int32_t{7}, std::int32_t{1}});
  ASSERT_TRUE(run_until([&] { return lobby().afterconnect; }, 3));
  // Holding has to begin before the start is sent, or a frame could hand the call to the lobby
  // while it is still in its room.
  ping->hold_arrivals(true);
  peer.client->call(0, "loadlevel", {});
  // Makes sure the start has really reached this machine and is waiting, so that the ping changes
  // after its arrival and not before.
  ASSERT_TRUE(run_until([&] { return ping->holds_call("loadlevel"); }, 3));
  // 900 is over the limit of 500, so the lobby takes the slow exit although its partner is still
  // there.
  ping->set_ping(900);
  ASSERT_TRUE(run_until([&] { return lobby().pingcall; }, 2));
  // The case depends on this: with the room still joined, the released start would be a valid one.
  ASSERT_FALSE(game::online::room_client().in_room());
  ping->hold_arrivals(false);
  // One second is enough for the released call to be handled, and short of the time the slow path
  // needs to reach its own race.
  run(1);
  EXPECT_TRUE(game::is_active_scene(world, BuildIndex::online_lobby)) << "no online race without a room";
  ASSERT_TRUE(run_until([&] { return left_lobby(); }, 25));
  EXPECT_TRUE(game::is_active_scene(world, BuildIndex::ai_race));
  EXPECT_EQ(store.get_int(keys::mybet), 500) << "the computer race plays for the stake paid";
}

// --- claimed player numbers ---

struct ClaimCase {
  std::string name;
  std::int32_t claimed;
  bool accepted;
};

class ClaimedNumbers : public Lobby, public ::testing::WithParamInterface<ClaimCase> {};

// The peer joins the lobby's room as player 1 and claims a number.
TEST_P(ClaimedNumbers, CountOnlyWhenTheyAreTheSenders) {
  // The server numbers the peer 1 as second in the room; the claim is merely what the peer writes
  // into its call and its card.
  const ClaimCase& c = GetParam();
  reach_the_stakes();
  ASSERT_TRUE(press(stake_button(500)));
  ASSERT_TRUE(run_until([&] { return lobby().inroom; }, 3));
  run(0.5);
  // Read after half a second in the room and before the peer joins, so it is this game's own
  // choice and a later change could come from the peer.
  const int own_car = game::PlayerData::player1car;
  peer_joins();
  peer.client->call(0, "setcars", {std::int32_t{11}, c.claimed});
  send_peer_card(c.claimed);
  run(1);
  EXPECT_EQ(lobby().afterconnect, c.accepted);
  // Car 1 here and "Ilko" below are what the second slot holds while no claim has been accepted.
  EXPECT_EQ(game::PlayerData::player2car, c.accepted ? 11 : 1);
  EXPECT_EQ(game::PlayerData::player1car, own_car) << "nobody else can set the creator's car";
  EXPECT_EQ(game::PlayerData::player1name, "Sam") << "nor put a card in the creator's slot";
  EXPECT_EQ(game::PlayerData::player2name, c.accepted ? "Robin" : "Ilko");
}

// Claiming the creator's number and claiming a number nobody has fail alike: 1 is accepted because
// it is the sender's.
INSTANTIATE_TEST_SUITE_P(Lobby, ClaimedNumbers,
                         ::testing::Values(ClaimCase{"own_number", 1, true}, ClaimCase{"the_creators", 0, false},
                                           ClaimCase{"nobodys", 5, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Lobby, TheOnlineCounterAdds4000) {
  reach_the_stakes();
  run(0.5);
  // The text must begin with a number, as std::stoi throws on anything else. This game itself is
  // online, which makes 4001 the least.
  const int shown = std::stoi(lobby().totalPlayers->text);
  EXPECT_GE(shown, 4001);
  EXPECT_EQ(shown, static_cast<int>(game::online::room_client().players_online()) + 4000);
}

}  // namespace
}  // namespace online_test

namespace online_test {
namespace {

// Looks at root objects alone and skips inactive ones, so a car hidden or destroyed no longer
// counts.
int cars_named(const eng::World& world, std::string_view name) {
  int n = 0;
  for (const eng::GameObject* o : world.roots()) n += o->name() == name && o->active_in_hierarchy() ? 1 : 0;
  return n;
}

// The opponent's car comes as a networked object: made only from the roster's
// templates, held still on its stand, and gone when its owner leaves.
TEST_F(Lobby, TheOpponentsCarStandsWhileItsOwnerIsInTheRoom) {
  reach_the_stakes();
  ASSERT_TRUE(press(stake_button(500)));
  ASSERT_TRUE(run_until([&] { return lobby().inroom; }, 3));
  peer_joins();
  const std::string car(game::car_templates()[9].name);
  // Sent ahead of the car on the same connection, so once the car shows, this request has been
  // dealt with too. The scene has one lobby_floor of its own, and a second would be the peer's.
  peer.client->create_object("lobby_floor", {});
  peer.client->create_object(car, {{4.6f, 1.9f, 0}, {0, 0, 0, 1}});
  ASSERT_TRUE(run_until([&] { return cars_named(world, car) == 1; }, 3));
  // Time for a loose body to show itself: under ordinary gravity it would fall almost 5 m in a
  // second, far beyond the 0.01 allowed below.
  run(1);
  EXPECT_EQ(cars_named(world, "lobby_floor"), 1) << "a name that is not a car makes nothing";
  const eng::GameObject* shown = nullptr;
  for (const eng::GameObject* o : world.roots()) {
    if (o->name() == car) shown = o;
  }
  ASSERT_TRUE(shown);
  EXPECT_NEAR(shown->transform().position().y, 1.9f, 0.01f) << "held on its stand";
  // Leaving the room is enough; the peer stays connected to the server and sends nothing to remove
  // the car.
  peer.client->leave_room();
  EXPECT_TRUE(run_until([&] { return cars_named(world, car) == 0; }, 3));
}

}  // namespace
}  // namespace online_test

namespace online_test {
namespace {

// Without network the lobby says so: out of a room the notice stays; in a room
// it follows the network check every frame.
TEST_F(Lobby, TheNoNetworkNoticesFollowTheNetworkCheck) {
  reach_the_stakes();
  // Switches what the network check reports while the real connection stays up, so the notices are
  // tested apart from any loss of the room.
  config_.set_string(platform::kReachableKey, "false");
  run(0.2);
  EXPECT_TRUE(active("Canvas/offroompanel"));
  config_.set_string(platform::kReachableKey, "true");
  run(0.2);
  EXPECT_TRUE(active("Canvas/offroompanel")) << "the lobby never hides it";
  // The notice still showing must not keep the player from staking and entering a room once the
  // network is back.
  ASSERT_TRUE(press(stake_button(500)));
  ASSERT_TRUE(run_until([&] { return lobby().inroom; }, 3));
  config_.set_string(platform::kReachableKey, "false");
  run(0.2);
  EXPECT_TRUE(active("Canvas/inroompanel"));
  config_.set_string(platform::kReachableKey, "true");
  run(0.2);
  // Unlike the notice outside a room, this one goes away by itself when the check passes again.
  EXPECT_FALSE(active("Canvas/inroompanel"));
}

}  // namespace
}  // namespace online_test
