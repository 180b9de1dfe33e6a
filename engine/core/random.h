#pragma once
// Seedable random numbers. The same seed gives the same sequence on every
// machine and standard library (the mapping to ranges is done here, not by
// std:: distributions, whose results differ between implementations), so a
// run started with --seed can be repeated exactly.
#include "engine/core/log.h"

#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>

namespace eng {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0) { reseed(seed); }

  void reseed(std::uint64_t seed) {
    seed_ = seed;
    engine_.seed(seed);
  }
  std::uint64_t seed() const { return seed_; }

  // Uniform in [min, max_exclusive); min when the range is empty.
  int range_int(int min, int max_exclusive) {
    if (max_exclusive <= min) return min;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max_exclusive) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(below(span)));
  }

  // Uniform in [min, max_inclusive]; both ends can come up.
  float range_float(float min, float max_inclusive) { return min + (max_inclusive - min) * value01(); }

  // Uniform in [0, 1], both ends included.
  float value01() {
    constexpr std::uint64_t steps = (std::uint64_t{1} << 24) - 1;  // a float's mantissa
    return static_cast<float>(static_cast<double>(engine_() >> 40) / static_cast<double>(steps));
  }

  std::uint64_t next_u64() { return engine_(); }

 private:
  // Uniform in [0, span), without modulo bias.
  std::uint64_t below(std::uint64_t span) {
    const std::uint64_t limit =
        std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % span;
    std::uint64_t draw;
    do {
      draw = engine_();
    } while (draw >= limit);
    return draw % span;
  }

  std::mt19937_64 engine_;
  std::uint64_t seed_ = 0;
};

// The process-wide generator the game draws from.
inline Random& default_random() {
  static Random random(0);
  return random;
}

// Seeds default_random() from --seed, or from the clock when absent; the seed
// in use is logged so a run can be repeated. Returns it.
inline std::uint64_t seed_default_random(std::optional<std::uint64_t> seed) {
  std::uint64_t value =
      seed ? *seed
           : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                 static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  default_random().reseed(value);
  log::info("random seed {}", value);
  return value;
}

}  // namespace eng
