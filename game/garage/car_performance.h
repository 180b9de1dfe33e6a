#pragma once
// The four bars of the garage's info panel, from each car's physical data (the
// spec its physics is built from), so the bars rank the cars the way they
// drive. Each figure is divided by the best of the roster, so the best car of
// a bar fills it and every car shows at least a sliver:
//   speed         top speed
//   acceleration  engine torque per kilogram (all-wheel drive puts more down)
//   brake         tyre grip over the square root of the mass
//   handling      tyre grip and track over wheel base, less for a high centre of mass
namespace game::garage {

struct Performance {
  float speed = 0, acceleration = 0, brake = 0, handling = 0;  // 0..1
};

// Roster car i; all zero out of range.
Performance performance_of(int car_index);

}  // namespace game::garage
