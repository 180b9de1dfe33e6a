// What the decorative components cost a race frame, without a window:
//   - BM_RaceFrame: a frame of the full race scene under way (career level 5:
//     the reference driver in the player's car racing the computer's, past the
//     countdown) with its decorations (the roadside billboards, the win panel's
//     sparkles, the grid's start marker, the HUD's growing track name and
//     caption) and, alternately, with them switched off, so a busy machine
//     slows both alike;
//   - BM_DecorationsFrame: a frame of a world holding only those decorations,
//     their gradient rebuilt each frame as the renderer does, all effects
//     running at once (the sparkles timed round again), and BM_EmptyFrame the
//     frame of an empty world: the difference is the decorations' own cost.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_car_registry.h"
#include "game/ads/billboard.h"
#include "game/ai/race_tracks.h"
#include "game/art/art.h"
#include "game/career/parking_autodrive.h"
#include "game/effects/timed_effects.h"
#include "game/effects/ui_effects.h"
#include "game/online/race_props.h"
#include "game/profile/session_state.h"
#include "game/scenes/race_track_builder.h"
#include "game/scenes/scene_decorations.h"
#include "game/scenes/scenes.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// The objects that carry the race scene's decorative components.
std::vector<eng::GameObject*> decoration_objects(eng::World& world) {
  std::vector<eng::GameObject*> out;
  for (auto* c : world.find_all<game::changead>(true)) out.push_back(&c->game_object());
  for (auto* c : world.find_all<game::vfxcall>(true)) out.push_back(&c->game_object());
  // The grid's start marker and the HUD's entrance (the track's name and caption grow in).
  for (auto* c : world.find_all<game::setposition>(true)) out.push_back(&c->game_object());
  for (const char* path : {"Canvas/track_name", "Canvas/race_caption"}) {
    if (eng::GameObject* o = world.find(path)) out.push_back(o);
  }
  return out;
}

void BM_RaceFrame(benchmark::State& state) {
  game::art::build_art();
  eng::PrefStore store;
  eng::set_current_prefs(&store);
  eng::World world;
  game::register_templates(world);
  game::register_scenes(world);
  game::SessionState::isofflinemode = true;
  game::SessionState::ai_level_no = 5;
  world.load_scene_now(5);
  for (int i = 0; i < 5 * 60; ++i) world.tick(kFrame);  // the countdown lets the cars go
  eng::CarController* car = eng::PlayerCarRegistry::current();
  car->game_object().add<game::AutoDrive>();
  for (int i = 0; i < 60; ++i) world.tick(kFrame);
  const eng::Vec3 from = car->transform().position();
  const std::vector<eng::GameObject*> decorations = decoration_objects(world);
  const bool on = state.range(0) == 1;
  for (eng::GameObject* o : decorations) o->set_active(on);
  for (auto _ : state) world.tick(kFrame);
  state.counters["decorated_objects"] = static_cast<double>(on ? decorations.size() : 0);
  state.counters["metres_driven"] = (car->transform().position() - from).length();
  game::AutoDrive::release_controls();
  game::reset_session();
  eng::set_current_prefs(nullptr);
}
BENCHMARK(BM_RaceFrame)
    ->ArgName("decorations")
    ->Arg(1)
    ->Arg(0)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1200);

void BM_DecorationsFrame(benchmark::State& state) {
  game::art::build_art();
  eng::World world;
  game::BuiltTrack track;
  track.root = &world.create("track");
  track.line = game::sample_line(game::race_tracks()[0]);
  game::dress_race_billboards(world, track);
  eng::GameObject& canvas = eng::ui::canvas(world);
  eng::GameObject& card = eng::ui::rect(canvas, "win_panel", eng::ui::Anchors::center(), {}, {900, 560});
  eng::Text& title = eng::ui::text(card, "title", "LEVEL COMPLETE", eng::ui::Anchors::top(), {0, -70}, {800, 90}, 64);
  game::add_title_gradient(title);
  game::add_win_sparkles(card, {0, -70});
  auto* sparkles = card.get<game::vfxcall>();
  for (float& t : sparkles->timeron) t = 0;  // all of them on together, for the longest stretch
  for (float& t : sparkles->timeroff) t = 1e6f;
  world.tick(kFrame);
  for (auto _ : state) {
    world.tick(kFrame);
    benchmark::DoNotOptimize(title.build_vertices());
  }
  state.counters["components"] = static_cast<double>(world.components().size());
}
BENCHMARK(BM_DecorationsFrame)->Unit(benchmark::kMicrosecond)->Iterations(20000);

void BM_EmptyFrame(benchmark::State& state) {
  eng::World world;
  world.create("nothing");
  for (auto _ : state) world.tick(kFrame);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace

BENCHMARK_MAIN();
