#pragma once
// Shows a mesh with materials at its object's transform.
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/media/material.h"
#include "engine/render/mesh.h"

namespace eng {

class MeshRenderer : public Component {
  KB_COMPONENT(MeshRenderer)
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<Mesh> m, std::vector<std::shared_ptr<Material>> mats)
      : mesh(std::move(m)), materials(std::move(mats)) {}
  std::shared_ptr<Mesh> mesh;
  std::vector<std::shared_ptr<Material>> materials;  // by submesh; shared with other renderers
  bool cast_shadows = true;
};

}  // namespace eng
