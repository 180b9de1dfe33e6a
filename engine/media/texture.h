#pragma once
// Textures: an RGBA8 picture held in memory. Rows run from the bottom of the
// picture up (the order a GL upload wants; PNG files store the top row first and
// png.h flips), four bytes per pixel (r, g, b, a), so rgba.size() ==
// width * height * 4 for a valid texture.
// An empty texture (0 x 0) is valid and draws nothing.
//
// Textures are shared between materials and sprites through shared_ptr; changing
// the pixels of one shows wherever it is used.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eng {

struct Texture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  std::string name;

  // A width x height texture filled with one colour (channels clamped to 0..1).
  static Texture solid(int width, int height, Color color, std::string name = {});

  // Whether the pixel buffer matches the size (what the encoder and renderer need).
  bool is_consistent() const {
    return width >= 0 && height >= 0 &&
           rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  }
  bool empty() const { return width == 0 || height == 0; }

  // Pixel access for tools and tests; (0, 0) is the bottom-left pixel. Out of range
  // reads return clear black and writes are ignored.
  Color pixel(int x, int y) const;
  void set_pixel(int x, int y, Color color);
};

}  // namespace eng
