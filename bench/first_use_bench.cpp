// The frames where something is drawn for the first time, at 1280x720 in a
// hidden window (SDL_VIDEODRIVER=offscreen for llvmpipe without X), each
// frame timed as the game's window makes it (tick, draw, blit and swap, up to
// glFinish), at medium:
//   - SceneFirstFrames/scene:N: case N of kScenes loaded into a fresh world
//     with a fresh renderer, as the first scene a start-up draws after the
//     splash: load_ms (the build and what the renderer readies while the scene
//     loads), the first frame after it and its parts, the slowest of the next
//     59 frames, the median of the 60 after those, and how many program
//     variants the first frame and the rest still had to build;
//   - PaintFirstUse: the garage opened from the main menu, then every paint
//     of the paint shop previewed in turn and then every decal, each on its
//     own frame, the first time and again.
// Mesa keeps compiled shaders in ~/.cache/mesa_shader_cache: run with
// MESA_SHADER_CACHE_DISABLE=true for a machine's very first start.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/auto_quality.h"
#include "bench/bench_window.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/render/renderer.h"
#include "game/garage_screen/car_detail.h"
#include "game/menu/menu_manager.h"
#include "game/profile/pref_keys.h"
#include "game/profile/session_state.h"
#include "game/scenes/scenes.h"
#include "game/session/build_index.h"

