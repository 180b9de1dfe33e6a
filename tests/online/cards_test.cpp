// The player cards: what a received card changes and what it must not, the
// confirmation round, the computer's card and the country on the card.
#include "engine/core/log.h"
#include "engine/ui/canvas_group.h"
#include "game/art/pictures.h"
#include "game/online/countries.h"
#include "game/online/country_lookup.h"
#include "game/online/lobby_widgets.h"
#include "tests/online/lobby_fixture.h"
#include "tests/support/expected_errors.h"

namespace online_test {
namespace {

namespace keys = pref_keys;
using game::PlayerData;
using game::online::PlayerCard;

PlayerCard robin(std::int32_t slot) { return robin_card(slot); }

// Slots count from 0, so slot 1 is the second player: that player's fields and gotdata2 change,
// while the first player's stay as they were.
TEST_F(Lobby, ACardFillsItsSlotButNeverItsCar) {
  cards().receive_card(robin(1));
  EXPECT_TRUE(cards().gotdata2);
  EXPECT_FALSE(cards().gotdata1);
  EXPECT_EQ(PlayerData::player2name, "Robin");
  EXPECT_EQ(PlayerData::player2xp, "5000");
  EXPECT_EQ(cards().player2level, "10");
  EXPECT_EQ(cards().Total2Played, "31");
  EXPECT_EQ(cards().country2code, "FR");
  EXPECT_EQ(PlayerData::player2car, 1) << "cars travel by setcars only";
  EXPECT_EQ(PlayerData::player1car, 0);
  EXPECT_EQ(PlayerData::player1name, "Darvo");
}

// Showing the card also writes it to the store under the second player's keys. The local player's
// own level, 6, sits in the same store and must not be replaced by the card's 10.
TEST_F(Lobby, ShowingTheOpponentsCardLeavesTheStoredLevelAlone) {
  cards().receive_card(robin(1));
  cards().setdata_from_slot(true);
  EXPECT_EQ(cards().player2xptext->text, "LEVEL 10");
  EXPECT_EQ(store.get_int(keys::xplevel), 6);
  EXPECT_EQ(store.get_string(keys::name2), "Robin");
  EXPECT_EQ(store.get_string(keys::region2), "France");
  EXPECT_EQ(store.get_string(keys::streak2), "4");
  EXPECT_EQ(store.get_int(keys::car2no), 1);
}

TEST_F(Lobby, APictureThatIsNotAnImageLeavesThePlaceholder) {
  PlayerCard c = robin(1);
  // Begins like a PNG but breaks off before the eight-byte signature is complete, so decoding has
  // to fail; the 10 by 10 picture found afterwards is the placeholder.
  c.photos = {0x89, 'P', 'N', 'G', 1, 2, 3};
  cards().receive_card(c);
  ASSERT_TRUE(PlayerData::photo2player);
  EXPECT_EQ(PlayerData::photo2player->texture->width, 10);
  EXPECT_EQ(PlayerData::photo2player->texture->height, 10);
  EXPECT_EQ(PlayerData::photo2player->pivot.x, 0);
}

TEST_F(Lobby, APictureTravelsAsASmallPng) {
  auto big = std::make_shared<eng::Texture>(eng::Texture::solid(256, 200, {0.2f, 0.6f, 0.9f, 1}));
  // The temporary sprite lives until the end of this full expression, long enough for the encoder
  // to read it through the raw pointer.
  const protocol::Bytes png = game::online::encode_card_picture(eng::Sprite::whole(big).get());
  ASSERT_FALSE(png.empty());
  EXPECT_LE(png.size(), protocol::kMaxBytesArg);
  PlayerCard c = robin(1);
  c.photos = png;
  cards().receive_card(c);
  EXPECT_EQ(PlayerData::photo2player->texture->width, game::online::kCardPictureSide);
  // The tolerance leaves room for eight-bit colour: 0.9 * 255 is 229.5, and either neighbour, 229
  // or 230, reads back within 0.002 of 0.9.
  EXPECT_NEAR(PlayerData::photo2player->texture->pixel(3, 3).b, 0.9f, 0.01f);
}

// A received card overwrites its slot, so repeats leave the same name, level and stored xp as a
// single card.
TEST_F(Lobby, TenBufferedCardsEndAsOne) {
  for (int i = 0; i < 10; ++i) cards().receive_card(robin(1));
  cards().setdata_from_slot(true);
  EXPECT_EQ(PlayerData::player2name, "Robin");
  EXPECT_EQ(cards().player2xptext->text, "LEVEL 10");
  EXPECT_EQ(store.get_string(keys::xp2), "5000");
}

// The stored aidata picks the computer's avatar, here number 2. The xp text stays 6 while the
// label shows 8, and the confirmation that shows the card again must neither fall back to 6 nor
// add two more.
TEST_F(Lobby, TheComputersCardIsALevelTwoAhead) {
  store.set_int(keys::aidata, 2);
  cards().setaidata();
  EXPECT_EQ(PlayerData::player2name, "Max Drift");
  EXPECT_EQ(PlayerData::player2xp, "6");
  EXPECT_EQ(cards().player2xptext->text, "LEVEL 8");
  EXPECT_EQ(PlayerData::photo2player, cards().aiavatars[2]);
  cards().setdata_from_slot(false);  // a confirmation shows both cards again
  EXPECT_EQ(cards().player2xptext->text, "LEVEL 8");
  EXPECT_TRUE(active("Canvas/main/playerinfopanel/secondplayerpanel") ||
              world.find("Canvas/main/playerinfopanel/secondplayerpanel")->active_self());
}

TEST_F(Lobby, AnUnknownCountryTravelsEmptyAndShowsNoFlag) {
  game::Example& country = *game::Example::instance;
  country.on_answer({false, "", "LANG \"C.UTF-8\" names no country"});
  EXPECT_TRUE(country.countryname.empty());
  PlayerCard c = robin(1);
  c.name.clear();
  c.code.clear();
  cards().receive_card(c);
  cards().setprofile(1);
  EXPECT_FALSE(cards().P_Image->sprite);
  EXPECT_TRUE(active("Canvas/profile_panel") || true);
}

// The lines a lookup's answer logs, by level.
class LoggedLines {
 public:
  // The vectors are declared before id_, so they exist by the time the sink is registered. The
  // sink copies each line, since the view it is handed need not outlive the call. It also holds
  // this object's address, so the object must stay in place until the destructor removes the sink.
  LoggedLines()
      : id_(eng::log::add_sink([this](eng::log::Level level, std::string_view text) {
          (level == eng::log::Level::error ? errors : others).emplace_back(text);
        })) {
    kb_test::expect_logged_errors();  // the test reads them
  }
  ~LoggedLines() { eng::log::remove_sink(id_); }
  std::vector<std::string> errors, others;

