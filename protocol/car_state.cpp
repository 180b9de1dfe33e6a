/*
 * Packs a car's position, rotation and velocity into one tagged byte record, and reads back only
 * the position at its head.
 */
#include "protocol/car_state.h"

#include <cmath>

namespace protocol {

void write_car_state(Writer& out, const std::array<float, 3>& position, const std::array<float, 4>& rotation,
                     const std::array<float, 3>& velocity) {
  out.u8(kCarStateVectorTag);
  for (float f : position) out.f32(f);
  out.u8(kCarStateQuaternionTag);
  for (float f : rotation) out.f32(f);
  out.u8(kCarStateVectorTag);
  for (float f : velocity) out.f32(f);
}

Bytes car_state_record(const std::array<float, 3>& position, const std::array<float, 4>& rotation,
                       const std::array<float, 3>& velocity) {
  Writer out;
  write_car_state(out, position, rotation, velocity);
  return out.take();
}

std::optional<std::array<float, 3>> car_state_position(std::span<const std::uint8_t> record) {
  Reader in(record);
  if (in.u8() != kCarStateVectorTag) return std::nullopt;
  // Braced initialisers run left to right, so the three reads keep the order x, y, z.
  const std::array<float, 3> p{in.f32(), in.f32(), in.f32()};
  // Nothing past the position is looked at, so a bad rotation or velocity goes unnoticed here; NaN
  // or infinity on one axis rejects the position.
  if (in.failed() || !std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) return std::nullopt;
  return p;
}

}  // namespace protocol
