/*
 * Draws the menu's pictures in code instead of loading them, and builds panels, buttons and titled
 * screens out of them. Each shape is a function from a pixel centre to a colour whose alpha says
 * how much of the pixel is covered; paint runs it over a blank texture and wraps the result in a
 * sprite. Sprites are made on first request and kept in function statics, so later callers share
 * one object and must colour it through the image's tint. In these pictures y grows upwards.
 */
#include "game/scenes/main_menu_style.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "engine/media/texture.h"

namespace game::menu_style {
namespace {

using Shape = float (*)(float x, float y);  // signed distance in pixels-of-64, < 0 inside

// Samples coverage at pixel centres, hence the added 0.5. Pixels with zero alpha are skipped and
// keep the white transparent fill, so filtering at an outline has no dark colour to blend in.
std::shared_ptr<eng::Sprite> paint(int w, int h, const auto& coverage, const std::string& name) {
  auto t = std::make_shared<eng::Texture>(eng::Texture::solid(w, h, {1, 1, 1, 0}, name));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const eng::Color c = coverage(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      if (c.a > 0) t->set_pixel(x, y, c);
    }
  }
  return eng::Sprite::whole(t, name);
}

// Turns a signed distance into alpha over a band one pixel wide: -0.5 or less gives 1, 0 gives
// 0.5, and 0.5 or more gives 0.
float edge(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// Signed distance to a rounded box with one corner at the origin, negative inside. The box is
// shrunk by r, measured against, then grown back by r, so r must not exceed half the shorter side.
// For a 40 x 32 box with r 6, the centre gives qx -14 and qy -10, so the result is -10 - 6 = -16,
// the distance to the nearer edge.
float rounded_distance(float x, float y, float w, float h, float r) {
  const float qx = std::abs(x - w / 2) - (w / 2 - r), qy = std::abs(y - h / 2) - (h / 2 - r);
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Counts the edges crossed by a ray going right from the point; an odd count means inside. An
// empty polygon gives false, because the loop body does not run.
bool inside_polygon(float x, float y, const std::vector<eng::Vec2>& p) {
  bool in = false;
  for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    // The first test passes only when the edge's ends lie on different sides of y, so the division
    // by their height difference cannot be by zero, and a corner shared by two edges is not
    // counted twice.
    if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x) in = !in;
  }
  return in;
}

// Four samples a pixel for the polygon shapes.
float polygon_cover(float x, float y, const std::vector<eng::Vec2>& p) {
  float c = 0;
  // The offsets are the centres of the pixel's four quarters, since x and y arrive as the pixel's
  // centre. Three samples inside give 0.75.
  for (float dx : {-0.25f, 0.25f})
    for (float dy : {-0.25f, 0.25f}) c += inside_polygon(x + dx, y + dy, p) ? 0.25f : 0;
  return c;
}

}  // namespace

// The cache key is the size asked for, before halving. A 1800 x 900 panel with radius 28 is
// painted at 900 x 450 with radius 14.
std::shared_ptr<eng::Sprite> rounded(int width, int height, int radius) {
  static std::map<std::tuple<int, int, int>, std::shared_ptr<eng::Sprite>> cache;
  auto key = std::make_tuple(width, height, radius);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  // Half the canvas size is sharp enough at 1280x720 and a quarter of the pixels.
  const int w = std::max(4, width / 2), h = std::max(4, height / 2);
  // Capped at half the shorter side, as rounded_distance needs. A 36 x 36 panel with radius 18
  // becomes 18 x 18 with radius 9, which is a circle.
  const float r = std::min(static_cast<float>(radius) / 2, std::min(w, h) / 2.0f);
  auto s = paint(
      w, h,
      [&](float x, float y) {
        const float a = edge(rounded_distance(x, y, static_cast<float>(w), static_cast<float>(h), r));
        const float shade = 0.86f + 0.14f * y / static_cast<float>(h);  // lighter at the top
        return eng::Color{shade, shade, shade, a};
      },
      "menu/rounded");
  cache[key] = s;
  return s;
}

