/*
 * Turns UTF-8 text into textured quads inside a rectangle, and works out the pixel size to draw it
 * at. The size comes first, from the font size, the scale of the UI and, if the text asks for it,
 * shrinking to the box; the layout then wraps, aligns and places glyphs at the size it is given.
 * Wrapping, shrinking and aligning all measure through line_width(), so they agree on how wide a
 * line is.
 */
#include "engine/render/text_layout.h"

#include "engine/core/object.h"
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Both slots rely on the enum counting from 0 in rows of three: value 5 gives 5 % 3 = 2, right,
// and 5 / 3 = 1, middle.
int horizontal_slot(TextAlignment a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int vertical_slot(TextAlignment a) { return static_cast<int>(a) / 3; }    // 0 upper, 1 middle, 2 lower

// Splits at '\n', then wraps each paragraph at spaces to `width`.
std::vector<std::u32string> wrap_lines(Font& font, const std::u32string& text, int px, float width) {
  std::vector<std::u32string> lines;
  std::size_t start = 0;
  // The <= keeps empty lines: "a\n" gives "a" and "", and empty text still gives one line, so the
  // result always has at least one.
  while (start <= text.size()) {
    std::size_t end = text.find(U'\n', start);
    if (end == std::u32string::npos) end = text.size();
    std::u32string paragraph = text.substr(start, end - start);
    std::u32string line;
    std::size_t pos = 0;
    while (pos <= paragraph.size()) {
      std::size_t space = paragraph.find(U' ', pos);
      if (space == std::u32string::npos) space = paragraph.size();
      std::u32string word = paragraph.substr(pos, space - pos);
      std::u32string candidate = line.empty() ? word : line + U' ' + word;
      // The half pixel absorbs rounding. A word wider than the box is not broken; it gets a line
      // of its own and sticks out.
      if (!line.empty() && line_width(font, candidate, px) > width + 0.5f) {
        lines.push_back(line);
        line = word;
      } else {
        line = candidate;
      }
      pos = space + 1;
    }
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace

float line_width(Font& font, std::u32string_view line, int px) {
  float w = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    w += font.glyph(line[i], px).advance;
    if (i + 1 < line.size()) w += font.kerning(line[i], line[i + 1], px);
  }
  return w;
}

int fitted_pixel_size(Font& font, std::string_view utf8, int px, float width) {
  std::u32string text = decode_utf8(utf8);
  auto widest = [&](int size) {
    float w = 0;
    for (std::size_t start = 0; start <= text.size();) {
      std::size_t end = std::min(text.find(U'\n', start), text.size());
      w = std::max(w, line_width(font, std::u32string_view(text).substr(start, end - start), size));
      start = end + 1;
    }
    return w;
  };
  float w = widest(px);
  if (w <= width || w <= 0) return px;
  const int floor = std::max(1, static_cast<int>(std::ceil(static_cast<float>(px) * kShrinkFloor)));
  // Widths grow about linearly with the size; hinting can add a pixel, so step down to be sure.
  int size = std::max(floor, static_cast<int>(static_cast<float>(px) * width / w));
  while (size > floor && widest(size) > width) --size;
  return size;
}

int drawn_pixel_size(Font& font, const Text& text, const Rect& box) {
  const GameObject& o = text.game_object();
  float scale = 1;
  if (const RectTransform* rt = rect_of(o)) {
    // A mirrored element has a negative scale, but a pixel size must not be.
    scale = std::fabs(rt->space().scale.y);
  } else if (const Canvas* c = root_canvas_of(o)) {
    scale = c->scale_factor();
  }
  const int px = static_cast<int>(std::lround(static_cast<float>(text.font_size) * scale));
  return text.shrink_to_fit ? fitted_pixel_size(font, text.text, px, box.width) : px;
}

std::vector<GlyphQuad> layout_text(Font& font, std::string_view utf8, int px, const Rect& rect, TextAlignment a) {
  std::vector<GlyphQuad> quads;
  if (!font.loaded() || px <= 0 || utf8.empty()) return quads;
  FontMetrics m = font.metrics(px);
  std::vector<std::u32string> lines = wrap_lines(font, decode_utf8(utf8), px, rect.width);
  // The line height counts only between baselines: three lines at 20, ascent 15 and descent 5 make
  // 60.
  float block = m.line_height * static_cast<float>(lines.size() - 1) + m.ascent + m.descent;
  float top = rect.y + rect.height;
  switch (vertical_slot(a)) {
    case 1: top = rect.y + rect.height * 0.5f + block * 0.5f; break;
    case 2: top = rect.y + block; break;
    default: break;
  }
  const float inv = 1.0f / Font::kAtlasSide;
  float baseline = top - m.ascent;
  for (const std::u32string& line : lines) {
    float w = line_width(font, line, px);
    float pen = rect.x;
    if (horizontal_slot(a) == 1) pen = rect.x + (rect.width - w) * 0.5f;
    if (horizontal_slot(a) == 2) pen = rect.x + rect.width - w;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const Glyph& g = font.glyph(line[i], px);
      // A glyph without pixels, such as a space, adds no quad but still moves the pen.
      if (g.width > 0) {
        Rect r{pen + g.left, baseline + g.top - static_cast<float>(g.height), static_cast<float>(g.width),
               static_cast<float>(g.height)};
        // Atlas rows run from the top: the glyph's bottom row is its last one.
        quads.push_back(
            {r, g.atlas_x * inv, (g.atlas_y + g.height) * inv, (g.atlas_x + g.width) * inv, g.atlas_y * inv});
      }
      pen += g.advance;
      if (i + 1 < line.size()) pen += font.kerning(line[i], line[i + 1], px);
    }
    baseline -= m.line_height;
  }
  return quads;
}

}  // namespace eng
