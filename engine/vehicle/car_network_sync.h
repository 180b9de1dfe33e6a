#pragma once
// The car's network synchronisation component. Only its enabled flag lives here:
// display copies of a car (lobby, podium) switch it off; the online race fills
// in what it sends and receives.
#include "engine/core/component.h"

namespace eng {

class CarNetworkSync : public Component {
  KB_COMPONENT(CarNetworkSync)
};

}  // namespace eng
