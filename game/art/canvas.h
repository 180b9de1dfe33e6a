#pragma once
// Drawing pictures in memory: a Texture seen with y running down from the top
// (as pictures are designed), with anti-aliased shapes blended over what is
// there. Colours with alpha below 1 blend; the texture's alpha accumulates.
#include <memory>
#include <string>
#include <vector>

#include "engine/media/texture.h"

namespace game::art {

class Canvas {
 public:
  Canvas(int width, int height, eng::Color background = eng::Color::clear());
  int width() const { return texture_.width; }
  int height() const { return texture_.height; }

  void fill(eng::Color c);
  // From `top` on the first row to `bottom` on the last.
  void vertical_gradient(eng::Color top, eng::Color bottom);
  void rect(float x0, float y0, float x1, float y1, eng::Color c);
  void circle(float cx, float cy, float r, eng::Color c);
  void ellipse(float cx, float cy, float rx, float ry, eng::Color c);
  void ring(float cx, float cy, float r, float thickness, eng::Color c);
  // A thick line with round ends.
  void line(float x0, float y0, float x1, float y1, float thickness, eng::Color c);
  void polygon(const std::vector<eng::Vec2>& points, eng::Color c);
  // A five-pointed star (or `points` points) pointing up.
  void star(float cx, float cy, float outer, eng::Color c, int points = 5, float inner_ratio = 0.4f);
  void blend(int x, int y, eng::Color c, float coverage);
  eng::Color at(int x, int y) const;

  // Copies `source` scaled to the rectangle (box filtered when shrinking).
  void draw_scaled(const eng::Texture& source, int x0, int y0, int w, int h);

  eng::Texture take(std::string name);
  std::shared_ptr<eng::Texture> take_shared(std::string name);

 private:
  template <class Coverage>
  void shade(float x0, float y0, float x1, float y1, eng::Color c, Coverage coverage);
  eng::Texture texture_;
};

eng::Color rgb(int r, int g, int b, float a = 1);
eng::Color with_alpha(eng::Color c, float a);
eng::Color mix(eng::Color a, eng::Color b, float t);

}  // namespace game::art
