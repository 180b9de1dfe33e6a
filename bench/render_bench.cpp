// Frames per second and the frame split (simulation = the world's tick,
// drawing = the renderer's frame up to glFinish) at 1280x720 in a hidden
// window (run with SDL_VIDEODRIVER=offscreen for llvmpipe without X):
//   - the free-drive playground (build index 8, as the game registers it);
//   - a 150,000-triangle scene: 100 meshes of 125 boxes with a UI on top.
// Peak memory is the process's maximum resident set (getrusage).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/media/camera.h"
#include "engine/media/light.h"
#include "engine/media/quality_settings.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_builder.h"
#include "engine/window/window.h"
#include "game/scenes/scenes.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

struct Gl {
  std::unique_ptr<eng::Window> window;
  std::unique_ptr<eng::Renderer> renderer;
  static Gl& get() {
    static Gl gl = [] {
      Gl g;
      eng::WindowSettings s;
      s.width = kWidth;
      s.height = kHeight;
      s.hidden = true;
      std::string error;
      g.window = eng::Window::open(s, &error);
      if (g.window) {
        g.renderer = std::make_unique<eng::Renderer>();
        if (!g.renderer->init(&error)) g.renderer.reset();
      }
      return g;
    }();
    return gl;
  }
};

void add_box(eng::Mesh& mesh, eng::Vec3 c, float h) {
  const eng::Vec3 normals[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (eng::Vec3 n : normals) {
    eng::Vec3 v = std::fabs(n.y) > 0.5f ? eng::Vec3{0, 0, 1} : eng::Vec3{0, 1, 0};
    eng::Vec3 u = eng::cross(v, -n);
    auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (eng::Vec2 k : {eng::Vec2{-1, -1}, eng::Vec2{1, -1}, eng::Vec2{1, 1}, eng::Vec2{-1, 1}}) {
      mesh.vertices.push_back({c + n * h + u * (k.x * h) + v * (k.y * h), n, {}});
    }
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
}

void build_dense_scene(eng::World& w) {
  eng::GameObject& cam = w.create("Main Camera");
  cam.set_tag("MainCamera");
  cam.transform().set_position({0, 12, -40});
  cam.transform().set_euler_angles({15, 0, 0});
  cam.add<eng::Camera>();
  w.create("Sun").add<eng::Light>();
  w.find("Sun")->transform().set_euler_angles({50, 30, 0});
  auto material = eng::Material::make("grey");
  material->set_color({0.7f, 0.7f, 0.75f, 1});
  for (int m = 0; m < 100; ++m) {
    auto mesh = std::make_shared<eng::Mesh>();
    for (int i = 0; i < 125; ++i) {
      add_box(*mesh,
              {static_cast<float>((m % 10) * 6 - 30) + (i % 5), static_cast<float>(i / 25),
               static_cast<float>((m / 10) * 6) + ((i / 5) % 5)},
              0.4f);
    }
    w.create("block").add<eng::MeshRenderer>(mesh, std::vector{material});
  }
  eng::GameObject& canvas = eng::ui::canvas(w);
  eng::ui::button(canvas, "pause_btn", "PAUSE", eng::ui::Anchors::top_right(), {-150, -80}, {240, 100});
  eng::ui::text(canvas, "speed", "123 km/h", eng::ui::Anchors::bottom(), {0, 80}, {500, 120}, 72);
}

void run_frames(benchmark::State& state, eng::World& world) {
  Gl& gl = Gl::get();
  if (!gl.renderer) {
    state.SkipWithError("no GL 3.3 window (set SDL_VIDEODRIVER=offscreen)");
    return;
  }
  eng::Input::instance().set_screen_size(kWidth, kHeight);
  using Clock = std::chrono::steady_clock;
  double sim = 0, draw = 0;
  long triangles = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    world.tick(1.0 / 60);
    auto t1 = Clock::now();
    gl.renderer->draw_frame(world, kWidth, kHeight);
    glFinish();
    auto t2 = Clock::now();
    sim += std::chrono::duration<double, std::milli>(t1 - t0).count();
    draw += std::chrono::duration<double, std::milli>(t2 - t1).count();
    triangles = gl.renderer->stats().triangles;
  }
  double n = static_cast<double>(state.iterations());
  state.counters["fps"] = n * 1000.0 / std::max(sim + draw, 1e-9);
  state.counters["sim_ms"] = sim / n;
  state.counters["draw_ms"] = draw / n;
  state.counters["triangles"] = static_cast<double>(triangles);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_Playground(benchmark::State& state) {
  eng::QualitySettings::shadows = true;
  eng::World world;
  game::register_templates(world);
  game::register_scenes(world);
  world.load_scene_now(8);
  for (int i = 0; i < 30; ++i) world.tick(1.0 / 60);  // past start-up
  run_frames(state, world);
}
BENCHMARK(BM_Playground)->Unit(benchmark::kMillisecond)->MinTime(3);

// Argument: 1 with the sun's shadow map, 0 with blob shadows.
void BM_Dense150kTriangles(benchmark::State& state) {
  eng::QualitySettings::shadows = state.range(0) != 0;
  eng::World world;
  build_dense_scene(world);
  run_frames(state, world);
}
BENCHMARK(BM_Dense150kTriangles)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
