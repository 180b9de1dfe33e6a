#pragma once
// Small angle helpers shared by the garage and driving cameras.
#include "engine/core/math.h"

namespace game {

// Brings an angle that has wound once past ±360 back by one turn, then clamps
// it to [min, max] (degrees). Pitch limits use it, so a pitch can never flip.
float clamp_turn_angle(float angle, float min, float max);

// a moved towards b along the shorter way round, by t (clamped to 0..1).
float lerp_angle(float a, float b, float t);

// Rotation with pitch, yaw (degrees) and no roll.
eng::Quat pitch_yaw(float pitch, float yaw);

}  // namespace game
