/*
 * Checks the game's own settings as a whole: they register without errors, have usable defaults,
 * and survive being printed and parsed. Every test fills a new schema through add_game_config and
 * builds a Config from it. The game's helpers then read their values from that Config by key.
 */
#include "app/game_config.h"

#include "engine/app/application.h"
#include "engine/app/config_file.h"
#include "tests/app/log_capture.h"

#include <gtest/gtest.h>

namespace {

using eng::log::Level;

TEST(GameConfig, DeclaresTheValuesSuppliedWithTheBuild) {
  eng::ConfigSchema schema;
  LogCapture log;
  add_game_config(schema);
  // A refused key or default shows up as a logged error, so silence means that all entries were
  // accepted.
  EXPECT_EQ(log.count(Level::error), 0) << log.text(Level::error);
  eng::Config config(schema);
  EXPECT_EQ(config.get_string("app.version"), "1.1");
  for (const char* key : {"links.rate", "links.app", "links.privacy", "ads.first.app_id", "ads.first.banner_id",
                          "ads.first.interstitial_id", "ads.first.rewarded_id", "ads.second.game_id",
                          "multiplayer.app_id", "multiplayer.region", "multiplayer.lobby"}) {
    EXPECT_FALSE(config.get_string(key).empty()) << key;
  }
  EXPECT_EQ(config.get_string("ads.second.interstitial_placement"), "video");
  EXPECT_EQ(config.get_string("ads.second.rewarded_placement"), "rewardedVideo");
  for (const eng::ConfigEntry& entry : schema.entries()) {
    EXPECT_FALSE(entry.comment.empty()) << entry.key;
    if (entry.key.starts_with("links.")) {
      EXPECT_TRUE(eng::is_openable_url(config.get_string(entry.key))) << entry.key;
    }
  }
  // Checked again because reading a key with the wrong name or type logs an error as well.
  EXPECT_EQ(log.count(Level::error), 0) << log.text(Level::error);
}

TEST(GameConfig, OtherGamesLinksKeepTheirOrder) {
  eng::ConfigSchema schema;
  add_game_config(schema);
  eng::Config config(schema);
  // The names count from 1 and the list from 0, so game_2 has to appear at index 1.
  config.set_string("links.our_games.game_2", "https://example.invalid/second");
  std::vector<std::string> links = our_games_links(config);
  ASSERT_EQ(links.size(), static_cast<std::size_t>(our_games_link_count));
  EXPECT_EQ(links[1], "https://example.invalid/second");
  EXPECT_NE(links[0], links[1]);
}

TEST(GameConfig, PrintedDefaultsAreAValidStartingFile) {
  eng::ConfigSchema schema;
  add_game_config(schema);
  eng::Config config(schema);
  std::string text = eng::print_config(schema, config);
  for (const char* table : {"[app]", "[links]", "[ads]", "[ads.first]", "[ads.second]", "[multiplayer]"}) {
    EXPECT_NE(text.find(table), std::string::npos) << table;
  }
  LogCapture log;
  std::optional<eng::Config> back = eng::parse_config(schema, text, "printed");
  ASSERT_TRUE(back);
  EXPECT_EQ(log.count(Level::warning) + log.count(Level::error), 0) << text;
  // Printing the parsed values gives the same text, so a saved file does not drift when it is
  // loaded and printed again.
  EXPECT_EQ(eng::print_config(schema, *back), text);
}

}  // namespace
