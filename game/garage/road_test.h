#pragma once
// A car's road test on flat open tarmac, the way a magazine measures a real
// car: 0-100 km/h at full throttle, the top speed it reaches, the distance it
// stops in from 100 km/h, and the steady cornering grip it holds (lateral
// acceleration in g at a steady 70 km/h, steering wound on slowly). Runs are
// deterministic: the same car always gives the same figures.
#include "engine/physics/surface.h"
#include "engine/vehicle/car_builder.h"

namespace game {

struct RoadTest {
  float zero_to_100_s = 0;  // the run's length if it never got there
  float top_kmh = 0;
  float brake_100_m = 0;
  float grip_g = 0;
};

// On `ground` (surface.h): tarmac for the figures the garage keeps, the
// other surfaces for what leaving the road costs.
RoadTest road_test(const eng::CarSpec& spec, eng::Surface ground = eng::Surface::asphalt);

}  // namespace game
