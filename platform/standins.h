#pragma once
// Installs the stand-in platform services for a world: both analytics services
// (writing to <profile>/analytics/), both advert networks and the games
// service, and hooks their per-frame work to the world: the timers tick in the
// late hook, the analytics files are flushed at the end of each frame, next to
// the profile's commit. Installing again replaces the previous set.
#include <filesystem>

namespace eng {
class World;
}

namespace platform {

class JsonlFirstAnalytics;
class JsonlSecondAnalytics;
class StandinFirstNetwork;
class StandinSecondNetwork;
class StandinGamesService;

void install_standins(eng::World& world, const std::filesystem::path& profile_dir);
// Flushes the analytics files, removes the hooks and the services.
void uninstall_standins();

// The installed stand-ins (nullptr when none), for tests and the harness.
JsonlFirstAnalytics* installed_first_analytics();
JsonlSecondAnalytics* installed_second_analytics();
StandinFirstNetwork* installed_first_network();
StandinSecondNetwork* installed_second_network();
StandinGamesService* installed_games_service();

}  // namespace platform
