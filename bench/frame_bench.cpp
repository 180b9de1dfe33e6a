// The cost of one engine frame with a game's worth of live objects: the whole
// frame, each per-frame callback pass on its own at 1k, 10k and 100k components
// (the per-component cost should not grow with the count), and the lookups by
// type the renderer makes every frame.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"

namespace {

constexpr double kFixedStep = 0.02;  // one fixed step per frame

class Spinner : public eng::Component {
  KB_COMPONENT(Spinner)
 public:
  static void register_operations(eng::OperationTable& ops) { ops.add("tick", &Spinner::tick); }
  void tick() { ++ticks; }
  eng::Routine blink() {
    for (;;) co_await eng::wait_seconds(0.5);
  }
  int ticks = 0;

 protected:
  void update() override { angle += 1.0f; }

 private:
  float angle = 0;
};

// One per-frame callback each, to time the passes apart.
class FixedSpinner : public eng::Component {
  KB_COMPONENT(FixedSpinner)
 protected:
  void fixed_update() override { angle += 1.0f; }

 private:
  float angle = 0;
};

class LateSpinner : public eng::Component {
  KB_COMPONENT(LateSpinner)
 protected:
  void late_update() override { angle += 1.0f; }

 private:
  float angle = 0;
};

// No per-frame callback at all, like a collider, a renderer or a light.
class Fixture : public eng::Component {
  KB_COMPONENT(Fixture)
};

// Rare, like the lights and projectors the scene pass looks for.
class Lamp : public eng::Component {
  KB_COMPONENT(Lamp)
};

// `components` components of type T on objects of four (two on a root, two on
// its child), as small hierarchies.
template <class T>
void populate(eng::World& world, int components) {
  for (int i = 0; i < components / 4; ++i) {
    eng::GameObject& root = world.create("car");
    eng::GameObject& child = world.create("wheel", &root);
    root.add<T>();
    root.add<T>();
    child.add<T>();
    child.add<T>();
  }
}

void per_component(benchmark::State& state, std::size_t components) {
  state.counters["components"] = static_cast<double>(components);
  // Seconds per component per frame.
  state.counters["per_component"] = benchmark::Counter(
      static_cast<double>(components), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FrameWithComponents(benchmark::State& state) {
  eng::World world;
  populate<Spinner>(world, static_cast<int>(state.range(0)));
  world.tick(1.0 / 60);  // starts out of the way
  for (auto _ : state) world.tick(1.0 / 60);
  state.counters["components"] = static_cast<double>(world.components().size());
}
BENCHMARK(BM_FrameWithComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A frame whose components all have one callback T overrides.
template <class T>
void BM_HookPass(benchmark::State& state) {
  eng::World world;
  populate<T>(world, static_cast<int>(state.range(0)));
  world.tick(kFixedStep);
  for (auto _ : state) world.tick(kFixedStep);
  per_component(state, world.components().size());
}
BENCHMARK_TEMPLATE(BM_HookPass, FixedSpinner)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_HookPass, Spinner)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_HookPass, LateSpinner)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// 1,000 updating components among many that have no per-frame callback: the
// frame should cost the same whatever the number of idle ones.
void BM_FrameAmongIdleComponents(benchmark::State& state) {
  eng::World world;
  populate<Spinner>(world, 1000);
  populate<Fixture>(world, static_cast<int>(state.range(0)));
  world.tick(kFixedStep);
  for (auto _ : state) world.tick(kFixedStep);
  state.counters["components"] = static_cast<double>(world.components().size());
}
BENCHMARK(BM_FrameAmongIdleComponents)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Five lookups by type, as the scene pass makes every frame (lights, mesh
// renderers, projectors, blob shadows, particles), for 20 lamps among many
// other components.
void BM_FindAllByType(benchmark::State& state) {
  eng::World world;
  populate<Fixture>(world, static_cast<int>(state.range(0)));
  populate<Lamp>(world, 20);
  world.tick(kFixedStep);
  std::size_t found = 0;
  for (auto _ : state) {
    for (int pass = 0; pass < 5; ++pass) found = world.find_all<Lamp>().size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_FindAllByType)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithInvokesAndRoutines(benchmark::State& state) {
  eng::World world;
  populate<Spinner>(world, 10000);
  std::vector<Spinner*> spinners = world.find_all<Spinner>();
  for (int i = 0; i < 1000; ++i) {
    // Spread so that a few come due every frame and are scheduled again.
    spinners[static_cast<std::size_t>(i)]->invoke_repeating("tick", 0.001f * static_cast<float>(i), 1.0f);
    spinners[static_cast<std::size_t>(i + 1000)]->start_routine(spinners[static_cast<std::size_t>(i + 1000)]->blink());
  }
  world.tick(1.0 / 60);
  for (auto _ : state) world.tick(1.0 / 60);
  state.counters["invokes"] = static_cast<double>(world.pending_invoke_count());
  state.counters["routines"] = static_cast<double>(world.routine_count());
}
BENCHMARK(BM_FrameWithInvokesAndRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
