// Frames as the player gets them, at 1280x720 in a hidden window (run with
// SDL_VIDEODRIVER=offscreen for llvmpipe without X), for the game's default
// quality ("auto", which the game picks from the GL renderer and the frame
// times of the first seconds, stepped exactly as the windowed game does) and
// for each fixed preset:
//   - Playground: the free-drive playground (build index 8) as the game
//     registers it;
//   - Race35kInView: a race-sized scene of about 150,000 triangles in all
//     (static props around a 1 km loop, 40 cars driving it, the sun's
//     shadows), of which the camera chasing the first car has about 35,000 in
//     view at medium (the triangles counter is what the last frame drew);
//   - ParkingLevel: parking level 15 of the open lot (build index 11) with its
//     driving screen.
// Each case first runs the frames "auto" judges (for the fixed presets, a short
// warm-up), then times kMeasuredFrames frames: a frame is the world's tick, the
// renderer's frame, its blit to the window and the swap, up to glFinish.
// Reported: frames per second, the median and 99th-percentile frame, and the
// preset in force (label). Peak memory is the process's maximum resident set
// (getrusage).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "bench/bench_window.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/media/camera.h"
#include "engine/media/light.h"
#include "engine/media/quality_settings.h"
#include "engine/prefs/prefs.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_builder.h"
#include "engine/window/window.h"
#include "game/art/art.h"
#include "game/profile/session_state.h"
#include "game/scenes/scenes.h"

