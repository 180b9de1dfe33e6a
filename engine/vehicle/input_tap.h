#pragma once
// A component that sees a car's input record at each of the car's fixed steps,
// before the step reads it: a recorder keeps it (and may round it to what it
// stores, so the car drives with exactly what a playback gives back), a
// playback writes the recorded one over it.
#include "engine/core/component.h"
#include "engine/vehicle/driver_input.h"

namespace eng {

class InputTap : public Component {
 public:
  virtual void at_step(DriverInput& input) = 0;
};

}  // namespace eng
