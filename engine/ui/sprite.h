#pragma once
// Pixels and the part of them a UI picture shows.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eng {

// RGBA8 pixels, rows from the bottom.
struct Texture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  std::string name;
};

// A rectangle of a texture in pixels (x, y from the bottom-left), with a pivot
// in 0..1 of that rectangle.
struct Sprite {
  std::shared_ptr<Texture> texture;
  float x = 0, y = 0, w = 0, h = 0;
  Vec2 pivot{0.5f, 0.5f};
  std::string name;
};

}  // namespace eng
