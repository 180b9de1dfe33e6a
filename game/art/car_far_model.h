#pragma once
// Swaps a car's meshes for its far model (car_body_lod, car_wheel_lod) while the
// main camera is far from it, and back as the camera comes near; the glass and
// lights, part of the far body, are hidden meanwhile. attach_car_visuals adds
// it to every car it dresses.
#include <array>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/mesh.h"

namespace eng {
class MeshRenderer;
}

namespace game::art {

class CarFarModel : public eng::Component {
  KB_COMPONENT(CarFarModel)
 public:
  // Beyond `far_distance` metres the far model shows; it gives way to the
  // near one inside `near_distance`, so a camera on the border does not flicker.
  float far_distance = 55;
  float near_distance = 45;

  void set_key(const std::string& key);
  bool showing_far() const { return far_; }

 protected:
  void late_update() override;

 private:
  void show(bool far);
  std::string key_;
  bool far_ = false;
};

}  // namespace game::art
