#pragma once
// The record of a car's state in the state stream, as the game writes it and
// the server reads the part it needs: each value behind a type byte, the
// position (vector: x, y, z), the rotation (quaternion: x, y, z, w) and the
// velocity (vector, metres per second), all 32-bit floats.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "protocol/wire.h"

namespace protocol {

inline constexpr std::uint8_t kCarStateVectorTag = 1;
inline constexpr std::uint8_t kCarStateQuaternionTag = 2;

// Writes a record: position, rotation (x, y, z, w), velocity.
void write_car_state(Writer& out, const std::array<float, 3>& position, const std::array<float, 4>& rotation,
                     const std::array<float, 3>& velocity);
Bytes car_state_record(const std::array<float, 3>& position, const std::array<float, 4>& rotation = {0, 0, 0, 1},
                       const std::array<float, 3>& velocity = {});

// The position at the head of a record, when it is a finite vector.
std::optional<std::array<float, 3>> car_state_position(std::span<const std::uint8_t> record);

}  // namespace protocol