// Any stage other than 1 gets the blue face. Each face is painted once, and the reference into the
// array is what stores it for later calls.
std::shared_ptr<eng::Sprite> licence_picture(int stage) {
  static std::shared_ptr<eng::Sprite> faces[2];
  auto& face = faces[stage == 1 ? 1 : 0];
  if (face) return face;
  const eng::Color top = stage == 1 ? rgb(200, 150, 40) : rgb(40, 96, 180);
  const eng::Color bottom = stage == 1 ? rgb(120, 80, 20) : rgb(18, 44, 100);
  face = paint(
      450, 180,
      [&](float x, float y) {
        const float t = y / 180;
        // Diagonal stripes: x + y is constant along each one, they repeat every 60 pixels and
        // brighten a 6 pixel band by 0.06.
        const float stripe = std::fmod(x + y, 60.0f) < 6 ? 0.06f : 0;
        eng::Color c{bottom.r + (top.r - bottom.r) * t + stripe, bottom.g + (top.g - bottom.g) * t + stripe,
                     bottom.b + (top.b - bottom.b) * t + stripe, edge(rounded_distance(x, y, 450, 180, 14))};
        return c;
      },
      "menu/licence");
  return face;
}

std::shared_ptr<eng::Sprite> star_picture() {
  static auto s = [] {
    std::vector<eng::Vec2> p;
    for (int i = 0; i < 10; ++i) {
      // Ten corners 36 degrees apart, alternating between the outer and inner radius. The first is
      // straight up, at (32, 61).
      const float a = eng::kPi / 2 + static_cast<float>(i) * eng::kPi / 5;
      const float r = i % 2 == 0 ? 30.0f : 12.5f;
      p.push_back({32 + r * std::cos(a), 31 + r * std::sin(a)});
    }
    return paint(
        64, 64,
        [&](float x, float y) {
          return eng::Color{1, 1, 1, polygon_cover(x, y, p)};
        },
        "menu/star");
  }();
  return s;
}

std::shared_ptr<eng::Sprite> padlock_picture() {
  static auto s = paint(
      64, 64,
      [](float x, float y) {
        const float body = rounded_distance(x - 12, y - 4, 40, 32, 6);
        // A band 9 pixels thick around a circle of radius 13, kept only above the body's top at y
        // 36. Below that the large distance turns into alpha 0.
        const float ring = std::abs(std::hypot(x - 32, y - 36) - 13) - 4.5f;
        const float shackle = y > 36 ? ring : 1e3f;
        // Two short posts from y 30 to 38 straddle the join between the body and the feet of the
        // arc.
        const float post =
            std::min(rounded_distance(x - 15, y - 30, 9, 8, 1), rounded_distance(x - 40, y - 30, 9, 8, 1));
        const float keyhole = std::hypot(x - 32, y - 22) - 4.5f;
        float a = std::max({edge(body), edge(shackle), edge(post)});
        // The keyhole is thinned to a quarter of the alpha, so what lies behind the padlock shows
        // through.
        if (keyhole < 0) a *= 0.25f;
        return eng::Color{1, 1, 1, a};
      },
      "menu/padlock");
  return s;
}

std::shared_ptr<eng::Sprite> coin_picture() {
  static auto s = paint(
      64, 64,
      [](float x, float y) {
        const float d = std::hypot(x - 32, y - 32);
        const float rim = d > 22 ? 0.78f : 1.0f;
        return eng::Color{rim, rim * 0.82f, rim * 0.2f, edge(d - 29)};
      },
      "menu/coin");
  return s;
}

