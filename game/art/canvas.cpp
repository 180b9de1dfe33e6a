/*
 * Draws soft-edged shapes into a texture whose rows run bottom-up while callers count from the
 * top. Most shapes describe themselves as a coverage function, which shade evaluates at pixel
 * centres; polygon counts samples instead, and star goes through it. All of them end in blend, the
 * one place that clips to the picture, flips the row and mixes colours. The texture is the only
 * state, and its size is the canvas's size, so drawing must be finished before take moves it out.
 */
#include "game/art/canvas.h"

#include <algorithm>
#include <cmath>

namespace game::art {

using eng::Color;
using eng::Vec2;

Color rgb(int r, int g, int b, float a) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, a};
}
Color with_alpha(Color c, float a) { return {c.r, c.g, c.b, a}; }
Color mix(Color a, Color b, float t) { return eng::lerp(a, b, t); }

Canvas::Canvas(int width, int height, Color background) { texture_ = eng::Texture::solid(width, height, background); }

// Replaces every pixel, alpha included, where the shapes blend over what is there.
void Canvas::fill(Color c) { texture_ = eng::Texture::solid(width(), height(), c); }

// Row 0 is the top here and the last row in the texture. Unlike blend, this does not check the
// range.
Color Canvas::at(int x, int y) const { return texture_.pixel(x, height() - 1 - y); }

void Canvas::blend(int x, int y, Color c, float coverage) {
  // Leaving at zero coverage keeps the colour of untouched clear pixels, which the backdrops rely
  // on for their edges.
  if (x < 0 || y < 0 || x >= width() || y >= height() || coverage <= 0) return;
  const int row = height() - 1 - y;
  const float a = eng::clamp01(c.a * std::min(coverage, 1.0f));
  const Color under = texture_.pixel(x, row);
  // Colours are stored without alpha multiplied in, so each is weighted by its alpha and the sum
  // divided by the new alpha. Half-opaque red over opaque blue gives alpha 1 and an even mix; over
  // a clear pixel it stays pure red at alpha 0.5.
  const float out_a = a + under.a * (1 - a);
  Color out{0, 0, 0, out_a};
  // Avoids dividing by zero where the result is as good as clear.
  if (out_a > 1e-6f) {
    out.r = (c.r * a + under.r * under.a * (1 - a)) / out_a;
    out.g = (c.g * a + under.g * under.a * (1 - a)) / out_a;
    out.b = (c.b * a + under.b * under.a * (1 - a)) / out_a;
  }
  texture_.set_pixel(x, row, out);
}

