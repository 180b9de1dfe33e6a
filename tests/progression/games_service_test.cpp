// Sign-in, the guest path, the late picture, the beginner status and the
// service's screens, on the stand-in games service.
#include <gtest/gtest.h>

#include <regex>

#include "../analytics/standin_fixture.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/profile/pref_keys.h"
#include "game/profile/session_state.h"
#include "game/progression/games_service_demo.h"
#include "platform/standin_games_service.h"

namespace {

using game::GamesServiceDemo;

// Fixture for one games service screen per test. The component pointers stay null until
// enable_screen() has run, and the objects behind them belong to the world, so the fixture frees
// nothing.
class GamesService : public standin_test::StandinWorld {
 protected:
  // Half a second leaves room to look at the screen both before and after the picture arrives. A
  // test that wants another delay overrides it before calling enable_screen().
  GamesService() { config.set_float(platform::kPictureDelayKey, 0.5); }
  // SessionState is static and outlives the fixture, so without this a picture set by one test
  // could still be there in the next.
  ~GamesService() override { game::reset_session(); }

  // Builds the screen under an inactive root and activates it last, so the component finds its
  // references already assigned when it starts. Anything a test needs in the config, the store or
  // the current scene has to be set before this call, because sign-in and the beginner status
  // begin with the activation.
  GamesServiceDemo& enable_screen() {
    eng::GameObject& root = world.create("games_service");
    root.set_active(false);
    auto& demo = root.add<GamesServiceDemo>();
    picture = &world.create("xys", &root).add<eng::Image>();
    name = &world.create("username", &root).add<eng::Text>();
    status = &world.create("status", &root).add<eng::Text>();
    licence = &world.create("licence", &root).add<eng::Text>();
    player_status = &world.create("player_status", &root).add<eng::Text>();
    player_class = &world.create("player_class", &root).add<eng::Text>();
    bar = &world.create("xp_bar", &root).add<eng::Image>();
    demo.xys = picture;
    demo.username = name;
    demo.status = status;
    demo.driving_license_type = licence;
    demo.player_status = player_status;
    demo.player_driving_class = player_class;
    demo.xp_bar = bar;
    demo.dummy_sprite = placeholder;
    root.set_active(true);
    return demo;
  }

