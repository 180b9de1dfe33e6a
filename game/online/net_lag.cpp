/*
 * Packs a rigid body's position, rotation and velocity into a record and applies such records to
 * another copy of the car. On the sending side send_due says when, and write_state or state_record
 * supplies the bytes; on the other, read_state wraps apply_state, which decodes, checks and
 * applies one value at a time. The position and rotation checks also serve plausible, for poses
 * that arrive outside a record. If applying a record moved the body, an EasedModel on the same
 * object is told where it was.
 */
#include "game/online/net_lag.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/physics/rigidbody.h"
#include "game/online/eased_model.h"
#include "protocol/wire.h"

namespace game {
namespace {

std::optional<eng::Vec3> read_vector(protocol::Reader& in) {
  if (in.u8() != Net_Lag::kVectorTag) return std::nullopt;
  // Braces fix the order of the three reads as x, y, z, which plain call arguments would not. A
  // short record shows up in failed() after them, so one test covers all three.
  eng::Vec3 v{in.f32(), in.f32(), in.f32()};
  return in.failed() ? std::nullopt : std::optional(v);
}

std::optional<eng::Quat> read_quaternion(protocol::Reader& in) {
  if (in.u8() != Net_Lag::kQuaternionTag) return std::nullopt;
  eng::Quat q{in.f32(), in.f32(), in.f32(), in.f32()};
  return in.failed() ? std::nullopt : std::optional(q);
}

bool finite(eng::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool plausible_position(eng::Vec3 p) {
  const float m = Net_Lag::kMaxCoordinate;
  return finite(p) && std::abs(p.x) <= m && std::abs(p.y) <= m && std::abs(p.z) <= m;
}

bool plausible_rotation(eng::Quat q) {
  // The bounds are on the squared length, so lengths from about 0.89 to 1.10 pass, which leaves
  // room for rounding; a NaN or infinity in any part makes the sum non-finite.
  const float length2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  return std::isfinite(length2) && length2 > 0.8f && length2 < 1.2f;
}

bool plausible_velocity(eng::Vec3 v) {
  return finite(v) && v.x * v.x + v.y * v.y + v.z * v.z <= Net_Lag::kMaxSpeed * Net_Lag::kMaxSpeed;
}

}  // namespace

eng::Rigidbody* Net_Lag::body() {
  if (!rigidbody) rigidbody = eng::Ref<eng::Rigidbody>(game_object().get<eng::Rigidbody>());
  return rigidbody.get();
}

void Net_Lag::start() { body(); }

void Net_Lag::write_state(protocol::Writer& out) const {
  const eng::Rigidbody* b = rigidbody.get();
  if (!b) b = game_object().get<eng::Rigidbody>();
  if (!b) return;
  const eng::Vec3 p = b->position(), v = b->velocity();
  const eng::Quat q = b->rotation();
  protocol::write_car_state(out, {p.x, p.y, p.z}, {q.x, q.y, q.z, q.w}, {v.x, v.y, v.z});
}

protocol::Bytes Net_Lag::state_record() const {
  protocol::Writer out;
  write_state(out);
  return out.take();
}

std::optional<std::string> Net_Lag::read_state(std::span<const std::uint8_t> record, double send_time, double now) {
  eng::Rigidbody* b = body();
  if (!b) return "the car has no rigid body";
  // The old state is taken first because apply_state can fail after it has already moved the body;
  // the test below therefore looks at what moved, not at whether an error came back.
  const eng::Vec3 was_at = transform().position();
  const eng::Quat was_facing = transform().rotation();
  const eng::Vec3 was_moving = b->velocity();
  std::optional<std::string> error = apply_state(*b, record, send_time, now);
  if (transform().position() != was_at || transform().rotation() != was_facing) {
    if (auto* model = game_object().get<EasedModel>()) model->body_jumped(was_at, was_facing, was_moving);
  }
  return error;
}

std::optional<std::string> Net_Lag::apply_state(eng::Rigidbody& b, std::span<const std::uint8_t> record,
                                                double send_time, double now) {
  // The finite tests are needed because a comparison with NaN is false, so a NaN age would slip
  // past the limit.
  if (!std::isfinite(send_time) || !std::isfinite(now) || std::abs(now - send_time) > kMaxAge)
    return "the state's time is too far from now";
  protocol::Reader in(record);
  const std::optional<eng::Vec3> position = read_vector(in);
  if (!position) return "the state's position is not a vector";
  if (!plausible_position(*position)) return "the state's position is off the world";
  b.teleport(*position, b.rotation());
  std::optional<eng::Quat> rotation = read_quaternion(in);
  if (!rotation) return "the state's rotation is not a quaternion";
  if (!plausible_rotation(*rotation)) return "the state's rotation is not a rotation";
  b.teleport(*position, *rotation);
  const std::optional<eng::Vec3> velocity = read_vector(in);
  if (!velocity) return "the state's velocity is not a vector";
  if (!plausible_velocity(*velocity)) return "the state's velocity is more than a car can do";
  b.set_velocity(*velocity);
  const auto lag = static_cast<float>(std::abs(now - send_time));
  // At 30 m/s and 0.1 s of age the car lands 3 m ahead of the received position.
  b.teleport(*position + *velocity * lag, *rotation);
  return std::nullopt;
}

bool Net_Lag::plausible(const protocol::Pose& pose) {
  const auto& p = pose.position;
  const auto& r = pose.rotation;
  return plausible_position({p[0], p[1], p[2]}) && plausible_rotation({r[0], r[1], r[2], r[3]});
}

bool Net_Lag::send_due(float dt) {
  if (!is_mine || object_id == 0) return false;
  const float interval = 1 / kSendRate;
  since_send_ += dt;
  if (since_send_ < interval) return false;
  // With 20 sends a second the interval is 0.05 s: a 0.2 s frame leaves 0.15, cut to 0.05, so one
  // more record is due at the next call instead of three.
  since_send_ = std::min(since_send_ - interval, interval);  // no burst after a long frame
  return true;
}

}  // namespace game