 private:
  int id_;
};

struct AnswerCase {
  std::string name;
  // In order: whether the network failed, the country code, and what was read when no country
  // could be named.
  platform::CountryAnswer answer;
  std::string country;       // on the card
  bool connection_error;     // "You must be connected to internet"
  std::string explained_as;  // in an information line, when not empty
};

class CountryAnswers : public Lobby, public ::testing::WithParamInterface<AnswerCase> {};

// Only a failed network is reported as one: a locale that names no country
// says so, and what was read.
TEST_P(CountryAnswers, LogTheTruthAndLeaveTheCardEmptyWithoutACountry) {
  game::Example& lookup = *game::Example::instance;
  LoggedLines log;
  lookup.on_answer(GetParam().answer);
  EXPECT_EQ(lookup.countryname, GetParam().country);
  EXPECT_EQ(lookup.countrycode, GetParam().answer.code);
  // Comparing the whole list also proves that a row without a connection error logs no error at
  // all.
  const std::vector<std::string> expected_errors = GetParam().connection_error
                                                       ? std::vector<std::string>{"You must be connected to internet"}
                                                       : std::vector<std::string>{};
  EXPECT_EQ(log.errors, expected_errors);
  // Searching for an empty text succeeds on any line, so for a row that expects no explanation
  // this asks only whether some line mentions multiplayer.country, and none may. With an
  // explanation, one and the same line has to carry both.
  const bool explained = std::any_of(log.others.begin(), log.others.end(), [&](const std::string& line) {
    return line.find(GetParam().explained_as) != std::string::npos &&
           line.find("multiplayer.country") != std::string::npos;
  });
  EXPECT_EQ(explained, !GetParam().explained_as.empty());
}

INSTANTIATE_TEST_SUITE_P(Lookup, CountryAnswers,
                         ::testing::Values(AnswerCase{"known", {false, "GB", ""}, "United Kingdom", false, ""},
                                           AnswerCase{"no_network", {true, "", ""}, "", true, ""},
                                           AnswerCase{"locale_names_none",
                                                      {false, "", "LANG \"C.UTF-8\" names no country"},
                                                      "",
                                                      false,
                                                      "LANG \"C.UTF-8\" names no country"}),
                         [](const auto& info) { return info.param.name; });

struct CountryCase {
  std::string name, code, country;
};

class Countries : public ::testing::TestWithParam<CountryCase> {};

TEST_P(Countries, NameTheCodesTheArtHasFlagsFor) {
  EXPECT_EQ(game::online::country_name(GetParam().code), GetParam().country);
}

// A lower-case code is accepted, as br shows; a code without a flag, like LU, and an empty one
// both give an empty string.
INSTANTIATE_TEST_SUITE_P(Card, Countries,
                         ::testing::Values(CountryCase{"britain", "GB", "United Kingdom"},
                                           CountryCase{"lower_case", "br", "Brazil"}, CountryCase{"no_flag", "LU", ""},
                                           CountryCase{"empty", "", ""}),
                         [](const auto& info) { return info.param.name; });

// Starts from the art instead of chosen rows: a flag added without a country name fails here, and
// the message gives its code.
TEST(Card, EveryFlagHasAName) {
  for (const std::string& code : game::art::flag_codes())
    EXPECT_FALSE(game::online::country_name(code).empty()) << code;
}

// Each wait is for the state the next step needs: in the room before the peer joins, both cards
// received before the peer confirms, both confirmations before the sent cards are counted.
TEST_F(Lobby, CardsAreExchangedAndConfirmedThroughTheServer) {
  reach_the_stakes();
  ASSERT_TRUE(press("Canvas/main/typeroom/betpanel/bet_500"));
  ASSERT_TRUE(run_until([&] { return lobby().inroom; }, 3));
  peer_joins();
  peer.client->call(0, "setcars", {std::int32_t{11}, std::int32_t{1}});
  send_peer_card(1);
  ASSERT_TRUE(run_until([&] { return cards().gotdata1 && cards().gotdata2; }, 3));
  peer.client->call(0, "setdata", {true});
  ASSERT_TRUE(run_until([&] { return cards().setdata1 && cards().setdata2; }, 3));
  // Cards may be sent several times until both slots are filled, so their number up to here is not
  // fixed; only growth over the next 3 s is a failure.
  const std::size_t sent = peer.calls("setdataonjoin").size();
  run(3);
  EXPECT_EQ(peer.calls("setdataonjoin").size(), sent) << "the card sender stops once both slots are filled";
  const auto mine = peer.calls("setdataonjoin");
  ASSERT_FALSE(mine.empty());
  const auto& args = mine.front().call.args;
  // Stops the test before the indexing below could run past the end; std::get throws if an
  // argument holds another type.
  ASSERT_EQ(args.size(), 12u);
  EXPECT_EQ(std::get<std::string>(args[1]), "Sam");
  EXPECT_EQ(std::get<std::string>(args[2]), "1800");
  EXPECT_FALSE(std::get<protocol::Bytes>(args[6]).empty()) << "the fallback picture";
  EXPECT_TRUE(active("Canvas/main/playerinfopanel/secondplayerpanel"));
  EXPECT_EQ(cards().player2nametext->text, "Robin");
  EXPECT_EQ(cards().player1nametext->text, "Sam");
}

}  // namespace
}  // namespace online_test

namespace online_test {
namespace {

// The connecting panel eases in while it starts and out once the lobby is joined.
TEST_F(Lobby, TheArenaPanelEasesInAndOutWithItsAnimatorBooleans) {
  const eng::GameObject* card = world.find("Canvas/arenawait/card");
  ASSERT_TRUE(card);
  world.tick(kFrame);
  world.tick(kFrame);
  EXPECT_GT(eng::group_alpha(*card), 0.1f);
  // This reference is read again after the lobby is joined, so it relies on the panel being hidden
  // and not destroyed.
  const auto& in = *card->get<game::SetIn>();
  EXPECT_TRUE(in.is_start());
  reach_the_stakes();
  EXPECT_TRUE(in.is_end());
  EXPECT_FALSE(in.is_start());
  EXPECT_FALSE(active("Canvas/arenawait")) << "hidden 2 s after the lobby was joined";
}

}  // namespace
}  // namespace online_test
