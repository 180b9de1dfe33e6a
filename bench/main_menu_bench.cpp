// The main menu (build index 2) without a window: building the scene once the
// art exists (target: under 50 ms), and one frame of its simulation with the
// camera turning, the music rotating and the top bar watching for payouts
// (target: under 1 ms). The windowed frame rate is render_bench's BM_MainMenu.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "game/art/art.h"
#include "game/profile/pref_keys.h"
#include "game/scenes/scenes.h"
#include "game/session/build_index.h"

namespace {

// A driver who has had the first car, so the main panel is what shows.
void returning_driver(eng::PrefStore& store) {
  store.set_int(pref_keys::racedemo, 2);
  store.set_int(pref_keys::tutorial, 1);
  store.set_int(pref_keys::enter_in_game, 1);
}

void BM_BuildMainMenu(benchmark::State& state) {
  eng::PrefStore store;
  eng::set_current_prefs(&store);
  returning_driver(store);
  game::art::build_art();
  eng::World world;
  game::register_templates(world);
  game::register_scenes(world);
  // The first build also paints the menu's own pictures (rounded panels, stars, padlock).
  const auto t0 = std::chrono::steady_clock::now();
  world.load_scene_now(game::index_of(game::BuildIndex::main_menu));
  const double first_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  for (auto _ : state) world.load_scene_now(game::index_of(game::BuildIndex::main_menu));
  state.counters["first_build_ms"] = first_ms;
  state.counters["components"] = static_cast<double>(world.components().size());
  eng::set_current_prefs(nullptr);
}
BENCHMARK(BM_BuildMainMenu)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_MenuFrameSimulation(benchmark::State& state) {
  eng::PrefStore store;
  eng::set_current_prefs(&store);
  returning_driver(store);
  eng::World world;
  game::register_templates(world);
  game::register_scenes(world);
  world.load_scene_now(game::index_of(game::BuildIndex::main_menu));
  for (int i = 0; i < 120; ++i) world.tick(1.0 / 60);  // past the entrance
  for (auto _ : state) world.tick(1.0 / 60);
  state.counters["components"] = static_cast<double>(world.components().size());
  state.counters["scene"] = world.active_scene_build_index();
  eng::set_current_prefs(nullptr);
}
BENCHMARK(BM_MenuFrameSimulation)->Unit(benchmark::kMicrosecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
