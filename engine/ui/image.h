#pragma once
// A picture: a sprite (or a plain colour when there is none) over the element's
// rectangle, optionally filled only in part — the gauges, timers and progress
// bars of the game.
//
// Fill (fill_amount 0..1 of the rectangle is shown):
//   horizontal  a band growing from fill_origin 0 = left or 1 = right;
//   vertical    a band growing from fill_origin 0 = bottom or 1 = top;
//   radial360   a sector around the centre starting at fill_origin 0 = bottom,
//               1 = right, 2 = top, 3 = left and sweeping clockwise (or
//               counter-clockwise when fill_clockwise is false) through
//               fill_amount * 360 degrees; 0.25 from the top clockwise covers the
//               upper-right quadrant.
// fill_covers() answers whether a point of the rectangle is drawn; the renderer
// draws exactly those points and the tests check them. Amount 0 covers nothing,
// 1 covers everything.
#include <memory>

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace eng {

enum class FillMethod { none, horizontal, vertical, radial360 };

struct FillSettings {
  FillMethod method = FillMethod::none;
  int origin = 0;
  float amount = 1;
  bool clockwise = true;
};

// Whether the point at `uv` (0..1 across the rectangle, from the bottom-left) is
// covered by the fill.
bool fill_covers(const FillSettings& fill, Vec2 uv);

class Image : public Graphic {
  KB_COMPONENT(Image)
 public:
  Image() : Graphic(true) {}
  std::shared_ptr<Sprite> sprite;
  FillMethod fill_method = FillMethod::none;
  int fill_origin = 0;
  bool fill_clockwise = true;

  static void register_operations(OperationTable& ops);
  float fill_amount() const { return fill_amount_; }
  void set_fill_amount(float amount) { fill_amount_ = clamp01(amount); }
  FillSettings fill() const { return {fill_method, fill_origin, fill_amount_, fill_clockwise}; }
  // Whether the screen point is inside the rectangle and covered by the fill.
  bool fill_covers_point(Vec2 screen_point) const;

 private:
  float fill_amount_ = 1;
};

}  // namespace eng
