#pragma once
// Lays a UTF-8 text out in a screen rectangle: lines break at '\n' and wrap at
// spaces when a word would pass the right edge (a word wider than the
// rectangle keeps a line of its own and overflows); lines are aligned
// left / centre / right and the block top / middle / bottom. Text that does not
// fit vertically overflows the rectangle, as a label's does.
#include <string_view>
#include <vector>

#include "engine/render/font.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace eng {

struct GlyphQuad {
  Rect screen;           // pixels, bottom-left origin
  float u0, v0, u1, v1;  // atlas coordinates of the bottom-left and top-right corners
};

std::vector<GlyphQuad> layout_text(Font& font, std::string_view utf8, int pixel_size, const Rect& rect,
                                   TextAlignment alignment);

// Width of one line in pixels, as layout_text measures it.
float line_width(Font& font, std::u32string_view line, int pixel_size);

// The pixel size a text shrunk to fit (Text::shrink_to_fit) is drawn at: the
// largest size up to pixel_size at which its widest line fits `width`, but no
// smaller than kShrinkFloor of pixel_size (past that it overflows as drawn).
inline constexpr float kShrinkFloor = 0.5f;
int fitted_pixel_size(Font& font, std::string_view utf8, int pixel_size, float width);

// The pixel size a Text is drawn at in `box` (its screen rectangle): its
// font_size through its element's scale (or its canvas's), fitted to the box
// when it shrinks to fit. What the renderer draws and what a check measures.
int drawn_pixel_size(Font& font, const Text& text, const Rect& box);

}  // namespace eng
