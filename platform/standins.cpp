#include "platform/standins.h"

#include <memory>
#include <vector>

#include "engine/app/current_config.h"
#include "engine/core/world.h"
#include "platform/jsonl_analytics.h"
#include "platform/standin_ads.h"
#include "platform/standin_games_service.h"
#include "platform/timers.h"

namespace platform {
namespace {

struct Installed {
  eng::World* world = nullptr;
  std::vector<int> hooks;
  std::unique_ptr<JsonlFirstAnalytics> first_analytics;
  std::unique_ptr<JsonlSecondAnalytics> second_analytics;
  std::unique_ptr<StandinFirstNetwork> first_network;
  std::unique_ptr<StandinSecondNetwork> second_network;
  std::unique_ptr<StandinGamesService> games;
};

// Built on first use; install, uninstall, the flush hook and the accessors below all work on this
// one object.
Installed& installed() {
  static Installed s;
  return s;
}

// The game's own placement names, when its configuration has them.
std::string placement_or(std::string_view key, std::string_view fallback) {
  const eng::Config& config = eng::config();
  return config.find(key) ? config.get_string(key) : std::string(fallback);
}

// The checks matter because uninstall_standins() calls this even when nothing is installed.
void flush_analytics() {
  Installed& s = installed();
  if (s.first_analytics) s.first_analytics->journal().flush();
  if (s.second_analytics) s.second_analytics->journal().flush();
}

}  // namespace

void install_standins(eng::World& world, const std::filesystem::path& profile_dir) {
  // On a first install this finds nothing to remove. Without it, a second install on the same
  // world would leave the old hooks in place and tick the timers twice a frame.
  uninstall_standins();
  Installed& s = installed();
  s.world = &world;
  s.first_analytics = std::make_unique<JsonlFirstAnalytics>(profile_dir / "analytics" / "first.jsonl");
  s.second_analytics = std::make_unique<JsonlSecondAnalytics>(profile_dir / "analytics" / "second.jsonl");
  s.first_network = std::make_unique<StandinFirstNetwork>();
  s.second_network =
      std::make_unique<StandinSecondNetwork>(placement_or("ads.second.interstitial_placement", "video"),
                                             placement_or("ads.second.rewarded_placement", "rewardedVideo"));
  s.games = std::make_unique<StandinGamesService>();
  // The setters get raw pointers while ownership stays in Installed, so these must be cleared
  // before the objects are reset.
  set_first_analytics(s.first_analytics.get());
  set_second_analytics(s.second_analytics.get());
  set_first_ad_network(s.first_network.get());
  set_second_ad_network(s.second_network.get());
  set_games_service(s.games.get());
  s.hooks.push_back(world.add_hook(eng::Hook::late, [] { standin_timers().tick(); }));
  s.hooks.push_back(world.add_hook(eng::Hook::end_of_frame, flush_analytics));
}

void uninstall_standins() {
  Installed& s = installed();
  flush_analytics();
  // The stored world is used only while it is still the current one; otherwise the hook ids are
  // just forgotten.
  if (s.world && eng::World::current() == s.world) {
    for (int id : s.hooks) s.world->remove_hook(id);
  }
  s.hooks.clear();
  s.world = nullptr;
  // Pending answers belong to the services going away.
  standin_timers().clear();
  // Unregister before the resets below, so no setter is left holding a pointer to a destroyed
  // service.
  set_first_analytics(nullptr);
  set_second_analytics(nullptr);
  set_first_ad_network(nullptr);
  set_second_ad_network(nullptr);
  set_games_service(nullptr);
  s.first_analytics.reset();
  s.second_analytics.reset();
  s.first_network.reset();
  s.second_network.reset();
  s.games.reset();
}

JsonlFirstAnalytics* installed_first_analytics() { return installed().first_analytics.get(); }
JsonlSecondAnalytics* installed_second_analytics() { return installed().second_analytics.get(); }
StandinFirstNetwork* installed_first_network() { return installed().first_network.get(); }
StandinSecondNetwork* installed_second_network() { return installed().second_network.get(); }
StandinGamesService* installed_games_service() { return installed().games.get(); }

}  // namespace platform
