#pragma once
// The UI font: a TrueType file rasterised by stb_truetype into one shared
// single-channel glyph atlas, glyph by glyph as texts first need them (any
// Unicode code point the font has; others show the font's missing-glyph box).
//
// The atlas is kAtlasSide² bytes, rows from the top. When it fills up it is
// cleared; texts are laid out again every frame, so at worst one frame shows
// stale glyphs. begin_frame() clears it early, between
// frames, once it is three-quarters full.
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

struct FontMetrics {
  float ascent = 0;   // above the baseline, pixels
  float descent = 0;  // below the baseline, pixels (positive)
  float line_height = 0;
};

struct Glyph {
  int atlas_x = 0, atlas_y = 0;  // top-left in the atlas
  int width = 0, height = 0;     // bitmap size (0 for spaces)
  float left = 0;                // bitmap's left edge from the pen
  float top = 0;                 // bitmap's top edge above the baseline
  float advance = 0;
};

class Font {
 public:
  static constexpr int kAtlasSide = 2048;

  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // False with *error naming the file when it cannot be read or is not a font.
  bool load_file(const std::filesystem::path& file, std::string* error);
  bool loaded() const { return !data_.empty(); }

  FontMetrics metrics(int pixel_size) const;
  const Glyph& glyph(char32_t codepoint, int pixel_size);
  float kerning(char32_t left, char32_t right, int pixel_size) const;

  void begin_frame();
  const std::vector<std::uint8_t>& atlas() const { return atlas_; }
  // Rows touched since the last mark_uploaded() (the renderer uploads them).
  bool dirty() const { return dirty_top_ < dirty_bottom_; }
  int dirty_top() const { return dirty_top_; }
  int dirty_bottom() const { return dirty_bottom_; }
  void mark_uploaded();

 private:
  struct Impl;
  bool place(int width, int height, int& x, int& y);
  void clear_atlas();

  std::vector<std::uint8_t> data_;
  Impl* impl_ = nullptr;
  std::vector<std::uint8_t> atlas_;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  int shelf_x_ = 0, shelf_y_ = 0, shelf_height_ = 0;
  int dirty_top_ = 0, dirty_bottom_ = 0;
};

// The TrueType file the UI is drawn with.
std::filesystem::path ui_font_file();

// Code points of a UTF-8 string; a malformed sequence gives U+FFFD and
// decoding goes on at the next byte.
std::u32string decode_utf8(std::string_view text);

}  // namespace eng
