#pragma once
// A small seeded generator for the art: the same seed gives the same pictures
// and sounds on every run and every machine (std distributions may differ
// between library versions, so none are used).
#include <cstdint>

namespace game::art {

class ArtRng {
 public:
  explicit ArtRng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  float unit() { return static_cast<float>(next() >> 40) / static_cast<float>(1u << 24); }
  float range(float lo, float hi) { return lo + (hi - lo) * unit(); }
  // Uniform in [-1, 1).
  float signed_unit() { return unit() * 2 - 1; }
  int below(int n) { return n > 0 ? static_cast<int>(next() % static_cast<std::uint64_t>(n)) : 0; }

 private:
  std::uint64_t state_;
};

// Stable seed of a name.
constexpr std::uint64_t seed_of(const char* text, std::uint64_t salt = 0) {
  std::uint64_t h = 1469598103934665603ull ^ salt;
  for (; *text; ++text) h = (h ^ static_cast<unsigned char>(*text)) * 1099511628211ull;
  return h;
}

}  // namespace game::art
