/*
 * Carries a car's position, rotation and velocity between instances and decides when the owner's
 * next state is due. write_state() and apply_state() must keep the same field order, since each
 * field is recognised only by its tag byte. A received state is moved ahead by its age, and an
 * EasedModel, if present, is told about the jump.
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

void vector(protocol::Writer& out, eng::Vec3 v) {
  out.u8(Net_Lag::kVectorTag);
  out.f32(v.x);
  out.f32(v.y);
  out.f32(v.z);
}

void quaternion(protocol::Writer& out, eng::Quat q) {
  out.u8(Net_Lag::kQuaternionTag);
  out.f32(q.x);
  out.f32(q.y);
  out.f32(q.z);
  out.f32(q.w);
}

std::optional<eng::Vec3> read_vector(protocol::Reader& in) {
  if (in.u8() != Net_Lag::kVectorTag) return std::nullopt;
  // Braces guarantee left-to-right evaluation, so the reads happen in x, y, z order.
  eng::Vec3 v{in.f32(), in.f32(), in.f32()};
  return in.failed() ? std::nullopt : std::optional(v);
}

std::optional<eng::Quat> read_quaternion(protocol::Reader& in) {
  if (in.u8() != Net_Lag::kQuaternionTag) return std::nullopt;
  eng::Quat q{in.f32(), in.f32(), in.f32(), in.f32()};
  return in.failed() ? std::nullopt : std::optional(q);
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
  // Without a body the record stays empty, which the reading side rejects at its first tag.
  if (!b) return;
  vector(out, b->position());
  quaternion(out, b->rotation());
  vector(out, b->velocity());
}

protocol::Bytes Net_Lag::state_record() const {
  protocol::Writer out;
  write_state(out);
  return out.take();
}

std::optional<std::string> Net_Lag::read_state(std::span<const std::uint8_t> record, double send_time, double now) {
  eng::Rigidbody* b = body();
  if (!b) return "the car has no rigid body";
  // Taken before the state is applied, because the model needs the pose and speed it is easing
  // away from.
  const eng::Vec3 was_at = transform().position();
  const eng::Quat was_facing = transform().rotation();
  const eng::Vec3 was_moving = b->velocity();
  std::optional<std::string> error = apply_state(*b, record, send_time, now);
  // Checked even after an error: a record that breaks off partway may already have moved the body.
  if (transform().position() != was_at || transform().rotation() != was_facing) {
    if (auto* model = game_object().get<EasedModel>()) model->body_jumped(was_at, was_facing, was_moving);
  }
  return error;
}

std::optional<std::string> Net_Lag::apply_state(eng::Rigidbody& b, std::span<const std::uint8_t> record,
                                                double send_time, double now) {
  protocol::Reader in(record);
  const std::optional<eng::Vec3> position = read_vector(in);
  if (!position) return "the state's position is not a vector";
  // Fields take effect as they are read, so a record with a bad rotation still leaves the new
  // position in place.
  b.teleport(*position, b.rotation());
  const std::optional<eng::Quat> rotation = read_quaternion(in);
  if (!rotation) return "the state's rotation is not a quaternion";
  b.teleport(*position, *rotation);
  const std::optional<eng::Vec3> velocity = read_vector(in);
  if (!velocity) return "the state's velocity is not a vector";
  b.set_velocity(*velocity);
  const auto lag = static_cast<float>(std::abs(now - send_time));
  // At 20 m/s and 0.1 s of lag the body lands 2 m beyond the sent position.
  b.teleport(*position + *velocity * lag, *rotation);
  return std::nullopt;
}

bool Net_Lag::send_due(float dt) {
  if (!is_mine || object_id == 0) return false;
  const float interval = 1 / kSendRate;
  since_send_ += dt;
  if (since_send_ < interval) return false;
  // The remainder is kept so the average rate holds. With an interval of 0.1 and 0.35 gathered,
  // 0.25 is cut to 0.1: one more send follows on the next frame, not two.
  since_send_ = std::min(since_send_ - interval, interval);  // no burst after a long frame
  return true;
}

}  // namespace game