  // Compared by pointer: a test recognises the fallback because the image holds this very sprite.
  std::shared_ptr<eng::Sprite> placeholder = std::make_shared<eng::Sprite>();
  eng::Image* picture = nullptr;
  eng::Image* bar = nullptr;
  eng::Text *name = nullptr, *status = nullptr, *licence = nullptr, *player_status = nullptr, *player_class = nullptr;
};

// With the 0.5 s delay, the check at 0.1 s finds the name but no picture, and the one at 0.7 s
// finds both. The last run goes on to 16.7 s, past the 15 s fallback, to show that the fallback
// leaves a delivered picture alone.
TEST_F(GamesService, LocalSignInTakesTheAccountNameAndThePictureArrivesLater) {
  enable_screen();
  run_seconds(0.1);
  EXPECT_EQ(name->text, platform::local_account_name());
  EXPECT_EQ(store.get_string(pref_keys::avatar_name), platform::local_account_name());
  EXPECT_EQ(store.get_int(pref_keys::log_with_google), 1);
  EXPECT_EQ(picture->sprite, nullptr) << "the picture comes after its delay";
  run_seconds(0.6);
  ASSERT_NE(picture->sprite, nullptr);
  ASSERT_NE(picture->sprite->texture, nullptr);
  EXPECT_EQ(picture->sprite->texture->width, 64);
  EXPECT_EQ(game::SessionState::avtar_sprite, picture->sprite) << "the player's picture for the whole game";
  run_seconds(16);
  EXPECT_NE(picture->sprite, placeholder) << "a delivered picture is not replaced";
}

// The number has one to three digits, so "Guest7" and "Guest482" both match. The placeholder is in
// place after 0.1 s: a failed sign-in does not wait out the fifteen seconds.
TEST_F(GamesService, FailedSignInMakesANumberedGuest) {
  config.set_string(platform::kSignInKey, "fail");
  enable_screen();
  run_seconds(0.1);
  EXPECT_TRUE(std::regex_match(store.get_string(pref_keys::avatar_name), std::regex("Guest[0-9]{1,3}")))
      << store.get_string(pref_keys::avatar_name);
  EXPECT_EQ(name->text, store.get_string(pref_keys::avatar_name));
  EXPECT_EQ(picture->sprite, placeholder);
  EXPECT_EQ(game::SessionState::avtar_sprite, placeholder);
}

// The delay of 1000 s lies far beyond the test, and the checks at 14.5 s and 15.5 s bracket the
// fallback.
TEST_F(GamesService, PictureThatNeverArrivesFallsBackAfterFifteenSeconds) {
  config.set_float(platform::kPictureDelayKey, 1000);
  enable_screen();
  run_seconds(14.5);
  EXPECT_EQ(picture->sprite, nullptr);
  run_seconds(1);
  EXPECT_EQ(picture->sprite, placeholder);
}

// The flag is the one a sign-in leaves behind. With it set beforehand no attempt is made, and the
// empty name shows that no guest is made up either.
TEST_F(GamesService, AnEarlierAttemptSkipsSignIn) {
  store.set_int(pref_keys::log_with_google, 1);
  enable_screen();
  run_seconds(1);
  EXPECT_EQ(platform::installed_games_service()->sign_in_attempts(), 0);
  EXPECT_EQ(store.get_string(pref_keys::avatar_name), "");
}

// No time is run here: the texts, the bar and the stored XP are expected as soon as the activation
// returns. The 0.07 is both the stored float and the bar's fill.
TEST_F(GamesService, BeginnerStatusOnAFreshProfile) {
  enable_screen();
  EXPECT_TRUE(store.has_key(pref_keys::xp));
  EXPECT_FLOAT_EQ(store.get_float(pref_keys::xp), 0.07f);
  EXPECT_EQ(store.get_int(pref_keys::xp), 0) << "read as an integer it is still no XP";
  EXPECT_EQ(status->text, "NOOB");
  EXPECT_EQ(licence->text, "CLASS D");
  EXPECT_FLOAT_EQ(bar->fill_amount(), 0.07f);
  EXPECT_EQ(player_status->text, "") << "the lobby texts belong to the lobby";
  EXPECT_FALSE(store.has_key(pref_keys::playerstatus));
}

TEST_F(GamesService, BeginnerStatusInTheLobbyIsStored) {
  // Scene 3 acts as the lobby, and its builder adds nothing. It is loaded first because the screen
  // picks its texts while it is being activated.
  world.set_scene(3, [](eng::World&) {});
  world.load_scene_now(3);
  enable_screen();
  EXPECT_EQ(player_status->text, "NOOB");
  EXPECT_EQ(player_class->text, "[CLASS D]");
  EXPECT_EQ(store.get_string(pref_keys::playerstatus), "NOOB");
  EXPECT_EQ(store.get_string(pref_keys::player_driving_class), "[CLASS D]");
}

// A single point of XP is enough to leave the beginner path, and the stored integer must not be
// overwritten with 0.07.
TEST_F(GamesService, EarnedXpIsNotABeginner) {
  store.set_int(pref_keys::xp, 1);
  enable_screen();
  EXPECT_EQ(status->text, "");
  EXPECT_EQ(store.get_int(pref_keys::xp), 1);
}

TEST_F(GamesService, LeaderboardListsTheRaceStatisticsAndCloses) {
  store.set_int(pref_keys::gameplayed, 7);
  store.set_int(pref_keys::wongames, 4);
  auto& demo = enable_screen();
  run_seconds(0.1);
  demo.OnLogOut();
  EXPECT_FALSE(platform::installed_games_service()->is_authenticated());
  demo.OnShowLeaderBoard();  // signed out, and still shown
  eng::GameObject* body = world.find("GamesLeaderboard/panel/body");
  ASSERT_NE(body, nullptr);
  const std::string& rows = body->get<eng::Text>()->text;
  EXPECT_NE(rows.find("Races played: 7"), std::string::npos) << rows;
  EXPECT_NE(rows.find("Races won: 4"), std::string::npos) << rows;
  // The path also fixes the names of the objects inside the panel. A frame is run after the press
  // before the panel is expected to be gone.
  ASSERT_TRUE(world.find("GamesLeaderboard/panel/close")->get<eng::Button>()->press());
  frame();
  EXPECT_EQ(world.find("GamesLeaderboard"), nullptr);
  demo.OnShowAchievement();
  EXPECT_NE(world.find("GamesAchievements"), nullptr);
}

}  // namespace
