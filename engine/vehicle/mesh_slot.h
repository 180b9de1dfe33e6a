#pragma once
// What a renderer needs to give an object its looks later: the name of the mesh
// that goes here, its size in metres and its materials. Cars and props carry it
// until the art is wired in.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/media/material.h"

namespace eng {

class MeshSlot : public Component {
  KB_COMPONENT(MeshSlot)
 public:
  std::string mesh;  // the mesh library's name for it
  Vec3 size{1, 1, 1};
  std::vector<std::shared_ptr<Material>> materials;
};

}  // namespace eng
