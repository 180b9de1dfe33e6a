#pragma once
// Net_Lag: the car's rigid-body state through the room service's state stream.
//
// The car's owner writes its body's state (write_state); the other instance
// reads it into its copy of the car (read_state): position, rotation and
// velocity are set as received, then the position is pushed forward along the
// velocity by the message's age, |service time now − send time|, taken as its
// absolute value so a time stamp from a clock running ahead still pushes the
// copy forward. A copy at rest therefore lands exactly where the owner's car
// stands, whatever the lag. The body jumps to each state; between messages it
// moves as the physics carries it. When the car also has an EasedModel, the
// jump is told to it, so what is drawn of the car glides after the body.
//
// The record, in stream order, each value behind a type byte: the position
// (vector: x, y, z), the rotation (quaternion: x, y, z, w), the velocity
// (vector, metres per second), all 32-bit floats. A value of the wrong type, or
// a record that runs short, fails the message at that value: what was set
// before it stays applied, and read_state says what was wrong. So does a value
// no car can have: a position not finite or further than kMaxCoordinate from
// the world's origin, a rotation not finite or far from unit length, a speed
// over kMaxSpeed. A message stamped more than kMaxAge from now is refused
// before any of it is applied.
//
// On the owner's car, send_due() paces the sending: kSendRate records a
// second once the car has its object number from the service.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "protocol/car_state.h"
#include "protocol/messages.h"
#include "protocol/wire.h"

namespace eng {
class Rigidbody;
}

namespace game {

class Net_Lag : public eng::Component {
  KB_COMPONENT(Net_Lag)
 public:
  static constexpr float kSendRate = 20;  // states a second from the owner
  static constexpr std::uint8_t kVectorTag = protocol::kCarStateVectorTag;
  static constexpr std::uint8_t kQuaternionTag = protocol::kCarStateQuaternionTag;
  static constexpr float kMaxCoordinate = 5000;  // metres; every track lies well inside
  static constexpr float kMaxSpeed = 150;        // m/s, far over any car's top speed
  static constexpr double kMaxAge = 5;           // seconds between the stamp and now

  eng::Ref<eng::Rigidbody> rigidbody;  // looked up when it starts, if not given
  std::uint32_t object_id = 0;         // the service's number of this car; 0 until known
  bool is_mine = false;                // this instance owns the car and writes its state

  // Writing: the body's position, rotation and velocity.
  void write_state(protocol::Writer& out) const;
  protocol::Bytes state_record() const;
  // Reading: applies a received record; the error, if the record was not one.
  // Times are the service's clock in seconds.
  std::optional<std::string> read_state(std::span<const std::uint8_t> record, double send_time, double now);
  // Whether a pose the network sent is one a car can stand in (the bounds above).
  static bool plausible(const protocol::Pose& pose);
  // Whether the owner's next record is due, `dt` seconds after the last call.
  bool send_due(float dt);

 protected:
  void start() override;

 private:
  eng::Rigidbody* body();
  static std::optional<std::string> apply_state(eng::Rigidbody& b, std::span<const std::uint8_t> record,
                                                double send_time, double now);
  float since_send_ = 0;
};

}  // namespace game