std::shared_ptr<eng::Sprite> gold_picture() {
  static auto s = [] {
    const std::vector<eng::Vec2> p{{6, 12}, {58, 12}, {48, 46}, {16, 46}};
    const std::vector<eng::Vec2> top{{16, 46}, {48, 46}, {44, 54}, {20, 54}};
    return paint(
        64, 64,
        [&](float x, float y) {
          // The two outlines meet at y 46, a pixel boundary, so no pixel there is shared between
          // them and choosing one colour leaves no seam.
          const float body = polygon_cover(x, y, p), cap = polygon_cover(x, y, top);
          return cap > 0 ? eng::Color{1, 0.93f, 0.55f, cap} : eng::Color{1, 0.78f, 0.18f, body};
        },
        "menu/gold");
  }();
  return s;
}

std::shared_ptr<eng::Sprite> fuel_picture() {
  static auto s = paint(
      64, 64,
      [](float x, float y) {
        // A drop: a circle with a point above it.
        const float d = std::hypot(x - 32, y - 24) - 18;
        // The point's half width is 18 at y 24, equal to the circle's radius, and shrinks to 0 at
        // y 60, so the sides start where the circle is widest.
        const bool point = y >= 24 && y < 60 && std::abs(x - 32) < (60 - y) * 0.5f;
        return eng::Color{1, 1, 1, point ? 1.0f : edge(d)};
      },
      "menu/fuel");
  return s;
}

eng::Image& panel(eng::GameObject& parent, const std::string& name, Anchors at, eng::Vec2 pos, eng::Vec2 size,
                  eng::Color color, int radius) {
  eng::Image& img = eng::ui::image(parent, name, at, pos, size, color);
  // Only a fixed anchor gets the rounded sprite. With stretching anchors the size is not the drawn
  // size, so there is nothing to paint it from and the image stays plain.
  if (at.min.x == at.max.x && at.min.y == at.max.y)
    img.sprite = rounded(static_cast<int>(size.x), static_cast<int>(size.y), radius);
  return img;
}

eng::Button& big_button(eng::GameObject& parent, const std::string& name, const std::string& label, Anchors at,
                        eng::Vec2 pos, eng::Vec2 size, eng::Color color, int font) {
  eng::Button& b = eng::ui::button(parent, name, label, at, pos, size, color);
  auto* img = b.game_object().get<eng::Image>();
  // The corner radius is a third of the height up to 36: a 90 high button gets 30, a 420 high card
  // gets 36.
  img->sprite = rounded(static_cast<int>(size.x), static_cast<int>(size.y), std::min(36, static_cast<int>(size.y) / 3));
  auto* text = &b.game_object().find_required<eng::Text>("label");
  // A font of 0 means 36% of the height, at most 64: a 90 high button gets 32, a 250 high one 64.
  text->font_size = font > 0 ? font : static_cast<int>(std::min(size.y * 0.36f, 64.0f));
  text->color = kText;
  return b;
}

eng::Image& picture(eng::GameObject& parent, const std::string& name, std::shared_ptr<eng::Sprite> sprite, Anchors at,
                    eng::Vec2 pos, eng::Vec2 size, eng::Color tint) {
  eng::Image& img = eng::ui::image(parent, name, at, pos, size, tint);
  img.sprite = std::move(sprite);
  // Not a pointer target, so a picture lying on a button does not take the press meant for the
  // button.
  img.raycast_target = false;
  return img;
}

// The veil is the root that callers show and hide; it starts hidden. BACK has no action yet, so
// the caller must bind one.
Screen screen(eng::GameObject& canvas, const std::string& name, const std::string& title) {
  eng::Image& veil = eng::ui::image(canvas, name, Anchors::stretch(), {}, {}, kDim);
  eng::GameObject& root = veil.game_object();
  // Under the top bar, which stays on show.
  panel(root, "card", Anchors::center(), {0, -70}, {1800, 900});
  eng::ui::text(root, "title", title, Anchors::center(), {0, 320}, {1000, 100}, 72, eng::TextAlignment::middle_center,
                kText);
  eng::Button& back = big_button(root, "back_btn", "BACK", Anchors::center(), {-760, 320}, {240, 90}, kGrey, 40);
  root.set_active(false);
  return {&root, &back};
}

}  // namespace game::menu_style
