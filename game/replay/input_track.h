#pragma once
// The player's input record at every fixed step, kept compactly.
//
// Each control is held in a byte: throttle, brake and handbrake in 1/255 steps
// of 0..1, steering in 1/127 steps of -1..1 (a car that is recorded drives with
// the stepped value, so its playback drives exactly the same). Only changes are
// stored, run-length coded: one byte says which controls change (low 4 bits)
// and how many steps before it repeat the last input (high 4 bits, 15 = a
// varint follows with the rest), then one byte per changed control. Steps after
// the last change repeat it up to the track's step count.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/vehicle/driver_input.h"

namespace game::replay {

// An input as the track stores it.
struct PackedInput {
  std::uint8_t throttle = 0, brake = 0, handbrake = 0;
  std::int8_t steer = 0;
  constexpr bool operator==(const PackedInput&) const = default;
};
PackedInput pack(const eng::DriverInput& in);
eng::DriverInput unpack(PackedInput p);

class InputTrack {
 public:
  // Appends one step; returns the input as the car must use it.
  eng::DriverInput record(const eng::DriverInput& in);
  std::uint32_t steps() const { return steps_; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::size_t byte_size() const { return bytes_.size(); }
  void reserve(std::size_t bytes) { bytes_.reserve(bytes); }

 private:
  void flush_hold_into(std::uint8_t mask);

  std::vector<std::uint8_t> bytes_;
  PackedInput last_;
  std::uint32_t steps_ = 0;
  std::uint32_t held_ = 0;  // steps since the last change that repeat it
};

// Decodes a track of `steps` steps; nullopt when the bytes are not one
// (a change past the end, an empty change, a varint too long, bytes left over).
std::optional<std::vector<PackedInput>> decode_track(std::span<const std::uint8_t> bytes, std::uint32_t steps);

}  // namespace game::replay
