#pragma once
// Sprites: a rectangle of a texture with a pivot, as pictures and buttons show them.
//
// The rect is in pixels of the texture, with (x, y) its bottom-left corner (rows
// run from the bottom as in Texture). A rect of width or height 0 means the whole
// texture (see resolved_rect). The pivot is the point of the rect the sprite is
// placed by, as a fraction of the rect: (0.5, 0.5) is its centre, (0, 0) its
// bottom-left corner.
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/media/texture.h"

namespace eng {

struct Sprite {
  std::shared_ptr<Texture> texture;
  float x = 0, y = 0, w = 0, h = 0;
  Vec2 pivot{0.5f, 0.5f};
  std::string name;

  struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
  };
  // The rect to draw: the stored one, or the whole texture when w or h is 0.
  Rect resolved_rect() const {
    if ((w <= 0 || h <= 0) && texture)
      return {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
    return {x, y, w, h};
  }

  // A sprite showing all of `texture`.
  static std::shared_ptr<Sprite> whole(std::shared_ptr<Texture> texture, std::string name = {}) {
    auto s = std::make_shared<Sprite>();
    if (texture) {
      s->w = static_cast<float>(texture->width);
      s->h = static_cast<float>(texture->height);
    }
    s->texture = std::move(texture);
    s->name = std::move(name);
    return s;
  }
};

}  // namespace eng
