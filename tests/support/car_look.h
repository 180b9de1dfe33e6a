#pragma once
// A car as a player tells it apart on a result stand: its template's name and
// its body's paint.
#include <string>

#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"

namespace test {

struct CarLook {
  std::string name;
  eng::Color paint;
  bool operator==(const CarLook&) const = default;
};

inline CarLook look_of(const eng::GameObject& car) {
  const eng::GameObject* body = car.find("body");
  const auto* renderer = body ? body->get<eng::MeshRenderer>() : nullptr;
  if (!renderer || renderer->materials.empty()) return {car.name(), {}};
  return {car.name(), renderer->materials[0]->get_color("_ColOut")};
}

}  // namespace test
