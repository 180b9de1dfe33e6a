// The garage's costs: browsing to the next car (its copy made on the stand,
// the info panel refreshed and its look restored) and the frames around
// opening the garage, each timed on its own so a single slow frame shows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui_builder.h"
#include "game/art/art.h"
#include "game/garage/garage_builders.h"
#include "game/garage/modification.h"
#include "game/profile/pref_keys.h"

namespace {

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
    g.panel->set_active(true);
    for (int i = 0; i < 30; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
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

}  // namespace

BENCHMARK_MAIN();
