/*
 * Decides which points of an image its fill covers. fill_covers_point() turns a screen pixel into
 * 0..1 coordinates of the rectangle, and fill_covers() settles the outside, full and empty cases
 * before it looks at the method.
 */
#include "engine/ui/image.h"

#include <cmath>

#include "engine/core/operations.h"

namespace eng {

namespace {

// Angle of the start direction for each radial origin, counter-clockwise from +x.
float radial_start_degrees(int origin) {
  switch (origin) {
    case 1: return 0;     // right
    case 2: return 90;    // top
    case 3: return 180;   // left
    default: return 270;  // bottom
  }
}

bool radial_covers(const FillSettings& f, Vec2 uv) {
  float dx = uv.x - 0.5f, dy = uv.y - 0.5f;
  // The centre has no direction, so it counts as covered for any amount above 0.
  if (dx == 0 && dy == 0) return true;
  float angle = std::atan2(dy, dx) * kRadToDeg;  // counter-clockwise from +x
  // Degrees from the start direction to the point. Clockwise from the top (90), a point at 45 has
  // swept 45; one at 180 gets -90, wrapped below to 270, so an amount of 0.25 (90 degrees) covers
  // only the first.
  float swept = f.clockwise ? radial_start_degrees(f.origin) - angle : angle - radial_start_degrees(f.origin);
  swept = std::fmod(swept, 360.0f);
  if (swept < 0) swept += 360.0f;
  return swept <= f.amount * 360.0f;
}

}  // namespace

bool fill_covers(const FillSettings& f, Vec2 uv) {
  if (uv.x < 0 || uv.x > 1 || uv.y < 0 || uv.y > 1) return false;
  if (f.method == FillMethod::none || f.amount >= 1) return true;
  if (f.amount <= 0) return false;
  switch (f.method) {
    case FillMethod::horizontal: return f.origin == 1 ? uv.x >= 1 - f.amount : uv.x <= f.amount;
    case FillMethod::vertical: return f.origin == 1 ? uv.y >= 1 - f.amount : uv.y <= f.amount;
    case FillMethod::radial360: return radial_covers(f, uv);
    case FillMethod::none: break;
  }
  return true;
}

void Image::register_operations(OperationTable& ops) { ops.add("set_fill_amount", &Image::set_fill_amount); }

bool Image::fill_covers_point(Vec2 p) const {
  Rect r = screen_rect();
  if (r.width <= 0 || r.height <= 0 || !r.contains(p)) return false;
  return fill_covers(fill(), {(p.x - r.x) / r.width, (p.y - r.y) / r.height});
}

}  // namespace eng
