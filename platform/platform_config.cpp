/*
 * Declares the platform settings with their defaults and accepted values, and reads the advert
 * ones back. Both sides build advert keys through ad_setting_key(), so the schema and
 * ad_settings() agree on the names. The kFormats table decides which network and format pairs get
 * settings at all, and network_has_format() has to match it.
 */
#include "platform/platform_config.h"

#include <fmt/format.h>

#include "engine/app/current_config.h"
#include "platform/country.h"
#include "protocol/net_conditions.h"

namespace platform {
namespace {

struct FormatDefaults {
  AdNetworkId network;
  AdFormat format;
  double load_delay;
  double show_seconds;
};

// Banners are never shown full screen, so they have no show length.
constexpr FormatDefaults kFormats[] = {
    {AdNetworkId::first, AdFormat::banner, 0.5, 0},    {AdNetworkId::first, AdFormat::interstitial, 1.0, 3},
    {AdNetworkId::first, AdFormat::rewarded, 1.0, 5},  {AdNetworkId::second, AdFormat::interstitial, 1.0, 3},
    {AdNetworkId::second, AdFormat::rewarded, 1.0, 5},
};

void add_ad_formats(eng::ConfigSchema& schema) {
  schema.set_section_comment("standin_ads",
                             "Stand-in advert networks: whether each format loads, how long it takes and shows");
  // Each row yields a fill and a load delay, and all but banners a show length: the five rows make
  // 14 settings.
  for (const FormatDefaults& f : kFormats) {
    const auto what = fmt::format("the {} network's {}", network_name(f.network), format_name(f.format));
    schema.add_bool(ad_setting_key(f.network, f.format, "fill"), true,
                    fmt::format("Whether {} loads when requested", what));
    schema.add_float(ad_setting_key(f.network, f.format, "load_delay"), f.load_delay,
                     fmt::format("Seconds {} takes to load", what), eng::config_range(0.0, 600.0));
    if (f.format != AdFormat::banner) {
      schema.add_float(ad_setting_key(f.network, f.format, "show_seconds"), f.show_seconds,
                       fmt::format("Seconds {} stays on screen", what), eng::config_range(0.0, 600.0));
    }
  }
  // One result for the whole second network, not one per format.
  schema.add_string(std::string(kSecondResultKey), "finished",
                    "What the second network reports for an advert watched to the end: "
                    "\"finished\", \"skipped\" or \"failed\"",
                    eng::config_one_of(std::vector<std::string>{"finished", "skipped", "failed"}));
}

void add_multiplayer(eng::ConfigSchema& schema) {
  schema.add_string(std::string(kServerKey), "auto",
                    "\"auto\": the room server at host and port, or one this game starts when nothing answers there "
                    "on this machine; \"external\": only the server at host and port",
                    eng::config_one_of(std::vector<std::string>{"auto", "external"}));
  schema.add_string(std::string(kHostKey), "127.0.0.1", "Address of the room server (kerbside-server)",
                    eng::config_name());
  // Port 0 is refused, so the setting always names a definite port.
  schema.add_int(std::string(kPortKey), kDefaultPort, "UDP port of the room server",
                 eng::config_range(std::int64_t{1}, std::int64_t{65535}));
  schema.add_string(std::string(kSimulateKey), "",
                    "Network conditions to simulate, e.g. \"latency=120ms jitter=20ms loss=2%\"",
                    eng::ConfigRule{"latency=MSms jitter=MSms loss=PERCENT%", [](const eng::ConfigValue& v) {
                                      // Uses the same parser that the harness commands read the
                                      // setting back with, so a text accepted here parses there
                                      // too.
                                      const auto* s = std::get_if<std::string>(&v);
                                      return s && protocol::parse_net_conditions(*s).conditions.has_value();
                                    }});
  schema.add_string(std::string(kCountryKey), "",
                    "Two-letter country code for the player's card; \"\" takes the locale's",
                    eng::ConfigRule{"two letters or \"\"", [](const eng::ConfigValue& v) {
                                      // The empty string is let through before country_code() is
                                      // asked; any other text must give a non-empty code.
                                      const auto* s = std::get_if<std::string>(&v);
                                      return s && (s->empty() || !country_code(*s, nullptr, nullptr).empty());
                                    }});
}

}  // namespace

std::string_view network_name(AdNetworkId network) { return network == AdNetworkId::first ? "first" : "second"; }

std::string_view format_name(AdFormat format) {
  switch (format) {
    case AdFormat::banner: return "banner";
    case AdFormat::interstitial: return "interstitial";
    case AdFormat::rewarded: return "rewarded";
  }
  // Reached only by a value outside the enumeration, since each format returns above.
  return "?";
}

// Mirrors kFormats, where the second network has no banner row. A new row there needs a change
// here as well.
bool network_has_format(AdNetworkId network, AdFormat format) {
  return network == AdNetworkId::first || format != AdFormat::banner;
}

// These names are what users write in the configuration, so changing the pattern or the names it
// is built from orphans existing settings. The second network's rewarded load delay, for example,
// is "standin_ads.second.rewarded.load_delay".
std::string ad_setting_key(AdNetworkId network, AdFormat format, std::string_view setting) {
  return fmt::format("standin_ads.{}.{}.{}", network_name(network), format_name(format), setting);
}

// Reads the current configuration on each call, so a change made by a script shows at the next
// one. Ask only for pairs that network_has_format() accepts, because the schema declares no keys
// for the second network's banner.
AdFormatSettings ad_settings(AdNetworkId network, AdFormat format) {
  const eng::Config& config = eng::config();
  AdFormatSettings s;
  s.fill = config.get_bool(ad_setting_key(network, format, "fill"));
  s.load_delay = config.get_float(ad_setting_key(network, format, "load_delay"));
  // Banners have no such key in the schema, so show_seconds keeps the struct's default of 5 for
  // them, which means nothing there.
  if (format != AdFormat::banner) s.show_seconds = config.get_float(ad_setting_key(network, format, "show_seconds"));
  return s;
}

// The schema has to be filled here before the settings are read; a key added to the header needs
// its entry, default and rule in this function or one of its two helpers.
void add_platform_config(eng::ConfigSchema& schema) {
  add_ad_formats(schema);
  schema.set_section_comment("analytics", "Stand-in analytics: JSON lines in analytics/ of the profile directory");
  schema.add_bool(std::string(kAnalyticsEnabledKey), true, "Collect analytics events; false writes nothing");
  schema.set_section_comment("games_service", "Stand-in games service");
  schema.add_string(std::string(kSignInKey), "local",
                    "\"local\" signs in as this computer's user; \"fail\" makes the player a guest",
                    eng::config_one_of(std::vector<std::string>{"local", "fail"}));
  schema.add_float(std::string(kPictureDelayKey), 0.5, "Seconds after sign-in until the player's picture arrives",
                   eng::config_range(0.0, 600.0));
  schema.add_string(std::string(kLeaderboardKey), "kerbside-leaderboard", "Identifier of the leaderboard shown",
                    eng::config_name());
  schema.set_section_comment("network", "Network reachability");
  schema.add_string(std::string(kReachableKey), "auto",
                    "\"auto\": reachable while any non-loopback interface is up; \"true\" or \"false\" override it",
                    eng::config_one_of(std::vector<std::string>{"auto", "true", "false"}));
  add_multiplayer(schema);
}

}  // namespace platform