template <class Coverage>
void Canvas::shade(float x0, float y0, float x1, float y1, Color c, Coverage coverage) {
  // The box is one pixel wider than the shape for its soft edge, then cut to the picture: 10.2
  // starts at 9. A shape wholly outside leaves an empty range and the loops do not run.
  const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
  const int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
  const int ix1 = std::min(width() - 1, static_cast<int>(std::ceil(x1)) + 1);
  const int iy1 = std::min(height() - 1, static_cast<int>(std::ceil(y1)) + 1);
  for (int y = iy0; y <= iy1; ++y) {
    for (int x = ix0; x <= ix1; ++x)
      blend(x, y, c, coverage(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
  }
}

// Coverage of a pixel from a signed distance (negative inside), one pixel soft.
static float soft(float distance) { return eng::clamp01(0.5f - distance); }

void Canvas::vertical_gradient(Color top, Color bottom) {
  for (int y = 0; y < height(); ++y) {
    // A single row takes the top colour, as the division would be by zero.
    const Color c = mix(top, bottom, height() > 1 ? static_cast<float>(y) / static_cast<float>(height() - 1) : 0);
    for (int x = 0; x < width(); ++x) blend(x, y, c, 1);
  }
}

void Canvas::rect(float x0, float y0, float x1, float y1, Color c) {
  shade(x0, y0, x1, y1, c, [=](float x, float y) {
    // An edge on a pixel border stays sharp: with x0 = 10, pixel 10 (centre 10.5) gets 1 and pixel
    // 9 gets 0. With x0 = 10.25 pixel 10 gets 0.75.
    const float cx = std::min(x - x0, x1 - x) + 0.5f;
    const float cy = std::min(y - y0, y1 - y) + 0.5f;
    return eng::clamp01(cx) * eng::clamp01(cy);
  });
}

void Canvas::circle(float cx, float cy, float r, Color c) { ellipse(cx, cy, r, r, c); }

void Canvas::ellipse(float cx, float cy, float rx, float ry, Color c) {
  shade(cx - rx, cy - ry, cx + rx, cy + ry, c, [=](float x, float y) {
    // Measures in units of the radii, then scales by the smaller one. That is the true distance
    // for a circle but only near it for an ellipse, whose edge is softer at the long ends. Both
    // radii must be above zero.
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    const float d = std::sqrt(dx * dx + dy * dy);
    return soft((d - 1) * std::min(rx, ry));
  });
}

void Canvas::ring(float cx, float cy, float r, float t, Color c) {
  shade(cx - r - t, cy - r - t, cx + r + t, cy + r + t, c, [=](float x, float y) {
    const float d = std::hypot(x - cx, y - cy);
    // `r` is the middle of the band: r = 10 and t = 2 cover 9 to 11.
    return soft(std::abs(d - r) - t / 2);
  });
}

void Canvas::line(float x0, float y0, float x1, float y1, float t, Color c) {
  const float h = t / 2;
  shade(std::min(x0, x1) - h, std::min(y0, y1) - h, std::max(x0, x1) + h, std::max(y0, y1) + h, c,
        [=](float x, float y) {
          const float vx = x1 - x0, vy = y1 - y0;
          const float len2 = vx * vx + vy * vy;
          // The nearest point is held within the segment, which makes the ends round. Equal end
          // points give a dot of diameter `t`.
          const float s = len2 > 0 ? eng::clamp01(((x - x0) * vx + (y - y0) * vy) / len2) : 0;
          return soft(std::hypot(x - (x0 + vx * s), y - (y0 + vy * s)) - h);
        });
}

// 4x4 samples per pixel, even-odd rule, a row at a time: on each of a row's
// four sample lines the edges' crossings are found once and sorted, and a
// sample is inside when an odd number of crossings lie to its right.
void Canvas::polygon(const std::vector<Vec2>& pts, Color c) {
  if (pts.size() < 3) return;
  float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
  for (Vec2 p : pts) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
  const int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
  const int ix1 = std::min(width() - 1, static_cast<int>(std::ceil(x1)) + 1);
  const int iy1 = std::min(height() - 1, static_cast<int>(std::ceil(y1)) + 1);
  // A polygon wholly left or right of the picture would otherwise ask for a row buffer of negative
  // size.
  if (ix1 < ix0) return;
  std::vector<int> inside(static_cast<std::size_t>(ix1 - ix0 + 1));
  std::vector<float> crossings;
  for (int y = iy0; y <= iy1; ++y) {
    std::fill(inside.begin(), inside.end(), 0);
    const float py = static_cast<float>(y) + 0.5f;
    for (int sy = 0; sy < 4; ++sy) {
      // The sample lines lie at 0.125, 0.375, 0.625 and 0.875 of the pixel.
      const float sample_y = py - 0.5f + (static_cast<float>(sy) + 0.5f) / 4;
      crossings.clear();
      for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        // One end must be above the line and the other not, so a corner exactly on the line is
        // counted once for a path passing through, and level edges never reach the division by
        // their zero height.
        if ((pts[i].y > sample_y) != (pts[j].y > sample_y))
          crossings.push_back((pts[j].x - pts[i].x) * (sample_y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x);
      }
      if (crossings.empty()) continue;
      std::sort(crossings.begin(), crossings.end());
      // Samples run left to right, so this only moves forward and the row needs no new search per
      // sample.
      std::size_t left = 0;  // crossings at or left of the sample
      for (int x = ix0; x <= ix1; ++x) {
        const float px = static_cast<float>(x) + 0.5f;
        for (int sx = 0; sx < 4; ++sx) {
          const float sample_x = px - 0.5f + (static_cast<float>(sx) + 0.5f) / 4;
          while (left < crossings.size() && crossings[left] <= sample_x) ++left;
          inside[static_cast<std::size_t>(x - ix0)] += static_cast<int>((crossings.size() - left) % 2);
        }
      }
    }
    for (int x = ix0; x <= ix1; ++x) {
      const int n = inside[static_cast<std::size_t>(x - ix0)];
      // Each pixel is blended once, after all four lines: 8 hits of 16 give half coverage.
      // Blending per line would build up the wrong alpha.
      if (n > 0) blend(x, y, c, static_cast<float>(n) / 16.0f);
    }
  }
}

void Canvas::star(float cx, float cy, float outer, Color c, int points, float inner_ratio) {
  std::vector<Vec2> pts;
  for (int i = 0; i < points * 2; ++i) {
    const float r = i % 2 == 0 ? outer : outer * inner_ratio;
    // Starts at minus 90 degrees, which is up as y runs down, and alternates outer and inner
    // corners: 10 corners 36 degrees apart for 5 points.
    const float a = -eng::kPi / 2 + eng::kPi * static_cast<float>(i) / static_cast<float>(points);
    pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  polygon(pts, c);
}

void Canvas::draw_scaled(const eng::Texture& src, int x0, int y0, int w, int h) {
  if (src.empty() || w <= 0 || h <= 0) return;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Source rows are bottom-up; the canvas is top-down.
      const int sx0 = x * src.width / w, sx1 = std::max(sx0 + 1, (x + 1) * src.width / w);
      const int sy0 = y * src.height / h, sy1 = std::max(sy0 + 1, (y + 1) * src.height / h);
      Color sum{0, 0, 0, 0};
      int n = 0;
      for (int sy = sy0; sy < sy1; ++sy) {
        for (int sx = sx0; sx < sx1; ++sx) {
          const Color p = src.pixel(sx, src.height - 1 - sy);
          sum = {sum.r + p.r, sum.g + p.g, sum.b + p.b, sum.a + p.a};
          ++n;
        }
      }
      const float k = 1.0f / static_cast<float>(n);
      // The mean alpha goes in as coverage, so a fully clear block leaves the canvas as it was;
      // blend drops what falls outside.
      blend(x0 + x, y0 + y, {sum.r * k, sum.g * k, sum.b * k, 1}, sum.a * k);
    }
  }
}

eng::Texture Canvas::take(std::string name) {
  eng::Texture out = std::move(texture_);
  out.name = std::move(name);
  texture_ = eng::Texture{};
  return out;
}

std::shared_ptr<eng::Texture> Canvas::take_shared(std::string name) {
  return std::make_shared<eng::Texture>(take(std::move(name)));
}

}  // namespace game::art