namespace {

using bench::median;
using bench::timed_frame;
using bench::worst;
using game::BuildIndex;

struct SceneCase {
  const char* name;
  BuildIndex scene;
  int level = 1;        // SessionState::level_num (a parking level) or ai_level_no (a career race)
  bool guided = false;  // "racedemo" 0: build index 4 is the guided first drive
};

const SceneCase kScenes[] = {
    {"main menu", BuildIndex::main_menu},
    {"free drive", BuildIndex::playground},
    {"parking street, level 1", BuildIndex::parking_1, 1},
    {"parking multistorey", BuildIndex::parking_2, 2},
    {"parking harbour", BuildIndex::parking_3, 2},
    {"parking street at night", BuildIndex::parking_4, 3},
    {"parking added levels", BuildIndex::parking_5, 21},
    {"race, career level 1", BuildIndex::ai_race, 1},
    {"race, career level 5", BuildIndex::ai_race, 5},
    {"race, career level 6 (night)", BuildIndex::ai_race, 6},
    {"race result", BuildIndex::ai_result},
    {"online lobby", BuildIndex::online_lobby},
    {"online race", BuildIndex::online_race},
    {"online result", BuildIndex::online_result},
    {"guided drive", BuildIndex::online_race, 1, true},
};

// A returning driver's profile with car 1, as the gallery's scripts set it.
void returning_driver(eng::PrefStore& store, bool guided) {
  store.set_int(pref_keys::racedemo, guided ? 0 : 2);
  store.set_int(pref_keys::tutorial, guided ? 0 : 1);
  store.set_int(pref_keys::car_n(1), 1);
  store.set_int(pref_keys::carmodels, 1);
  store.set_int(pref_keys::enter_in_game, 1);
  store.set_int(pref_keys::cash, 3000);
}

// A renderer of its own, so a case builds every variant it uses as the game's first scene would.
std::unique_ptr<eng::Renderer> fresh_renderer(benchmark::State& state) {
  if (!bench::Gl::renderer_or_skip(state)) return nullptr;
  auto renderer = std::make_unique<eng::Renderer>();
  std::string error;
  if (!renderer->init(&error)) {
    state.SkipWithError(error.c_str());
    return nullptr;
  }
  return renderer;
}

void BM_SceneFirstFrames(benchmark::State& state) {
  const SceneCase& c = kScenes[state.range(0)];
  std::unique_ptr<eng::Renderer> renderer = fresh_renderer(state);
  if (!renderer) return;
  kerbside::apply_quality(kerbside::preset_choice(kerbside::QualityPreset::medium));
  eng::Input::instance().set_screen_size(bench::kWidth, bench::kHeight);
  eng::PrefStore store;
  eng::set_current_prefs(&store);
  returning_driver(store, c.guided);
  game::SessionState::scene_num = game::index_of(c.scene);
  game::SessionState::level_num = c.level;
  game::SessionState::ai_level_no = c.level;
  std::vector<double> loads, firsts, next, steady;
  bench::FrameParts parts;
  int first_programs = 0, later_programs = 0;
  double first_cpu = 0, steady_cpu = 0;
  for (auto _ : state) {
    eng::World world;
    game::register_templates(world);
    game::register_scenes(world);
    const auto t0 = std::chrono::steady_clock::now();
    world.load_scene_now(game::index_of(c.scene));
    renderer->prepare_scene(world, bench::kWidth, bench::kHeight);
    loads.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    const double cpu_before = bench::process_cpu_ms();
    firsts.push_back(timed_frame(world, *renderer, {}, &parts));
    first_cpu = bench::process_cpu_ms() - cpu_before;
    first_programs = renderer->stats().programs_built;
    later_programs = 0;
    for (int i = 1; i < 60; ++i) {
      next.push_back(timed_frame(world, *renderer));
      later_programs += renderer->stats().programs_built;
    }
    const double steady_before = bench::process_cpu_ms();
    for (int i = 0; i < 60; ++i) steady.push_back(timed_frame(world, *renderer));
    steady_cpu = (bench::process_cpu_ms() - steady_before) / 60;
  }
  state.SetLabel(c.name);
  state.counters["load_ms"] = worst(loads);
  state.counters["first_frame_ms"] = worst(firsts);
  state.counters["first_tick_ms"] = parts.tick;
  state.counters["first_draw_ms"] = parts.draw;
  state.counters["first_present_ms"] = parts.present + parts.finish;
  state.counters["first_programs"] = first_programs;
  state.counters["next_worst_ms"] = worst(next);
  state.counters["next_programs"] = later_programs;
  state.counters["steady_p50_ms"] = median(steady);
  state.counters["first_cpu_ms"] = first_cpu;
  state.counters["steady_cpu_ms"] = steady_cpu;
  eng::set_current_prefs(nullptr);
}
BENCHMARK(BM_SceneFirstFrames)
    ->DenseRange(0, static_cast<int>(std::size(kScenes)) - 1)
    ->ArgName("scene")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The main menu's garage, then each paint and each decal previewed on its own
// frame: the first time it is shown and once more.
void BM_PaintFirstUse(benchmark::State& state) {
  std::unique_ptr<eng::Renderer> renderer = fresh_renderer(state);
  if (!renderer) return;
  kerbside::apply_quality(kerbside::preset_choice(kerbside::QualityPreset::medium));
  eng::Input::instance().set_screen_size(bench::kWidth, bench::kHeight);
  eng::PrefStore store;
  eng::set_current_prefs(&store);
  returning_driver(store, false);
  std::vector<double> open, paint_first, paint_again, decal_first, decal_again;
  for (auto _ : state) {
    eng::World world;
    game::register_templates(world);
    game::register_scenes(world);
    world.load_scene_now(game::index_of(BuildIndex::main_menu));
    renderer->prepare_scene(world, bench::kWidth, bench::kHeight);
    for (int i = 0; i < 90; ++i) timed_frame(world, *renderer);
    game::MenuManager* menu = game::MenuManager::instance.get();
    open.push_back(timed_frame(world, *renderer, [menu] { menu->garage_open(); }));
    for (int i = 1; i < 60; ++i) open.push_back(timed_frame(world, *renderer));
    auto show = [&](std::vector<double>& out, auto&& select) {
      out.push_back(timed_frame(world, *renderer, select));
      timed_frame(world, *renderer);
    };
    for (auto* out : {&paint_first, &paint_again}) {
      for (int p = 1; p <= 17; ++p) show(*out, [p] { game::CarDetail::instance->temp_color_selection(p); });
    }
    for (auto* out : {&decal_first, &decal_again}) {
      for (int d = 1; d <= 5; ++d) show(*out, [d] { game::CarDetail::instance->temp_decal_selection(d); });
    }
  }
  state.counters["garage_open_first_ms"] = open.front();
  state.counters["garage_open_worst_ms"] = worst(open);
  state.counters["paint_first_worst_ms"] = worst(paint_first);
  state.counters["paint_again_worst_ms"] = worst(paint_again);
  state.counters["paint_p50_ms"] = median(paint_again);
  state.counters["decal_first_worst_ms"] = worst(decal_first);
  state.counters["decal_again_worst_ms"] = worst(decal_again);
  eng::set_current_prefs(nullptr);
}
BENCHMARK(BM_PaintFirstUse)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
