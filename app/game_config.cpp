/*
 * Registers the game's own configuration entries and reads the numbered store links back.
 * add_game_config hands one schema to four helpers in turn, and each helper titles a section and
 * then adds string entries, each with a default, a description and a check on its value.
 * our_games_links works at the other end, on a loaded Config, and asks for keys that add_links
 * registered. The two sides share only our_games_link_count and the spelling of the key, so both
 * have to change together.
 */
#include "app/game_config.h"

#include "app/options.h"
#include "protocol/messages.h"

#include <fmt/format.h>

namespace {

void add_app(eng::ConfigSchema& schema) {
  schema.set_section_comment("app", "The application itself");
  // The default is the constant that --version prints. Overriding this entry changes what the
  // configuration reports but not the output of --version, which is answered before any
  // configuration is read.
  schema.add_string("app.version", game_version,
                    "Application version shown in the settings and sent to the multiplayer service",
                    // A longer one would never connect: the room service drops the greeting.
                    eng::config_name(protocol::kMaxVersion));
}

void add_links(eng::ConfigSchema& schema) {
  schema.set_section_comment("links", "Pages opened in the browser from the menus");
  schema.add_string("links.rate", "https://example.invalid/kerbside/rate", "Store page where players rate the game",
                    eng::config_web_link());
  schema.add_string("links.app", "https://example.invalid/kerbside/store", "The game's own store page",
                    eng::config_web_link());
  schema.add_string("links.privacy", "https://example.invalid/kerbside/privacy", "Privacy policy page",
                    eng::config_web_link());
  // Numbering starts at 1 and includes the count, so a count of 3 gives game_1, game_2 and game_3.
  // Raising the constant to 4 adds game_4 with a default ending in /4, and our_games_links picks
  // it up with no further change.
  for (int i = 1; i <= our_games_link_count; ++i) {
    schema.add_string(fmt::format("links.our_games.game_{}", i),
                      fmt::format("https://example.invalid/kerbside/our-games/{}", i),
                      fmt::format("Store page of the studio's other game number {}, as promoted in the menu", i),
                      eng::config_web_link());
  }
}

void add_ads(eng::ConfigSchema& schema) {
  schema.set_section_comment(
      "ads", "Advert networks: the first serves the banner, interstitials and rewarded videos; the second stands in");
  schema.add_string("ads.first.app_id", "kerbside-first-app", "Application identifier at the first network",
                    eng::config_name());
  schema.add_string("ads.first.banner_id", "kerbside-first-banner", "Unit identifier of the bottom banner",
                    eng::config_name());
  schema.add_string("ads.first.interstitial_id", "kerbside-first-interstitial",
                    "Unit identifier of the interstitial shown after a result", eng::config_name());
  schema.add_string("ads.first.rewarded_id", "kerbside-first-rewarded", "Unit identifier of the rewarded video",
                    eng::config_name());
  schema.add_string("ads.second.game_id", "kerbside-second-game", "Game identifier at the second network",
                    eng::config_name());
  schema.add_string("ads.second.interstitial_placement", "video", "Placement name of the second network's interstitial",
                    eng::config_name());
  schema.add_string("ads.second.rewarded_placement", "rewardedVideo",
                    "Placement name of the second network's rewarded video", eng::config_name());
}

void add_multiplayer(eng::ConfigSchema& schema) {
  schema.set_section_comment("multiplayer", "Online races (the version sent is app.version)");
  schema.add_string("multiplayer.app_id", "kerbside-multiplayer", "Application identifier at the multiplayer service",
                    eng::config_name());
  schema.add_string("multiplayer.region", "eu", "Region of the multiplayer servers to connect to", eng::config_name());
  schema.add_string("multiplayer.lobby", "default", "Lobby joined after connecting; rooms are found in it",
                    eng::config_name());
}

}  // namespace

void add_game_config(eng::ConfigSchema& schema) {
  add_app(schema);
  add_links(schema);
  add_ads(schema);
  add_multiplayer(schema);
}

// The result has our_games_link_count elements, in the order of their numbers, whatever the links
// hold.
std::vector<std::string> our_games_links(const eng::Config& config) {
  std::vector<std::string> links;
  for (int i = 1; i <= our_games_link_count; ++i) {
    // This key must match the one built in add_links character for character. The loop counts from
    // 1 while the vector counts from 0, so game_2 lands in element 1.
    links.push_back(config.get_string(fmt::format("links.our_games.game_{}", i)));
  }
  return links;
}
