#pragma once
// Textures: an RGBA8 picture held in memory. Rows run from the bottom of the
// picture up (the order a GL upload wants; PNG files store the top row first and
// png.h flips), four bytes per pixel (r, g, b, a), so rgba.size() ==
// width * height * 4 for a valid texture.
// An empty texture (0 x 0) is valid and draws nothing.
//
// Textures are shared between materials and sprites through shared_ptr; changing
// the pixels of one shows wherever it is used.
//
// A generated picture can be made on first use (made_on_first_use): its size
// is known from the start, its pixels come from the maker the first time
// ready() runs, which the renderer does before it uploads a texture and
// pixel() before it reads one. A picture that is never drawn is never made.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eng {

struct Texture {
  using Maker = std::function<std::vector<std::uint8_t>()>;

  int width = 0;
  int height = 0;
  // Filled by ready() for a picture made on first use (a cache fill, so it
  // may happen through a const texture).
  mutable std::vector<std::uint8_t> rgba;
  std::string name;

  // A width x height picture whose pixels (width * height * 4 bytes, rows
  // bottom-up) `make` returns when first needed.
  static std::shared_ptr<Texture> made_on_first_use(std::string name, int width, int height, Maker make);
  bool pending() const { return static_cast<bool>(maker); }
  // Makes the pixels of a pending picture (once); returns the texture.
  const Texture& ready() const;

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

  // What ready() runs once; set by the made_on_first_* factories.
  mutable Maker maker;
};

}  // namespace eng
