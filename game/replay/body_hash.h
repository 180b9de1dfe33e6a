#pragma once
// What a playback compares with the recorded run: every rigid body's position,
// rotation, velocity and spin, bit for bit, in the world's creation order.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class World;
}

namespace game::replay {

// One hash of every body of the world as it stands.
std::uint32_t world_hash(const eng::World& world);

// The bodies one by one (for telling which one left the recorded run).
struct BodyHashes {
  std::vector<std::string> names;
  std::vector<std::uint64_t> hashes;
};
BodyHashes body_hashes(const eng::World& world);

// The first step and body at which `played` differs from `recorded`; empty when
// they agree for every step both have.
struct Divergence {
  std::size_t step = 0;
  std::string body;
  std::string what;  // "step 812: body \"ai_car\" differs"
};
std::optional<Divergence> first_difference(const std::vector<BodyHashes>& recorded,
                                           const std::vector<BodyHashes>& played);

}  // namespace game::replay
