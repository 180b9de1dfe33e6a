/*
 * Checks that protocol messages survive encode and decode unchanged, and that decode refuses
 * malformed packets. One table with a row for each message type feeds the parametrised tests,
 * which compare the round trip, the size limit and each shortened or padded packet. The other
 * tests build their own messages with a field past its bound, or encode a valid message and then
 * damage its bytes. A refusal is an empty result from decode, so the checks simply test it as a
 * boolean.
 */
#include <gtest/gtest.h>

#include "app/options.h"
#include "protocol/messages.h"

namespace protocol {
namespace {

// The name has two uses: it must equal type_name of the message, and it becomes the test's suffix,
// so it may hold only letters, digits and underscores.
struct Case {
  std::string name;
  Message message;
};

// One filled-in message of every type, with fields at their bounds where it
// matters (a call with every kind of argument, the largest state).
std::vector<Case> every_type() {
  // The last four numbers have squares summing to about 0.99998, so decode has to accept a
  // rotation that is not exactly of unit length.
  const Pose pose{{1.5f, -2, 300}, {0, 0.7071f, 0, 0.7071f}};
  // 123456789012 does not fit in 32 bits, so a field cut to that width would fail the round trip.
  CallDelivered delivered{1, 123456789012ull, Call{7, "setcars", {std::int32_t{3}, std::int32_t{1}}}};
  return {
      {"hello", Hello{"1.1", "darvo"}},
      {"welcome", Welcome{42, 99999999999ull}},
      {"refused", Refused{"update the game"}},
      {"set_nickname", SetNickname{"darvo1234"}},
      {"join_lobby", JoinLobby{}},
      {"leave_lobby", LeaveLobby{}},
      {"lobby_info", LobbyInfo{12, 3}},
      {"join_random_room", JoinRandomRoom{}},
      {"join_failed", JoinFailed{"no open room"}},
      {"create_room", CreateRoom{"darvo1234567", {2, true, false}, {{"path", "0"}, {"k", std::string(64, 'v')}}}},
      {"room_joined", RoomJoined{"r", 1, 0, {2, false, false}, {{"path", "0"}}, {{0, "a"}, {1, "b"}}}},
      {"player_entered", PlayerEntered{{1, "joiner"}}},
      {"player_left", PlayerLeft{1}},
      {"master_changed", MasterChanged{1}},
      {"leave_room", LeaveRoom{}},
      {"set_room_options", SetRoomOptions{{1, false, false}}},
      {"create_object", CreateObject{"car_sports", pose}},
      {"object_created", ObjectCreated{9, 1, "car_sports", pose}},
      {"object_removed", ObjectRemoved{9}},
      {"call", Call{0, "takedecsion", {std::int32_t{-5}, 2.5f, true, std::string(kMaxStringArg, 'x')}}},
      {"call_delivered", delivered},
      {"state", State{9, 5000000, Bytes(kMaxState, 0xab)}},
      {"state_delivered", StateDelivered{1, State{9, 5000000, Bytes{1, 2, 3}}}},
      {"ping", Ping{17, 1234567}},
      {"pong", Pong{17, 1234567, 7654321}},
  };
}

class EveryType : public ::testing::TestWithParam<Case> {};

TEST_P(EveryType, RoundTripsWithinItsSizeLimit) {
  const Message& m = GetParam().message;
  const Bytes packet = encode(m);
  // Ties the row's label to the message it really holds, which the count in EveryTypeIsInTheTable
  // relies on.
  EXPECT_EQ(type_name(type_of(m)), GetParam().name);
  EXPECT_LE(packet.size(), size_limit(type_of(m)));
  const auto back = decode(packet);
  // Must stop the test here on a refusal, since the next line dereferences the result.
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, m);
}

// Every proper prefix is refused, and so is one byte more.
TEST_P(EveryType, TruncatedOrPaddedIsRefused) {
  const Bytes packet = encode(GetParam().message);
  // Starts at 0, so the empty packet is tried too, and stops one byte short of the full packet,
  // which is valid.
  for (std::size_t n = 0; n < packet.size(); ++n)
    EXPECT_FALSE(decode(std::span(packet).first(n))) << "prefix of " << n << " bytes decoded";
  Bytes padded = packet;
  // The fields still read correctly here, so decode can refuse only by noticing that a byte is
  // left over.
  padded.push_back(0);
  EXPECT_FALSE(decode(padded));
}

INSTANTIATE_TEST_SUITE_P(Protocol, EveryType, ::testing::ValuesIn(every_type()),
                         [](const auto& info) { return info.param.name; });

// A stand-alone server accepts the game of the same build without --version.
TEST(Protocol, TheServersDefaultVersionIsTheGamesOwn) { EXPECT_EQ(kApplicationVersion, game_version); }

// A type added to the Message variant without a row fails here. Equal counts suffice because gtest
// rejects duplicate test names and each name is checked against its message's type.
TEST(Protocol, EveryTypeIsInTheTable) { EXPECT_EQ(every_type().size(), std::variant_size_v<Message>); }

TEST(Protocol, OversizedPacketIsRefusedBeforeItsFieldsAreRead) {
  // Starting from a real state packet keeps the type byte valid, so the limit that applies is the
  // one for state.
  Bytes packet = encode(State{1, 2, {}});
  packet.resize(size_limit(MessageType::state) + 1, 0);
  EXPECT_FALSE(decode(packet));
}

// Unlike in Case, the name only labels a failure, so it describes the broken bound and not the
// message type.
struct BadCase {
  std::string name;
  Message message;
};

// A player card is the largest call the game sends: twelve arguments, its
// picture the largest byte array allowed.
TEST(Protocol, APlayerCardFitsOneCall) {
  // The explicit std::string and std::int32_t choose the argument's alternative, which must come
  // back the same for the comparison to hold.
  const Message card = Call{0,
                            "setdataonjoin",
                            {std::int32_t{1}, std::string("Sam"), std::string("1800"), std::string("United Kingdom"),
                             std::string("GB"), std::string("3"), Bytes(kMaxBytesArg, 0x89), std::int32_t{4},
                             std::int32_t{12}, std::int32_t{6}, std::string("Pro"), std::string("Silver")}};
  const Bytes packet = encode(card);
  EXPECT_LE(packet.size(), size_limit(MessageType::call));
  // An empty optional never equals a value, so this one check covers both refusal and changed
  // content.
  EXPECT_EQ(decode(packet), card);
}

// Messages a well-behaved sender never writes: each field over its bound.
TEST(Protocol, FieldsOverTheirBoundsAreRefused) {
  // Sizes go one past the limit, so an off-by-one in a check shows. In two_large_bytes_args each
  // array is within its own bound and only the pair is too much.
  const std::vector<BadCase> cases = {
      {"long_nickname", Hello{"1.1", std::string(kMaxNickname + 1, 'n')}},
      {"long_room_name", CreateRoom{std::string(kMaxRoomName + 1, 'r'), {}, {}}},
      {"zero_max_players", CreateRoom{"r", {0, true, true}, {}}},
      {"too_many_players", CreateRoom{"r", {kMaxRoomPlayers + 1, true, true}, {}}},
      {"too_many_properties", CreateRoom{"r", {}, std::vector<Property>(kMaxProperties + 1, {"k", "v"})}},
      {"empty_call_name", Call{0, "", {}}},
      {"too_many_args", Call{0, "c", std::vector<CallArg>(kMaxCallArgs + 1, std::int32_t{1})}},
      {"long_string_arg", Call{0, "c", {std::string(kMaxStringArg + 1, 's')}}},
      {"large_bytes_arg", Call{0, "c", {Bytes(kMaxBytesArg + 1, 0)}}},
      {"two_large_bytes_args", Call{0, "c", {Bytes(kMaxBytesArg, 0), Bytes(kMaxBytesArg, 0)}}},
      {"nan_arg", Call{0, "c", {std::numeric_limits<float>::quiet_NaN()}}},
      {"infinite_position", CreateObject{"car", {{std::numeric_limits<float>::infinity(), 0, 0}, {0, 0, 0, 1}}}},
      {"empty_template", CreateObject{"", {}}},
      {"large_state", State{1, 2, Bytes(kMaxState + 1, 0)}},
  };
  for (const BadCase& c : cases) EXPECT_FALSE(decode(encode(c.message))) << c.name;
}

TEST(Protocol, UnknownTypesAndBadBytesAreRefused) {
  EXPECT_FALSE(decode(Bytes{}));
  EXPECT_FALSE(decode(Bytes{0}));
  // Together with 0 above, this probes the values just outside the range of type bytes.
  EXPECT_FALSE(decode(Bytes{kLastType + 1}));
  EXPECT_FALSE(decode(Bytes{255}));
  Bytes options = encode(SetRoomOptions{{2, true, true}});
  // Byte 0 is the type and byte 1 the player limit, so index 2 is the first of the two booleans.
  options[2] = 2;  // a boolean that is neither 0 nor 1
  EXPECT_FALSE(decode(options));
  Bytes call = encode(Call{0, "c", {std::int32_t{1}}});
  // The offset skips the type (1), the leading number (4), the name's length (2), the name "c" (1)
  // and the argument count (1), reaching the first tag at index 9. A longer name would move it.
  call[1 + 4 + 2 + 1 + 1] = 9;  // an argument tag no writer uses
  EXPECT_FALSE(decode(call));
}

}  // namespace
}  // namespace protocol
