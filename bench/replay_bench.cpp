// What recording a run costs: the time InputTrack::record takes a fixed step
// and the bytes a minute of driving (3000 steps) takes, for two drivers:
//   keyboard  keys pressed and let go every half second to two seconds, the
//             steering eased by the game's own key steering, so it changes
//             every step while a key ramps it;
//   analogue  a stick or the reference driver: steering and throttle that
//             change at every step.
// Counters: ns_per_step (mean over the run) and bytes_per_minute.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "engine/vehicle/key_steering.h"
#include "game/replay/input_track.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kStepsPerMinute = 50 * 60;
constexpr float kStep = 0.02f;

std::vector<eng::DriverInput> keyboard_minute(unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> hold(25, 100), key(-1, 1), pedal(0, 3);
  std::vector<eng::DriverInput> out;
  eng::KeySteering steering;
  int left = 0, steer_key = 0, pedals = 1;
  for (int i = 0; i < kStepsPerMinute; ++i) {
    if (left-- <= 0) {
      left = hold(random);
      steer_key = key(random);
      pedals = pedal(random);
    }
    eng::DriverInput in;
    in.throttle = pedals >= 1 ? 1.0f : 0.0f;
    in.brake = pedals == 0 ? 1.0f : 0.0f;
    in.steer = steering.step(static_cast<float>(steer_key), kStep, 60);
    out.push_back(in);
  }
  return out;
}

std::vector<eng::DriverInput> analogue_minute(unsigned seed) {
  std::mt19937 random(seed);
  std::normal_distribution<float> wobble(0, 0.01f);
  std::vector<eng::DriverInput> out;
  for (int i = 0; i < kStepsPerMinute; ++i) {
    const float t = static_cast<float>(i) * kStep;
    eng::DriverInput in;
    in.steer = 0.6f * std::sin(t * 0.9f) + wobble(random);
    in.throttle = std::clamp(0.7f + 0.3f * std::sin(t * 0.37f) + wobble(random), 0.0f, 1.0f);
    out.push_back(in);
  }
  return out;
}

void record_minutes(benchmark::State& state, const std::vector<eng::DriverInput>& minute) {
  double ns = 0;
  std::size_t bytes = 0;
  std::int64_t runs = 0;
  for (auto _ : state) {
    game::replay::InputTrack track;
    track.reserve(16384);
    const auto start = Clock::now();
    for (const eng::DriverInput& in : minute) benchmark::DoNotOptimize(track.record(in));
    ns += std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    bytes = track.byte_size();
    ++runs;
  }
  state.counters["ns_per_step"] = ns / static_cast<double>(runs * kStepsPerMinute);
  state.counters["bytes_per_minute"] = static_cast<double>(bytes);
}

void BM_RecordKeyboardMinute(benchmark::State& state) { record_minutes(state, keyboard_minute(7)); }
void BM_RecordAnalogueMinute(benchmark::State& state) { record_minutes(state, analogue_minute(7)); }

BENCHMARK(BM_RecordKeyboardMinute);
BENCHMARK(BM_RecordAnalogueMinute);

}  // namespace

BENCHMARK_MAIN();
