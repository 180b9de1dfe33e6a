// The cost of one engine frame with a game's worth of live objects.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"

namespace {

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

// 10,000 components on 2,500 objects (four each, in small hierarchies).
void populate(eng::World& world, int components) {
  for (int i = 0; i < components / 4; ++i) {
    eng::GameObject& root = world.create("car");
    eng::GameObject& child = world.create("wheel", &root);
    root.add<Spinner>();
    root.add<Spinner>();
    child.add<Spinner>();
    child.add<Spinner>();
  }
}

void BM_FrameWithComponents(benchmark::State& state) {
  eng::World world;
  populate(world, static_cast<int>(state.range(0)));
  world.tick(1.0 / 60);  // starts out of the way
  for (auto _ : state) world.tick(1.0 / 60);
  state.counters["components"] = static_cast<double>(world.components().size());
}
BENCHMARK(BM_FrameWithComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithInvokesAndRoutines(benchmark::State& state) {
  eng::World world;
  populate(world, 10000);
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
