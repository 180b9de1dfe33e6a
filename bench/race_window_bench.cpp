// The race against the computer as the player gets it, at 1280x720 in a hidden
// window (run with SDL_VIDEODRIVER=offscreen for llvmpipe without X): career
// level 5 (Stadium Oval) and level 6 (Night Circuit), the reference driver on
// the player's car and the computer racing it, every frame the world's tick
// and the renderer's frame up to glFinish, at the game's default quality
// ("auto", judged over the first frames as the game does) and at each preset.
//   - view 0: the game's own chase camera behind the player's car;
//   - view 1: a camera high over the track with the whole track in view (every
//     road piece, barrier and scenery prop in the frustum at once).
// Reported: frames per second, the median and 99th-percentile frame, the
// triangles drawn and the preset in force.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/auto_quality.h"
#include "app/display_settings.h"
#include "bench/bench_window.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/media/camera.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine/render/renderer.h"
#include "engine/vehicle/player_car_registry.h"
#include "engine/vehicle/touch_controls.h"
#include "engine/window/window.h"
#include "game/ai/ai_manager.h"
#include "game/ai/ladder_levels.h"
#include "game/ai/race_tracks.h"
#include "game/career/parking_autodrive.h"
#include "game/profile/session_state.h"
#include "game/scenes/build_index.h"
#include "game/scenes/scenes.h"

namespace {

using bench::Gl;
using bench::kHeight;
using bench::kWidth;
using bench::percentile;
constexpr int kMeasuredFrames = 600;
constexpr int kWarmUpFrames = 60;
constexpr double kFrame = 1.0 / 60;

// A camera over the middle of the track, high enough for the whole loop to fit
// the frame, looking down at it from the south.
void look_at_whole_track(eng::World& world, int track) {
  const game::TrackLine line = game::sample_line(game::race_tracks()[static_cast<std::size_t>(track)]);
  eng::Vec3 lo{1e9f, 0, 1e9f}, hi{-1e9f, 0, -1e9f};
  for (const game::LinePoint& p : line.points) {
    lo = {std::min(lo.x, p.position.x), 0, std::min(lo.z, p.position.z)};
    hi = {std::max(hi.x, p.position.x), 0, std::max(hi.z, p.position.z)};
  }
  const eng::Vec3 middle = (lo + hi) * 0.5f;
  const float across = std::max((hi.x - lo.x) * kHeight / kWidth, hi.z - lo.z) + 60;  // the verges too
  constexpr float kFov = 50;
  const float height = across / 2 / std::tan(kFov / 2 * eng::kDegToRad);
  if (eng::GameObject* chase = world.find("Main Camera")) {
    chase->set_tag("Untagged");
    chase->get<eng::Camera>()->set_enabled(false);
  }
  eng::GameObject& over = world.create("track_view");
  over.set_tag("MainCamera");
  auto& cam = over.add<eng::Camera>();
  cam.field_of_view = kFov;
  cam.far_clip_plane = height * 2;
  over.transform().set_position(middle + eng::Vec3{0, height * 0.94f, -height * 0.34f});
  over.transform().look_at(middle);
}

void BM_RaceWindowed(benchmark::State& state) {
  Gl& gl = Gl::get();
  if (!gl.renderer) {
    state.SkipWithError("no GL 3.3 window (set SDL_VIDEODRIVER=offscreen)");
    return;
  }
  const int level = static_cast<int>(state.range(0));
  const bool whole_track = state.range(1) == 1;
  const int preset = static_cast<int>(state.range(2));
  eng::PrefStore store;
  eng::set_current_prefs(&store);
  eng::Physics::gravity = {0, -9.81f, 0};
  eng::Input::instance().reset();
  eng::Input::instance().set_screen_size(kWidth, kHeight);
  std::optional<kerbside::AutoQuality> automatic;
  if (preset < 0) {
    automatic.emplace(gl.renderer->gl_renderer());
    kerbside::apply_quality(kerbside::preset_choice(automatic->preset()));
  } else {
    kerbside::apply_quality(kerbside::preset_choice(static_cast<kerbside::QualityPreset>(preset)));
  }
  {
    eng::World world;
    game::register_templates(world);
    game::register_scenes(world);
    game::SessionState::reset_for_tests();
    game::SessionState::isofflinemode = true;
    game::SessionState::ai_level_no = level;
    world.load_scene_now(game::index_of(game::BuildIndex::ai_race));
    if (whole_track) look_at_whole_track(world, game::ladder_track(level));
    using Clock = std::chrono::steady_clock;
    int frame = 0;
    auto one_frame = [&] {
      if (++frame == static_cast<int>(4.1 / kFrame)) game::AiManager::instance->player_car->add<game::AutoDrive>();
      const auto t0 = Clock::now();
      world.tick(kFrame);
      gl.renderer->draw_frame(world, kWidth, kHeight);
      glFinish();
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      if (automatic && automatic->record_frame(ms))
        kerbside::apply_quality(kerbside::preset_choice(automatic->preset()));
      return ms;
    };
    // The countdown, and the judged frames of "auto": the race is under way when timing starts.
    const int settle = std::max(
        static_cast<int>(4.5 / kFrame),
        automatic ? kerbside::AutoQuality::kWarmUpFrames + kerbside::AutoQuality::kJudgedFrames : kWarmUpFrames);
    for (int i = 0; i < settle; ++i) one_frame();
    std::vector<double> frames;
    for (auto _ : state) frames.push_back(one_frame());
    double total = 0;
    for (double ms : frames) total += ms;
    state.counters["fps"] = static_cast<double>(frames.size()) * 1000.0 / std::max(total, 1e-9);
    state.counters["p50_ms"] = percentile(frames, 0.5);
    state.counters["p99_ms"] = percentile(frames, 0.99);
    state.counters["triangles"] = static_cast<double>(gl.renderer->stats().triangles);
    const kerbside::QualityPreset in_force =
        automatic ? automatic->preset() : static_cast<kerbside::QualityPreset>(preset);
    state.SetLabel(std::string(automatic ? "auto chose " : "preset ") + kerbside::preset_name(in_force));
  }
  game::AutoDrive::release_controls();
  game::SessionState::reset_for_tests();
  eng::PlayerCarRegistry::clear();
  eng::VehicleTouchControls::reset();
  eng::set_current_prefs(nullptr);
}
// Arguments: level (5 Stadium Oval, 6 Night Circuit), view (0 chase, 1 whole
// track), quality (-1 the game's "auto", else the preset 0 low, 1 medium, 2 high).
BENCHMARK(BM_RaceWindowed)
    ->ArgsProduct({{5, 6}, {0, 1}, {-1, 0, 1, 2}})
    ->ArgNames({"level", "view", "quality"})
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
