#pragma once
// The four bars of the garage's info panel, from each car's road test
// (car_figures.h), so the bars rank the cars the way they drive. Each bar is
// the car's figure against the best of the roster, so the best car of a bar
// fills it and every car shows at least a sliver:
//   speed         top speed
//   acceleration  the best 0-100 km/h time over the car's
//   brake         the shortest stop from 100 km/h over the car's
//   handling      steady cornering grip
namespace game::garage {

struct Performance {
  float speed = 0, acceleration = 0, brake = 0, handling = 0;  // 0..1
};

// Roster car i; all zero out of range.
Performance performance_of(int car_index);

}  // namespace game::garage