namespace {

using bench::Gl;
using bench::kHeight;
using bench::kWidth;
using bench::Quality;
constexpr int kMeasuredFrames = 300;
constexpr int kWarmUpFrames = 60;
constexpr int kCars = 40;
constexpr long kRaceTriangles = 150000;
constexpr float kLoopRadius = 160;  // metres: a lap of about 1 km

void add_box(eng::Mesh& mesh, eng::Vec3 c, eng::Vec3 half) {
  const eng::Vec3 normals[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (eng::Vec3 n : normals) {
    eng::Vec3 v = std::fabs(n.y) > 0.5f ? eng::Vec3{0, 0, 1} : eng::Vec3{0, 1, 0};
    eng::Vec3 u = eng::cross(v, -n);
    auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (eng::Vec2 k : {eng::Vec2{-1, -1}, eng::Vec2{1, -1}, eng::Vec2{1, 1}, eng::Vec2{-1, 1}}) {
      const eng::Vec3 p = n * 1 + u * k.x + v * k.y;
      mesh.vertices.push_back({c + eng::Vec3{p.x * half.x, p.y * half.y, p.z * half.z}, n, {}});
    }
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
}

// A block of flats or a stand of trees: 84 boxes, about 1000 triangles.
std::shared_ptr<eng::Mesh> prop_mesh(int variant) {
  auto mesh = std::make_shared<eng::Mesh>();
  for (int i = 0; i < 84; ++i) {
    const float x = static_cast<float>(i % 7) - 3, z = static_cast<float>((i / 7) % 4) - 1.5f;
    const float h = 0.5f + static_cast<float>((i * 7 + variant * 3) % 5);
    add_box(*mesh, {x * 1.2f, h, z * 1.2f}, {0.45f, h, 0.45f});
  }
  return mesh;
}

eng::Vec3 on_loop(float angle, float radius) { return {std::cos(angle) * radius, 0, std::sin(angle) * radius}; }

struct RaceScene {
  std::vector<eng::GameObject*> cars;
  eng::GameObject* camera = nullptr;
  float t = 0;

  void build(eng::World& w) {
    game::art::build_art();
    eng::GameObject& cam = w.create("Main Camera");
    cam.set_tag("MainCamera");
    cam.add<eng::Camera>().far_clip_plane = 600;
    camera = &cam;
    eng::GameObject& sun = w.create("Sun");
    sun.add<eng::Light>().casts_shadows = true;
    sun.transform().set_euler_angles({50, 30, 0});
    auto grass = eng::Material::make("grass");
    grass->set_color({0.35f, 0.55f, 0.3f, 1});
    auto ground = std::make_shared<eng::Mesh>();
    add_box(*ground, {0, -0.5f, 0}, {300, 0.5f, 300});
    w.create("ground").add<eng::MeshRenderer>(ground, std::vector{grass}).cast_shadows = false;
    const auto& specs = game::art::car_specs();
    for (int i = 0; i < kCars; ++i) {
      eng::GameObject& car = w.create("car");
      game::art::attach_car_visuals(car, specs[static_cast<std::size_t>(i) % specs.size()].key);
      cars.push_back(&car);
    }
    add_props(w);
    place(0);
  }

  long triangles(eng::World& w) const {
    long n = 0;
    for (eng::MeshRenderer* r : w.find_all<eng::MeshRenderer>()) n += static_cast<long>(r->mesh->triangle_count());
    return n;
  }

  void add_props(eng::World& w) {
    auto concrete = eng::Material::make("concrete");
    concrete->set_color({0.7f, 0.7f, 0.72f, 1});
    std::vector<std::shared_ptr<eng::Mesh>> meshes;
    for (int v = 0; v < 4; ++v) meshes.push_back(prop_mesh(v));
    for (int i = 0; triangles(w) < kRaceTriangles; ++i) {
      const float side = i % 2 == 0 ? 1 : -1;
      eng::GameObject& prop = w.create("prop");
      prop.transform().set_position(on_loop(static_cast<float>(i) * 0.09f, kLoopRadius + side * (18 + (i % 3) * 9)));
      prop.transform().set_euler_angles({0, static_cast<float>(i * 37 % 360), 0});
      prop.add<eng::MeshRenderer>(meshes[static_cast<std::size_t>(i) % meshes.size()], std::vector{concrete});
    }
  }

  // The cars at time t, nose to tail round the loop; the camera behind the first.
  void place(float seconds) {
    t = seconds;
    for (std::size_t i = 0; i < cars.size(); ++i) {
      const float a = t * 0.12f - static_cast<float>(i) * 0.05f;
      const float lane = i % 2 == 0 ? -2.5f : 2.5f;
      cars[i]->transform().set_position(on_loop(a, kLoopRadius + lane));
      cars[i]->transform().set_euler_angles({0, -a * 57.29578f, 0});
    }
    const float a = t * 0.12f;
    const eng::Vec3 car = on_loop(a, kLoopRadius - 2.5f), behind = on_loop(a - 0.06f, kLoopRadius - 2.5f);
    camera->transform().set_position(behind + eng::Vec3{0, 4, 0});
    camera->transform().look_at(car + eng::Vec3{0, 1, 0});
  }
};

// Runs the case: the judged (or warm-up) frames, then the measured ones.
void run_frames(benchmark::State& state, eng::World& world, const std::function<void(int)>& before_frame) {
  eng::Renderer* renderer = Gl::renderer_or_skip(state);
  if (!renderer) return;
  eng::Input::instance().set_screen_size(kWidth, kHeight);
  Quality quality(static_cast<int>(state.range(0)), renderer->gl_renderer());
  bench::time_frames(state, world, *renderer, quality, quality.settle_frames(kWarmUpFrames), before_frame);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  state.SetLabel(quality.automatic ? quality.label() + " (" + quality.automatic->reason() + ")" : quality.label());
}

void BM_Playground(benchmark::State& state) {
  eng::World world;
  game::register_templates(world);
  game::register_scenes(world);
  world.load_scene_now(8);
  run_frames(state, world, [](int) {});
}

// The main menu of a returning driver: the showroom with the turning camera
// behind the main panel.
void BM_MainMenu(benchmark::State& state) {
  eng::PrefStore store;
  eng::set_current_prefs(&store);
  store.set_int("racedemo", 2);
  store.set_int("enter_in_game", 1);
  eng::World world;
  game::register_templates(world);
  game::register_scenes(world);
  world.load_scene_now(2);
  run_frames(state, world, [](int) {});
  eng::set_current_prefs(nullptr);
}

// A parking level (build index 11, level 15, the setting's longest layout) as
// a player sees it, with its driving screen.
void BM_ParkingLevel(benchmark::State& state) {
  eng::World world;
  game::register_templates(world);
  game::register_scenes(world);
  game::SessionState::scene_num = 11;
  game::SessionState::level_num = 15;
  world.load_scene_now(11);
  run_frames(state, world, [](int) {});
}

void BM_Race35kInView(benchmark::State& state) {
  eng::World world;
  RaceScene race;
  race.build(world);
  run_frames(state, world, [&race](int frame) { race.place(static_cast<float>(frame) / 60); });
}

// Argument: -1 the game's default ("auto"), else the fixed preset (0 low, 1 medium, 2 high).
void cases(benchmark::internal::Benchmark* b) {
  for (int preset : {-1, 0, 1, 2}) b->Arg(preset);
  b->ArgName("quality")->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_Playground)->Apply(cases);
BENCHMARK(BM_ParkingLevel)->Apply(cases);
BENCHMARK(BM_Race35kInView)->Apply(cases);
BENCHMARK(BM_MainMenu)->Apply(cases);

}  // namespace

BENCHMARK_MAIN();
