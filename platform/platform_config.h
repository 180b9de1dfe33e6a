#pragma once
// Settings of the platform stand-ins: the two ad networks, the analytics
// services, the games service and network reachability. The stand-ins read them
// from eng::config() each time they need one, so the harness can change them
// while a script runs (eng::mutable_config()).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/app/config.h"

namespace platform {

// Adds the "standin_ads", "analytics", "games_service" and "network" tables.
void add_platform_config(eng::ConfigSchema& schema);

enum class AdNetworkId { first, second };
enum class AdFormat { banner, interstitial, rewarded };

std::string_view network_name(AdNetworkId network);  // "first", "second"
std::string_view format_name(AdFormat format);       // "banner", "interstitial", "rewarded"

// Whether a network serves a format at all (the second has no banner).
bool network_has_format(AdNetworkId network, AdFormat format);

// "standin_ads.first.rewarded.fill" and the like.
std::string ad_setting_key(AdNetworkId network, AdFormat format, std::string_view setting);

struct AdFormatSettings {
  bool fill = true;         // an advert is available when asked for
  double load_delay = 0.5;  // seconds from the request until it has loaded
  double show_seconds = 5;  // length of the advert on screen
};
AdFormatSettings ad_settings(AdNetworkId network, AdFormat format);

// The result the second network reports for an advert watched to the end:
// "finished", "skipped" or "failed".
inline constexpr std::string_view kSecondResultKey = "standin_ads.second.result";

inline constexpr std::string_view kAnalyticsEnabledKey = "analytics.enabled";
inline constexpr std::string_view kSignInKey = "games_service.sign_in";
inline constexpr std::string_view kPictureDelayKey = "games_service.picture_delay";
inline constexpr std::string_view kLeaderboardKey = "games_service.leaderboard";
// "auto" (the machine's interfaces), "true" or "false".
inline constexpr std::string_view kReachableKey = "network.reachable";

// The room server: "auto" tries multiplayer.host and multiplayer.port and,
// when nothing answers on this machine, serves from the game itself;
// "external" only connects (platform/room_service.h). The two-letter country
// shown on the player's card ("" takes the locale's); network conditions
// simulated on what the game sends.
inline constexpr std::string_view kServerKey = "multiplayer.server";
inline constexpr std::string_view kHostKey = "multiplayer.host";
inline constexpr std::string_view kPortKey = "multiplayer.port";
inline constexpr std::string_view kSimulateKey = "multiplayer.simulate";
inline constexpr std::string_view kCountryKey = "multiplayer.country";
inline constexpr std::int64_t kDefaultPort = 7777;

}  // namespace platform
