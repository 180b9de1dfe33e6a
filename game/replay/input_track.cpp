/*
 * Turns the driver's input into the compact track and back. record rounds each step to bytes with
 * pack, appends to the track only when something changed, and returns the rounded input for the
 * car to use. decode_track rebuilds one PackedInput per step. Both start from an all-zero input
 * and take the changed controls in the order throttle, brake, steer, handbrake; a change to either
 * on one side alone makes tracks unreadable or wrong.
 */
#include "game/replay/input_track.h"

#include <algorithm>
#include <cmath>

namespace game::replay {
namespace {

constexpr std::uint8_t kThrottle = 1, kBrake = 2, kSteer = 4, kHandbrake = 8;
constexpr std::uint32_t kHoldEscape = 15;
constexpr int kMaxVarintBytes = 5;

std::uint8_t unit_byte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f) * 255.0f));
}

std::int8_t steer_byte(float v) {
  return static_cast<std::int8_t>(std::lround(std::clamp(std::isfinite(v) ? v : 0.0f, -1.0f, 1.0f) * 127.0f));
}

// Seven bits per byte, lowest first, with the top bit set while more follow: 300 becomes AC 02.
void put_varint(std::vector<std::uint8_t>& out, std::uint32_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<std::uint8_t>(v | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(v));
}

}  // namespace

PackedInput pack(const eng::DriverInput& in) {
  return {unit_byte(in.throttle), unit_byte(in.brake), unit_byte(in.handbrake), steer_byte(in.steer)};
}

eng::DriverInput unpack(PackedInput p) {
  eng::DriverInput in;
  in.throttle = static_cast<float>(p.throttle) / 255.0f;
  in.brake = static_cast<float>(p.brake) / 255.0f;
  in.handbrake = static_cast<float>(p.handbrake) / 255.0f;
  in.steer = static_cast<float>(p.steer) / 127.0f;
  return in;
}

void InputTrack::flush_hold_into(std::uint8_t mask) {
  // A hold of 14 fits in the head byte. A hold of 20 with only the throttle changing gives F1,
  // then a varint of 5; a hold of exactly 15 still needs a varint of 0.
  const std::uint32_t hold = held_;
  bytes_.push_back(static_cast<std::uint8_t>(mask | (std::min(hold, kHoldEscape) << 4)));
  if (hold >= kHoldEscape) put_varint(bytes_, hold - kHoldEscape);
  held_ = 0;
}

eng::DriverInput InputTrack::record(const eng::DriverInput& in) {
  const PackedInput p = pack(in);
  ++steps_;
  if (p == last_) {
    // A hold at the end of the run is never written; steps_ counts it, and decode_track fills it
    // in from the step count.
    ++held_;
    return unpack(p);
  }
  const std::uint8_t mask = static_cast<std::uint8_t>(
      (p.throttle != last_.throttle ? kThrottle : 0) | (p.brake != last_.brake ? kBrake : 0) |
      (p.steer != last_.steer ? kSteer : 0) | (p.handbrake != last_.handbrake ? kHandbrake : 0));
  flush_hold_into(mask);
  if (mask & kThrottle) bytes_.push_back(p.throttle);
  if (mask & kBrake) bytes_.push_back(p.brake);
  if (mask & kSteer) bytes_.push_back(static_cast<std::uint8_t>(p.steer));
  if (mask & kHandbrake) bytes_.push_back(p.handbrake);
  last_ = p;
  return unpack(p);
}

std::optional<std::vector<PackedInput>> decode_track(std::span<const std::uint8_t> bytes, std::uint32_t steps) {
  std::vector<PackedInput> out;
  out.reserve(steps);
  PackedInput now;
  std::size_t i = 0;
  auto next = [&](std::uint8_t& b) {
    if (i >= bytes.size()) return false;
    b = bytes[i++];
    return true;
  };
  while (i < bytes.size()) {
    const std::uint8_t head = bytes[i++];
    const std::uint8_t mask = head & 0x0F;
    if (mask == 0) return std::nullopt;
    // 64 bits wide, because five varint bytes carry up to 35 bits and the sum must not wrap before
    // it is compared with steps.
    std::uint64_t hold = head >> 4;
    if (hold == kHoldEscape) {
      std::uint64_t extra = 0;
      for (int shift = 0, n = 0;; shift += 7, ++n) {
        std::uint8_t b = 0;
        if (n == kMaxVarintBytes || !next(b)) return std::nullopt;
        extra |= static_cast<std::uint64_t>(b & 0x7F) << shift;
        if (!(b & 0x80)) break;
      }
      hold += extra;
    }
    // Tested before the insert, so damaged bytes can't grow the list past steps. The 1 is the
    // changed step itself.
    if (out.size() + hold + 1 > steps) return std::nullopt;
    out.insert(out.end(), static_cast<std::size_t>(hold), now);
    std::uint8_t b = 0;
    if ((mask & kThrottle) && !next(now.throttle)) return std::nullopt;
    if ((mask & kBrake) && !next(now.brake)) return std::nullopt;
    if (mask & kSteer) {
      if (!next(b)) return std::nullopt;
      now.steer = static_cast<std::int8_t>(b);
    }
    if ((mask & kHandbrake) && !next(now.handbrake)) return std::nullopt;
    out.push_back(now);
  }
  out.resize(steps, now);
  return out;
}

}  // namespace game::replay
