#pragma once
// The pictures and materials a scene may switch to while it runs (each mood's
// backdrop, sky and ground), listed where the scene is built so the renderer
// sends them to the GPU while the scene loads (Renderer::prepare_scene)
// rather than in the frame that first shows one.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/media/material.h"
#include "engine/media/texture.h"

namespace eng {

class ScenePictures : public Component {
  KB_COMPONENT(ScenePictures)
 public:
  std::vector<std::shared_ptr<Texture>> pictures;
  std::vector<std::shared_ptr<Material>> materials;  // their main pictures
};

}  // namespace eng
