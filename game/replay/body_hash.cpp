/*
 * Reduces the physics state of a world's rigid bodies to FNV-1a style hashes and finds where two
 * runs part. hash_of folds one body into 64 bits; world_hash chains those into one 32-bit number,
 * while body_hashes keeps them apart beside their names. Lists of the latter, one entry per step,
 * go to first_difference. The bodies are taken in the order find_all gives, so the same bodies in
 * another order count as a difference.
 */
#include "game/replay/body_hash.h"

#include <bit>

#include <fmt/format.h>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"

namespace game::replay {
namespace {

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// Works on the bit pattern, not the value, so 0.0 and -0.0 hash differently and the smallest drift
// shows. Shifting takes the low byte first on any machine.
void mix(std::uint64_t& h, float v) {
  const auto bits = std::bit_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) h = (h ^ ((bits >> (8 * i)) & 0xFF)) * kFnvPrime;
}

void mix(std::uint64_t& h, eng::Vec3 v) {
  mix(h, v.x);
  mix(h, v.y);
  mix(h, v.z);
}

std::uint64_t hash_of(const eng::Rigidbody& b) {
  std::uint64_t h = kFnvOffset;
  mix(h, b.position());
  const eng::Quat q = b.rotation();
  mix(h, q.x);
  mix(h, q.y);
  mix(h, q.z);
  mix(h, q.w);
  mix(h, b.velocity());
  mix(h, b.angular_velocity());
  return h;
}

}  // namespace

std::uint32_t world_hash(const eng::World& world) {
  std::uint64_t h = kFnvOffset;
  for (const eng::Rigidbody* b : world.find_all<eng::Rigidbody>()) h = (h ^ hash_of(*b)) * kFnvPrime;
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

BodyHashes body_hashes(const eng::World& world) {
  BodyHashes out;
  for (const eng::Rigidbody* b : world.find_all<eng::Rigidbody>()) {
    out.names.emplace_back(b->game_object().name());
    out.hashes.push_back(hash_of(*b));
  }
  return out;
}

std::optional<Divergence> first_difference(const std::vector<BodyHashes>& recorded,
                                           const std::vector<BodyHashes>& played) {
  const std::size_t steps = std::min(recorded.size(), played.size());
  for (std::size_t s = 0; s < steps; ++s) {
    const BodyHashes& a = recorded[s];
    const BodyHashes& b = played[s];
    // The longer list sets the range, so an extra body at the end is found too: with 3 recorded
    // and 2 played, equal so far, i = 2 reports the third as missing in the playback.
    const std::size_t n = std::max(a.hashes.size(), b.hashes.size());
    for (std::size_t i = 0; i < n; ++i) {
      if (i < a.hashes.size() && i < b.hashes.size() && a.hashes[i] == b.hashes[i] && a.names[i] == b.names[i])
        continue;
      const std::string name = i < a.names.size() ? a.names[i] : b.names[i];
      std::string what =
          i >= a.hashes.size()   ? fmt::format("step {}: body \"{}\" is not in the recorded run", s, name)
          : i >= b.hashes.size() ? fmt::format("step {}: body \"{}\" is missing in the playback", s, name)
          : a.names[i] != b.names[i]
              ? fmt::format("step {}: body \"{}\" stands where the recording had \"{}\"", s, b.names[i], a.names[i])
              : fmt::format("step {}: body \"{}\" differs", s, name);
      return Divergence{s, name, std::move(what)};
    }
  }
  return std::nullopt;
}

}  // namespace game::replay
