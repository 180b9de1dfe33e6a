// The parking levels' costs without a window:
//   - building each parking scene (the setting and all its layouts, hidden but
//     the one played), as the loader does on a scene load;
//   - one frame of a level's simulation (every component, the physics, the
//     hazards and the driver) while autodrive drives level 15, the longest
//     setting layout with four hazards, and level 30 of the added levels.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_car_registry.h"
#include "game/art/art.h"
#include "game/career/parking_autodrive.h"
#include "game/profile/session_state.h"
#include "game/scenes/scenes.h"

namespace {

void open_level(eng::World& world, int scene, int level) {
  game::SessionState::scene_num = scene;
  game::SessionState::level_num = level;
  world.load_scene_now(scene);
}

void BM_ParkingSceneBuild(benchmark::State& state) {
  game::art::build_art();
  const int scene = static_cast<int>(state.range(0));
  for (auto _ : state) {
    eng::World world;
    game::register_templates(world);
    game::register_scenes(world);
    auto t0 = std::chrono::steady_clock::now();
    open_level(world, scene, scene == 15 ? 21 : 1);
    auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    state.counters["components"] = static_cast<double>(world.components().size());
  }
}
BENCHMARK(BM_ParkingSceneBuild)->DenseRange(11, 15)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ParkingFrameSimulation(benchmark::State& state) {
  eng::World world;
  game::register_templates(world);
  game::register_scenes(world);
  const int scene = static_cast<int>(state.range(0)), level = static_cast<int>(state.range(1));
  open_level(world, scene, level);
  world.tick(1.0 / 60);
  if (eng::CarController* car = eng::PlayerCarRegistry::current()) car->game_object().add<game::AutoDrive>();
  for (int i = 0; i < 60; ++i) world.tick(1.0 / 60);  // under way
  const eng::Vec3 from = eng::PlayerCarRegistry::current()->transform().position();
  for (auto _ : state) world.tick(1.0 / 60);
  state.counters["metres_driven"] = (eng::PlayerCarRegistry::current()->transform().position() - from).length();
  state.counters["components"] = static_cast<double>(world.components().size());
  game::AutoDrive::release_controls();
}
// 900 frames (15 s) from the first second: the car is on its way to the bay
// the whole time (the level ends, and everything stops, only later).
BENCHMARK(BM_ParkingFrameSimulation)->Args({11, 15})->Args({15, 30})->Unit(benchmark::kMicrosecond)->Iterations(900);

}  // namespace

BENCHMARK_MAIN();
