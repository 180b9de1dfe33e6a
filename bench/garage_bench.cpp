// The garage's costs: browsing to the next car (its copy made on the stand,
// the info panel refreshed and its look restored) and the frames around
// opening the garage, each timed on its own so a single slow frame shows:
//   - BrowseToNextCar / OpenGarageWorstFrame: the garage alone, simulation only;
//   - MainMenuOpenGarage: the main menu (build index 2) drawn at 1280x720 in a
//     hidden window (SDL_VIDEODRIVER=offscreen for llvmpipe without X): the
//     slowest of the 60 frames before the GARAGE button and of the 60 after it
//     (tick, draw, blit and swap, glFinish), and the slowest frame that browses
//     to the next car.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/bench_window.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_builder.h"
#include "game/art/art.h"
#include "game/garage_screen/garage_builders.h"
#include "game/garage_screen/modification.h"
#include "game/menu/menu_manager.h"
#include "game/profile/pref_keys.h"
#include "game/scenes/scenes.h"
#include "game/session/build_index.h"

namespace {

using bench::median;
using bench::timed_frame;
using bench::worst;

struct Garage {
  eng::World world;
  eng::GameObject* panel = nullptr;

  Garage() {
    eng::PrefStore& s = eng::prefs();
    s.set_int(pref_keys::tutorial, 1);
    s.set_int(pref_keys::carmodels, 1);
    s.set_int(pref_keys::car_n(1), 1);
    s.set_string(pref_keys::gariname, "Mustang_final");
    s.set_int(pref_keys::gariclor, 13);
    s.set_int(pref_keys::garidecal, 2);
    game::build_garage_showroom(world);
    eng::GameObject& stand = game::build_garage_stand(world);
    panel = &game::build_garage_panel(world, eng::ui::canvas(world), stand);
    panel->set_active(false);
    for (int i = 0; i < 90; ++i) world.tick(1.0 / 60);
  }
};

void BM_BrowseToNextCar(benchmark::State& state) {
  game::art::build_art();
  Garage g;
  game::Modification& garage = *game::Modification::instance.get();
  for (auto _ : state) {
    garage.next_car();
    g.world.tick(1.0 / 60);  // the old copy is destroyed at the end of the frame
  }
}
BENCHMARK(BM_BrowseToNextCar)->Unit(benchmark::kMillisecond);

// The slowest of the 30 frames after the garage's screen is shown.
void BM_OpenGarageWorstFrame(benchmark::State& state) {
  game::art::build_art();
  Garage g;
  double worst_ms = 0;
  for (auto _ : state) {
    for (int i = 0; i < 30; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      if (i == 0) g.panel->set_active(true);  // the screen shown: the garage is entered
      g.world.tick(1.0 / 60);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      worst_ms = std::max(worst_ms, ms);
    }
    state.PauseTiming();
    g.panel->set_active(false);
    g.world.tick(1.0 / 60);
    state.ResumeTiming();
  }
  state.counters["worst_frame_ms"] = worst_ms;
}
BENCHMARK(BM_OpenGarageWorstFrame)->Unit(benchmark::kMillisecond);

void BM_MainMenuOpenGarage(benchmark::State& state) {
  eng::Renderer* gl = bench::Gl::renderer_or_skip(state);
  if (!gl) return;
  eng::Renderer& renderer = *gl;
  eng::PrefStore store;
  eng::set_current_prefs(&store);
  store.set_int(pref_keys::racedemo, 2);
  store.set_int(pref_keys::enter_in_game, 1);
  store.set_int(pref_keys::tutorial, 1);
  store.set_int(pref_keys::car_n(1), 1);
  store.set_int(pref_keys::carmodels, 1);
  std::vector<double> before, after, browse;
  for (auto _ : state) {
    eng::World world;
    game::register_templates(world);
    game::register_scenes(world);
    world.load_scene_now(game::index_of(game::BuildIndex::main_menu));
    for (int i = 0; i < 90; ++i) timed_frame(world, renderer);  // the entrance and the first pictures
    for (int i = 0; i < 60; ++i) before.push_back(timed_frame(world, renderer));
    game::MenuManager* menu = game::MenuManager::instance.get();
    after.push_back(timed_frame(world, renderer, [menu] { menu->garage_open(); }));
    for (int i = 1; i < 60; ++i) after.push_back(timed_frame(world, renderer));
    for (int k = 0; k < 13; ++k) {
      browse.push_back(timed_frame(world, renderer, [] { game::Modification::instance->next_car(); }));
    }
  }
  state.counters["menu_p50_ms"] = median(before);
  state.counters["menu_worst_ms"] = worst(before);
  state.counters["garage_open_p50_ms"] = median(after);
  state.counters["garage_open_worst_ms"] = worst(after);
  state.counters["garage_open_first_frame_ms"] = after.front();
  state.counters["browse_p50_ms"] = median(browse);
  state.counters["browse_worst_ms"] = worst(browse);
  eng::set_current_prefs(nullptr);
}
BENCHMARK(BM_MainMenuOpenGarage)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
