// What a start costs the player, by timed runs of the game itself (median of
// several runs, each in a fresh profile):
//   - launch to the first frame on screen (the first swap of the window), with
//     a cold art cache (an empty $XDG_CACHE_HOME) and a warm one (the same
//     cache again), in an offscreen window;
//   - launch to scene 2 (the main menu) headless, past the splash and loading
//     screens' waits in game time;
//   - a headless 60-second playground run, as a multiple of real time.
// Run with SDL_VIDEODRIVER=offscreen when there is no X server.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/window/window.h"

#ifndef KERBSIDE_EXECUTABLE
#error "KERBSIDE_EXECUTABLE names the game to time"
#endif

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr int kRuns = 5;

fs::path scratch() {
  static const fs::path dir = fs::temp_directory_path() / ("kerbside_startup_bench_" + std::to_string(::getpid()));
  return dir;
}

// Seconds the game took with `args`, in a fresh profile, with `cache` as
// $XDG_CACHE_HOME, up to its exit or, given `until`, up to the moment it logs
// a line holding `until`; negative when it failed or never logged it.
double timed_run(const std::string& args, const fs::path& cache, int run, const char* until = nullptr) {
  const fs::path profile = scratch() / ("profile_" + std::to_string(run));
  fs::remove_all(profile);
  const std::string command = "XDG_CACHE_HOME='" + cache.string() +
                              "' SDL_AUDIODRIVER=dummy '" KERBSIDE_EXECUTABLE "' --profile '" + profile.string() +
                              "' " + args + " 2>&1";
  const auto start = Clock::now();
  FILE* game = ::popen(command.c_str(), "r");
  if (!game) return -1;
  double seconds = -1;
  char line[4096];
  while (std::fgets(line, sizeof line, game)) {
    if (until && seconds < 0 && std::strstr(line, until))
      seconds = std::chrono::duration<double>(Clock::now() - start).count();
  }
  const int status = ::pclose(game);
  if (!until) seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return status == 0 ? seconds : -1;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? -1 : v[v.size() / 2];
}

void report(const char* what, const std::vector<double>& runs, const char* unit = "s") {
  const bool failed = std::any_of(runs.begin(), runs.end(), [](double s) { return s < 0; });
  if (failed) {
    std::printf("%-52s failed (see the game's log)\n", what);
    return;
  }
  std::printf("%-52s %8.3f %s  (min %.3f, max %.3f)\n", what, median(runs), unit,
              *std::min_element(runs.begin(), runs.end()), *std::max_element(runs.begin(), runs.end()));
}

}  // namespace

int main() {
  fs::create_directories(scratch());
  const std::string first_frame = "--scene 0 --max-seconds 0.01";
  std::vector<double> cold, warm;
  for (int i = 0; i < kRuns; ++i) {
    const fs::path cache = scratch() / ("cache_" + std::to_string(i));
    fs::remove_all(cache);
    cold.push_back(timed_run(first_frame, cache, i, eng::Window::kFirstFrameShown));
    warm.push_back(timed_run(first_frame, cache, i, eng::Window::kFirstFrameShown));
  }
  report("launch to the first frame on screen, cold art cache", cold);
  report("launch to the first frame on screen, warm art cache", warm);

  const fs::path script = scratch() / "to_menu.txt";
  std::ofstream(script) << "until scene 2 within 30\n";
  std::vector<double> to_menu, playground;
  for (int i = 0; i < kRuns; ++i) {
    to_menu.push_back(timed_run("--headless --script '" + script.string() + "'", scratch() / "cache_0", i));
    playground.push_back(timed_run("--headless --scene 8 --max-seconds 60", scratch() / "cache_0", i));
  }
  report("launch to scene 2, headless", to_menu);
  report("headless 60 s playground run", playground);
  std::vector<double> speed;
  for (double s : playground) speed.push_back(s > 0 ? 60 / s : -1);
  report("  as a multiple of real time", speed, "x");
  fs::remove_all(scratch());
  return 0;
}
