#pragma once
// Each roster car's road test (road_test.h), measured headless and kept here
// with the car table, so the garage shows what the cars do without driving
// them first. bench/car_table prints the figures afresh; the vehicle tests fail
// when a car's tuning changes and these rows were not measured again.
#include "game/garage/car_templates.h"
#include "game/garage/road_test.h"

namespace game {

// Roster car i's figures; all zero out of range.
RoadTest measured_figures(int car_index);

}  // namespace game
