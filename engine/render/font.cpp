/*
 * Glyph bitmaps are drawn on demand into one CPU-side atlas and remembered by code point and size.
 * glyph() looks in the map first, and on a miss measures the glyph, has place() find room,
 * rasterises it and widens the range of dirty rows. The renderer uploads that range and then calls
 * mark_uploaded(). Clearing the atlas also empties the map, so a reference from glyph() must not
 * be kept across a later glyph(), begin_frame() or load_file() call.
 */
#include "engine/render/font.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

#ifndef KERBSIDE_UI_FONT
#define KERBSIDE_UI_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace eng {

std::filesystem::path ui_font_file() { return KERBSIDE_UI_FONT; }

// The font info points into data_, so the two are replaced together.
struct Font::Impl {
  stbtt_fontinfo info{};
};

// The whole atlas starts dirty, so the first upload also sends the zeroed rows.
Font::Font() : atlas_(static_cast<std::size_t>(kAtlasSide) * kAtlasSide, 0) { dirty_bottom_ = kAtlasSide; }
Font::~Font() { delete impl_; }

// Works on local data until the file has parsed, so a failed load leaves the previous font and its
// atlas in use.
bool Font::load_file(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) bytes.clear();
  auto fail = [&](const char* why) {
    if (error) *error = fmt::format("font {}: {}", file.string(), why);
    return false;
  };
  if (bytes.empty()) return fail("cannot be read");
  auto impl = std::make_unique<Impl>();
  int offset = stbtt_GetFontOffsetForIndex(bytes.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&impl->info, bytes.data(), offset)) return fail("is not a TrueType font");
  data_ = std::move(bytes);
  // stbtt keeps pointers into the data; it moved with the vector's buffer.
  stbtt_InitFont(&impl->info, data_.data(), offset);
  delete impl_;
  impl_ = impl.release();
  clear_atlas();
  return true;
}

FontMetrics Font::metrics(int pixel_size) const {
  if (!impl_) return {};
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &gap);
  float s = stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(pixel_size));
  // stb_truetype gives descent as a negative number, hence the sign change here and the
  // subtraction in the line height: 1900 up, -500 down and no gap make 2400 font units.
  return {ascent * s, -descent * s, (ascent - descent + gap) * s};
}

float Font::kerning(char32_t left, char32_t right, int pixel_size) const {
  if (!impl_) return 0;
  float s = stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(pixel_size));
  return stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left), static_cast<int>(right)) * s;
}

void Font::clear_atlas() {
  std::fill(atlas_.begin(), atlas_.end(), 0);
  glyphs_.clear();
  shelf_x_ = shelf_y_ = shelf_height_ = 0;
  dirty_top_ = 0;
  dirty_bottom_ = kAtlasSide;
}

void Font::begin_frame() {
  // Runs once the current shelf starts below row 1536 of 2048, so that a frame seldom has to clear
  // the atlas halfway through its texts.
  if (shelf_y_ > kAtlasSide * 3 / 4) clear_atlas();
}

// Leaves an inverted, empty range, so the min and max in glyph() give exactly the rows of the next
// new glyph.
void Font::mark_uploaded() {
  dirty_top_ = kAtlasSide;
  dirty_bottom_ = 0;
}

// Fills the atlas in shelves from left to right, each as tall as its tallest glyph, with one pixel
// between neighbours so that filtering does not mix them. After a 10x14 glyph at (0, 0) the next
// one goes to x = 11, and the shelf is 15 high.
bool Font::place(int width, int height, int& x, int& y) {
  constexpr int pad = 1;
  if (width + pad > kAtlasSide || height + pad > kAtlasSide) return false;
  if (shelf_x_ + width + pad > kAtlasSide) {
    shelf_y_ += shelf_height_;
    shelf_x_ = shelf_height_ = 0;
  }
  if (shelf_y_ + height + pad > kAtlasSide) return false;
  x = shelf_x_;
  y = shelf_y_;
  shelf_x_ += width + pad;
  shelf_height_ = std::max(shelf_height_, height + pad);
  return true;
}

const Glyph& Font::glyph(char32_t codepoint, int pixel_size) {
  static const Glyph none{};
  if (!impl_) return none;
  pixel_size = std::clamp(pixel_size, 1, 512);
  // The size is clamped to 512 above and so fits the low 16 bits: code point 65 at size 16 gives
  // 65 * 65536 + 16.
  std::uint64_t key = (static_cast<std::uint64_t>(codepoint) << 16) | static_cast<std::uint64_t>(pixel_size);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  float s = stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(pixel_size));
  int cp = static_cast<int>(codepoint);
  int advance = 0, bearing = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetCodepointHMetrics(&impl_->info, cp, &advance, &bearing);
  stbtt_GetCodepointBitmapBox(&impl_->info, cp, s, s, &x0, &y0, &x1, &y1);
  Glyph g;
  g.advance = advance * s;
  g.left = static_cast<float>(x0);
  // The bitmap box has y growing downward from the baseline, so y0 = -12 means the top is 12
  // pixels above it.
  g.top = static_cast<float>(-y0);
  int w = x1 - x0, h = y1 - y0;
  if (w > 0 && h > 0) {
    int ax = 0, ay = 0;
    if (!place(w, h, ax, ay)) {
      clear_atlas();
      // A glyph that does not fit even an empty atlas is stored with zero size, so it still moves
      // the pen and is not tried again.
      if (!place(w, h, ax, ay)) return glyphs_[key] = g;
    }
    stbtt_MakeCodepointBitmap(&impl_->info, &atlas_[static_cast<std::size_t>(ay) * kAtlasSide + ax], w, h, kAtlasSide,
                              s, s, cp);
    g.atlas_x = ax;
    g.atlas_y = ay;
    g.width = w;
    g.height = h;
    dirty_top_ = std::min(dirty_top_, ay);
    dirty_bottom_ = std::max(dirty_bottom_, ay + h);
  }
  return glyphs_[key] = g;
}

std::u32string decode_utf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    auto b = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits tell how many bytes follow; -1 marks a byte that cannot start a
    // sequence.
    int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xe ? 2 : (b >> 3) == 0x1e ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1f) : extra == 2 ? (b & 0x0f) : (b & 0x07);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((c & 0xc0) != 0x80) {
        ok = false;
        break;
      }
      // Each following byte adds six bits: C3 A9 starts with 3 and becomes 3 * 64 + 41 = 233,
      // U+00E9.
      cp = (cp << 6) | (c & 0x3f);
    }
    if (!ok || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
      out.push_back(U'\uFFFD');
      // Skips only the lead byte, so a valid character right after a broken sequence is still
      // read.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

}  // namespace eng
