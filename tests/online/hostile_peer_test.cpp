// The other player as an attacker would play it, against a real room server
// on loopback: each row is what the hostile player sends and what this game
// must make of it. Every row ends with the honest part of the pairing going
// on (the cards of both players in their slots).
#include <functional>
#include <string>

#include "engine/media/png.h"
#include "game/garage/car_templates.h"
#include "game/online/peer_values.h"
#include "tests/online/lobby_fixture.h"

namespace online_test {
namespace {

namespace keys = pref_keys;
using game::PlayerData;

// A solid colour encodes to very little, so a row can raise the side of the picture without the
// card growing much with it.
protocol::Bytes png(int side, eng::Color color) { return eng::encode_png(eng::Texture::solid(side, side, color)); }

// Gives 0 when there is no sprite or no texture, so an expected side also fails on a missing
// picture.
int picture_side(const std::shared_ptr<eng::Sprite>& photo) {
  return photo && photo->texture ? photo->texture->ready().width : 0;
}

// `send` runs once the hostile player is in its room, `expect` after four more seconds of play.
// `expect` gets this game's prefs and the peer, whose `seen` list holds what the server delivered
// to it; the cards are read from PlayerData's statics.
struct HostileCase {
  std::string name;
  bool peer_creates;  // the hostile player made the room (this game joins it), else it joins this game's
  std::function<void(Peer&)> send;
  std::function<void(eng::PrefStore&, const Peer&)> expect;
  // False when the row's own card must be the last one to arrive, so that the text checked
  // afterwards comes from it.
  bool honest_card = true;  // the hostile player's honest card follows what it sent
};

class HostilePeer : public Lobby, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostilePeer, IsRefusedAndThePairingGoesOn) {
  const HostileCase& c = GetParam();
  // A refused route leaves this 2 in place, which is what the out-of-range row looks for.
  store.set_int(keys::path, 2);
  if (c.peer_creates) {
    connect_peer();
    peer.client->create_room({"robin9", {2, true, true}, {{"path", "0"}}});
    ASSERT_TRUE(run_until([&] { return peer.client->in_room(); }));
    // Sent before this game has pressed a stake, so these calls reach it as ones the server kept
    // for a later joiner.
    c.send(peer);
    if (c.honest_card) send_peer_card(0);
    // If the panel never shows, the helper's ASSERT returns from the helper alone; the press below
    // then finds no active button and ends the test.
    reach_the_stakes();
    ASSERT_TRUE(press("Canvas/main/typeroom/betpanel/bet_500"));
    ASSERT_TRUE(run_until([&] { return lobby().inroom; }, 3));
    // Number 1 shows that this game joined the hostile player's room. In a room of its own it
    // would be 0, and the calls sent above would never have reached it.
    ASSERT_EQ(lobby().playernumber, 1);
  } else {
    reach_the_stakes();
    ASSERT_TRUE(press("Canvas/main/typeroom/betpanel/bet_500"));
    ASSERT_TRUE(run_until([&] { return lobby().inroom; }, 3));
    // This game made its room first and holds number 0, so the peer gets 1 and its honest card
    // claims 1.
    peer_joins();
    c.send(peer);
    if (c.honest_card) send_peer_card(1);
  }
  // Must stay under the 8 seconds after which a joiner starts the race: the cards are to be read
  // while the lobby is still up.
  run(4);
  c.expect(store, peer);
  EXPECT_TRUE(cards().gotdata1 && cards().gotdata2) << "both cards are in their slots";
}

void send_card(Peer& peer, const game::online::PlayerCard& card) {
  peer.client->call(0, "setdataonjoin", card.to_args());
}

INSTANTIATE_TEST_SUITE_P(
    Lobby, HostilePeer,
    ::testing::Values(
        HostileCase{
            "route_out_of_range", true, [](Peer& p) { p.client->call(0, "setlevelpref", {std::int32_t{99}}); },
            [](eng::PrefStore& s, const Peer&) { EXPECT_EQ(s.get_int(keys::path), 2) << "route 99 has no track"; }},
        HostileCase{"route_from_the_joiner", false,
                    [](Peer& p) { p.client->call(0, "setlevelpref", {std::int32_t{4}}); },
                    [](eng::PrefStore& s, const Peer& p) {
                      // The creator's route is not known beforehand, so the expected value is read
                      // from the call the peer received. The check on sender 0 makes sure that
                      // call is the creator's.
                      const auto drawn = p.calls("setlevelpref");
                      ASSERT_FALSE(drawn.empty());
                      ASSERT_EQ(drawn[0].sender, 0);
                      EXPECT_EQ(s.get_int(keys::path), std::get<std::int32_t>(drawn[0].call.args[0]))
                          << "only the creator draws the route";
                    }},
        HostileCase{"car_outside_the_roster", true,
                    [](Peer& p) {
                      // The claimed number 0 is the one the hostile player really holds, so the
                      // row turns on the car index and not on the claim.
                      p.client->call(0, "setcars", {std::int32_t{99}, std::int32_t{0}});
                    },
                    [](eng::PrefStore&, const Peer&) { EXPECT_LT(PlayerData::player1car, game::kRosterSize); }},
        HostileCase{"card_text_with_controls_and_too_long", true,
                    [](Peer& p) {
                      auto card = robin_card(0);
                      // A hex escape runs on through any hex digits after it; here `[` and `i` end
                      // the two escapes. The whole name is 10 + 100 = 110 bytes.
                      card.playername = "Ro\x1b[2Jb\x01in" + std::string(100, 'W');  // within the call's 128 bytes
                      card.xp = "12\n34";
                      card.code = "fr\x7f";
                      send_card(p, card);
                    },
                    [](eng::PrefStore&, const Peer&) {
                      // Dropping the two control bytes leaves the 8 characters "Ro[2Jbin", and 8
                      // of the 100 W's fill the name up to 16.
                      EXPECT_EQ(PlayerData::player1name, "Ro[2Jbin" + std::string(8, 'W')) << "clean, 16 characters";
                      // The digits around the line break are not joined into 1234: the whole value
                      // falls back to 0. The country code likewise ends up empty, not as "fr".
                      EXPECT_EQ(PlayerData::player1xp, "0");
                      EXPECT_EQ(PlayerData::instance->country1code, "");
                    },
                    false},
        HostileCase{"picture_bomb", true,
                    [](Peer& p) {
                      auto card = robin_card(0);
                      card.photos = png(300, {1, 0, 0, 1});  // a few hundred bytes, 300 x 300 once decoded
                      for (int i = 0; i < 3; ++i) send_card(p, card);
                    },
                    [](eng::PrefStore&, const Peer&) {
                      // A decoded picture would measure 300 and a missing one 0, so 10 tells the
                      // placeholder from both.
                      EXPECT_EQ(picture_side(PlayerData::photo1player), 10) << "the placeholder, never decoded";
                    }},
        HostileCase{"card_flood", false,
                    [](Peer& p) {
                      for (int i = 0; i < 40; ++i) {
                        auto card = robin_card(1);
                        // Red goes from 0 to 39/40, so no two pictures are alike and a low decode
                        // count cannot come from repeated ones.
                        card.photos = png(64, {i / 40.0f, 0.5f, 0.5f, 1});  // a new picture each time
                        send_card(p, card);
                      }
                    },
                    [](eng::PrefStore&, const Peer&) {
                      EXPECT_LE(PlayerData::pictures_decoded, game::Net_Master::kMaxCardsPerPlayer + 1)
                          << "the cards after the cap are not looked at";
                    }}),
    [](const auto& info) { return info.param.name; });

TEST_F(Lobby, AJoinerReopeningTheRoomLetsNobodyIn) {
  reach_the_stakes();
  ASSERT_TRUE(press("Canvas/main/typeroom/betpanel/bet_500"));
  ASSERT_TRUE(run_until([&] { return lobby().inroom; }, 3));
  peer_joins();
  // Asks for three seats in an open room. Had the server obeyed, the third player below would find
  // a free seat.
  peer.client->set_room_options({3, true, true});
  run(1);
  Peer third;
  third.client->connect("127.0.0.1", server().port(), protocol::kApplicationVersion, "Third");
  ASSERT_TRUE(run_until(
      [&] {
        // The fixture's frame() services `peer` but not `third`, so each wait has to service it
        // here or its connection would never advance.
        third.service();
        return third.client->connected();
      },
      5));
  third.client->join_random_room();
  ASSERT_TRUE(run_until(
      [&] {
        third.service();
        // Either answer ends the wait, so a third player let in by mistake is reported by the
        // check below and not as a timeout.
        return third.has<protocol::JoinFailed>() || third.client->in_room();
      },
      5));
  EXPECT_FALSE(third.client->in_room()) << "only the creator opens its room";
  // Counted from this game's own view of the room: itself and the peer.
  EXPECT_EQ(game::online::room_client().room().players.size(), 2u);
}

}  // namespace
}  // namespace online_test
