/*
 * Builds RGBA8 pictures, filled at once or left to a maker that runs on first use, and gives
 * checked access to single pixels. Pixel reads and writes first run a waiting maker, then check
 * the buffer against the size, so a maker that returns the wrong number of bytes gives clear reads
 * and ignored writes.
 */
#include "engine/media/texture.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Rounds half up, as lround does for these non-negative values, without its call.
std::uint8_t to_byte(float channel) { return static_cast<std::uint8_t>(clamp01(channel) * 255.0f + 0.5f); }
}  // namespace

Texture Texture::solid(int width, int height, Color color, std::string name) {
  Texture t;
  t.width = width > 0 ? width : 0;
  t.height = height > 0 ? height : 0;
  t.name = std::move(name);
  t.rgba.resize(static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4);
  const std::uint8_t px[4] = {to_byte(color.r), to_byte(color.g), to_byte(color.b), to_byte(color.a)};
  for (std::size_t i = 0; i < t.rgba.size(); i += 4)
    std::copy(px, px + 4, t.rgba.begin() + static_cast<std::ptrdiff_t>(i));
  return t;
}

std::shared_ptr<Texture> Texture::made_on_first_use(std::string name, int width, int height, Maker make) {
  auto t = std::make_shared<Texture>();
  t->name = std::move(name);
  t->width = width > 0 ? width : 0;
  t->height = height > 0 ? height : 0;
  t->maker = std::move(make);
  return t;
}

const Texture& Texture::ready() const {
  if (maker) {
    // The maker is moved out and cleared before it runs, so a call to ready() from inside it finds
    // nothing pending and does not recurse.
    Maker make = std::move(maker);
    maker = nullptr;
    rgba = make();
  }
  return *this;
}

Color Texture::pixel(int x, int y) const {
  if (maker) ready();
  if (x < 0 || y < 0 || x >= width || y >= height || !is_consistent()) return Color::clear();
  // In a picture 10 pixels wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, rgba[i + 3] / 255.0f};
}

void Texture::set_pixel(int x, int y, Color color) {
  if (maker) ready();
  if (x < 0 || y < 0 || x >= width || y >= height || !is_consistent()) return;
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  rgba[i] = to_byte(color.r);
  rgba[i + 1] = to_byte(color.g);
  rgba[i + 2] = to_byte(color.b);
  rgba[i + 3] = to_byte(color.a);
}

}  // namespace eng
