// The career race as the player gets it, at 1280x720 in a hidden window (run
// with SDL_VIDEODRIVER=offscreen for llvmpipe without X): career levels 1 to 6,
// one on each of the six tracks (1 Downtown Blocks, 2 Harbour Coast, 3 Pine
// Ridge, 4 Canyon Run, alone against the clock; 5 Stadium Oval and 6 Night
// Circuit, against the computer's car), the reference driver on the player's
// car, every frame the world's tick, the renderer's frame, the blit to the
// window and the swap, up to glFinish, at the game's default quality ("auto",
// judged over the first frames as the game does) and at each preset.
//   - view 0: the game's own chase camera behind the player's car;
//   - view 1: a camera high over the track with the whole track in view (every
//     road piece, barrier and scenery prop in the frustum at once).
// Reported: frames per second, the median and 99th-percentile frame, the
// triangles drawn, the preset in force, and where a frame goes with the
// processor time it costs (bench_window.h). KERBSIDE_BENCH_FRAMES sets how many
// frames are timed (600 by default; fewer while profiling); with
// KERBSIDE_BENCH_SHOTS=DIR each case's last frame is saved in DIR to look at.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/bench_window.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/media/camera.h"
#include "engine/media/render_settings.h"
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
#include "game/scenes/scenes.h"
#include "game/session/build_index.h"

namespace {

using bench::Gl;
using bench::kFrame;
using bench::kHeight;
using bench::kWidth;
using bench::Quality;
const int kMeasuredFrames = [] {
  const char* frames = std::getenv("KERBSIDE_BENCH_FRAMES");
  return frames && std::atoi(frames) > 0 ? std::atoi(frames) : 600;
}();
constexpr int kWarmUpFrames = 60;

// A camera over the middle of the track, high enough for the whole loop to fit
// the frame, looking down at it from the south. Returns its height.
float look_at_whole_track(eng::World& world, int track) {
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
  return height;
}

// The race's haze is set for a driver's eye and would hide the whole track from
// up there: it starts just past the track instead, still shaded in every pixel
// as in the game (the mood of the day may set it again, so it is put back every frame).
void haze_beyond(float distance) {
  eng::RenderSettings::fog_start_distance = distance;
  eng::RenderSettings::fog_end_distance = distance * 2;
  eng::RenderSettings::fog_density = 0.1f / distance;
}

// The case's last frame as DIR/level_L_view_V_quality_Q.png, to look at what was timed.
void save_last_frame(const eng::Renderer& renderer, const std::string& dir, const benchmark::State& state) {
  const std::string file = dir + "/level_" + std::to_string(state.range(0)) + "_view_" +
                           std::to_string(state.range(1)) + "_quality_" + std::to_string(state.range(2)) + ".png";
  std::string error;
  if (!renderer.save_screenshot(file, &error)) std::fprintf(stderr, "race_window_bench: %s\n", error.c_str());
}

void BM_RaceWindowed(benchmark::State& state) {
  eng::Renderer* renderer = Gl::renderer_or_skip(state);
  if (!renderer) return;
  const int level = static_cast<int>(state.range(0));
  const bool whole_track = state.range(1) == 1;
  const int preset = static_cast<int>(state.range(2));
  eng::PrefStore store;
  eng::set_current_prefs(&store);
  eng::Physics::gravity = {0, -9.81f, 0};
  eng::Input::instance().reset();
  eng::Input::instance().set_screen_size(kWidth, kHeight);
  Quality quality(preset, renderer->gl_renderer());
  {
    eng::World world;
    game::register_templates(world);
    game::register_scenes(world);
    game::reset_session();
    game::SessionState::isofflinemode = true;
    game::SessionState::ai_level_no = level;
    world.load_scene_now(game::index_of(game::BuildIndex::ai_race));
    const float height = whole_track ? look_at_whole_track(world, game::ladder_track(level)) : 0;
    // The countdown, and the judged frames of "auto": the race is under way when timing starts.
    const int settle = std::max(static_cast<int>(4.5 / kFrame), quality.settle_frames(kWarmUpFrames));
    bench::time_frames(state, world, *renderer, quality, settle, [height](int frame) {
      if (height > 0) haze_beyond(height * 1.3f);
      if (frame + 1 == static_cast<int>(4.1 / kFrame)) game::AiManager::instance->player_car->add<game::AutoDrive>();
    });
    state.SetLabel(quality.label());
    if (const char* dir = std::getenv("KERBSIDE_BENCH_SHOTS")) save_last_frame(*renderer, dir, state);
  }
  game::AutoDrive::release_controls();
  game::reset_session();
  eng::PlayerCarRegistry::clear();
  eng::VehicleTouchControls::reset();
  eng::set_current_prefs(nullptr);
}
// Arguments: level (1 to 6, the tracks above), view (0 chase, 1 whole
// track), quality (-1 the game's "auto", else the preset 0 low, 1 medium, 2 high).
BENCHMARK(BM_RaceWindowed)
    ->ArgsProduct({{1, 2, 3, 4, 5, 6}, {0, 1}, {-1, 0, 1, 2}})
    ->ArgNames({"level", "view", "quality"})
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
