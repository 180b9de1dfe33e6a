// What a change of mood costs in the race scene (build index 5, career level 1):
//   - ChangeMoodSimulation: moving the mood slider and the frame that follows,
//     simulation only;
//   - RaceSceneMoodChange: the scene drawn at 1280x720 in a hidden window
//     (SDL_VIDEODRIVER=offscreen for llvmpipe without X), every frame timed
//     (tick, draw, blit and swap, glFinish): 60 frames in one mood, then 40
//     frames that each move the slider to another mood (every mood comes up
//     four times, the first time with its pictures going to the GPU), against
//     the frames between; at the game's own quality, "auto", judged over the
//     frames before timing; and the scene's first frame after loading (the
//     worst of the runs: the first run's pictures all go to the GPU in it).
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "bench/bench_window.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/render/renderer.h"
#include "game/art/art.h"
#include "game/effects/day_night_cycle.h"
#include "game/profile/session_state.h"
#include "game/scenes/scenes.h"
#include "game/session/build_index.h"

namespace {

using bench::median;
using bench::timed_frame;
using bench::worst;

// Slider values, one inside each mood's band, in an order that jumps about.
constexpr float kMoodValues[] = {0.65f, 0.15f, 0.85f, 0.35f, 0.0f, 0.55f, 0.25f, 0.75f, 0.05f, 0.45f};

struct RaceScene {
  eng::PrefStore store;
  eng::World world;
  explicit RaceScene(eng::Renderer* renderer = nullptr) {
    eng::set_current_prefs(&store);
    game::SessionState::ai_level_no = 1;
    game::register_templates(world);
    game::register_scenes(world);
    world.load_scene_now(game::index_of(game::BuildIndex::ai_race));
    if (renderer) renderer->prepare_scene(world, bench::kWidth, bench::kHeight);
    if (renderer) first_frame_ms = timed_frame(world, *renderer);
    for (int i = 0; i < 60; ++i) {
      world.tick(bench::kFrame);
      if (renderer) renderer->draw_frame(world, bench::kWidth, bench::kHeight);
    }
  }
  ~RaceScene() { eng::set_current_prefs(nullptr); }
  double first_frame_ms = 0;  // the frame right after the load, drawn when there is a renderer
  eng::Slider& slider() { return *game::DayNightCycle::instance->slider.get(); }
};

void BM_ChangeMoodSimulation(benchmark::State& state) {
  game::art::build_art();
  RaceScene scene;
  std::size_t i = 0;
  for (auto _ : state) {
    scene.slider().set_value(kMoodValues[i++ % std::size(kMoodValues)]);
    scene.world.tick(1.0 / 60);
  }
}
BENCHMARK(BM_ChangeMoodSimulation)->Unit(benchmark::kMillisecond);

void BM_RaceSceneMoodChange(benchmark::State& state) {
  eng::Renderer* renderer = bench::Gl::renderer_or_skip(state);
  if (!renderer) return;
  std::vector<double> first_frames, steady, changes, first_changes, between;
  bench::Quality quality(-1, renderer->gl_renderer());
  for (auto _ : state) {
    RaceScene scene(renderer);
    first_frames.push_back(scene.first_frame_ms);
    auto frame = [&](const std::function<void()>& before = {}) {
      const double ms = timed_frame(scene.world, *renderer, before);
      quality.judge(ms);
      return ms;
    };
    for (int i = quality.settle_frames(0); i > 0; --i) frame();
    for (int i = 0; i < 60; ++i) steady.push_back(frame());
    for (int k = 0; k < 40; ++k) {
      const float v = kMoodValues[static_cast<std::size_t>(k) % std::size(kMoodValues)];
      const double ms = frame([&] { scene.slider().set_value(v); });
      (k < 10 ? first_changes : changes).push_back(ms);
      between.push_back(frame());
    }
  }
  state.SetLabel(quality.label());
  state.counters["first_frame_ms"] = worst(first_frames);
  state.counters["steady_p50_ms"] = median(steady);
  state.counters["steady_worst_ms"] = worst(steady);
  state.counters["first_change_worst_ms"] = worst(first_changes);
  state.counters["change_p50_ms"] = median(changes);
  state.counters["change_worst_ms"] = worst(changes);
  state.counters["between_p50_ms"] = median(between);
  state.counters["between_worst_ms"] = worst(between);
}
BENCHMARK(BM_RaceSceneMoodChange)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
