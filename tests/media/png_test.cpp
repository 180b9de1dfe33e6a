/*
 * Checks eng::decode_png and eng::encode_png on tiny images built in memory: pixels kept over a
 * round trip, row order, and input that must be refused. Valid files come from the encoder under
 * test, and some are then damaged or given a new header. The row-order file is written straight
 * through libspng instead, since a flip made by both functions would cancel out in a round trip.
 * Refused input is expected to give false or an empty result plus an error text.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <spng.h>

#include <cstdlib>

#include "engine/media/png.h"
#include "log_watch.h"

using eng::Texture;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Every channel takes a different course, so swapped channels or pixels show up. The last pixel, i
// = 5, is 200, 55, 5, 250, so nothing overflows a byte.
Texture sample_texture() {
  Texture t;
  t.width = 3;
  t.height = 2;
  t.name = "decal";
  for (int i = 0; i < t.width * t.height; ++i) {
    const auto v = static_cast<std::uint8_t>(i * 40);
    t.rgba.insert(t.rgba.end(), {v, static_cast<std::uint8_t>(255 - v), static_cast<std::uint8_t>(i),
                                 static_cast<std::uint8_t>(i * 50)});
  }
  return t;
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t n) {
  std::uint32_t c = 0xffffffffu;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= data[i];
    // 0u - (c & 1u) is all ones when the low bit is set and 0 otherwise, so the polynomial is
    // applied only for a set bit.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
  }
  return c ^ 0xffffffffu;
}

// PNG stores numbers with the highest byte first: 8193 is written as 0, 0, 32, 1. The caller must
// leave room for four bytes from at.
void put_be32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// A valid PNG whose header claims another size, with a correct header CRC, so
// only the size limits can refuse it.
Bytes with_header_size(Bytes png, std::uint32_t width, std::uint32_t height) {
  // Signature (8), IHDR length (4), "IHDR" (4), width at 16, height at 20, CRC at 29.
  put_be32(png, 16, width);
  put_be32(png, 20, height);
  // The CRC covers the chunk type and its 13 data bytes, 17 from offset 12, so it must come after
  // both sizes are written.
  put_be32(png, 29, crc32(png.data() + 12, 17));
  return png;
}

TEST(Png, EncodeDecodeRoundTripKeepsEveryPixelAndTheName) {
  const Texture original = sample_texture();
  std::string error;
  const Bytes png = eng::encode_png(original, &error);
  ASSERT_FALSE(png.empty()) << error;

  Texture decoded = Texture::solid(1, 1, eng::Color::black(), "decal_copy");
  ASSERT_TRUE(eng::decode_png(png, decoded, &error)) << error;
  EXPECT_EQ(decoded.width, 3);
  EXPECT_EQ(decoded.height, 2);
  EXPECT_EQ(decoded.rgba, original.rgba);
  EXPECT_EQ(decoded.name, "decal_copy");
}

// A 1 x 2 PNG written straight through libspng: the file's first (top) row red,
// its second (bottom) row blue.
Bytes red_over_blue_png() {
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr{};
  ihdr.width = 1;
  ihdr.height = 2;
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  spng_set_ihdr(ctx, &ihdr);
  std::uint8_t rows[8] = {255, 0, 0, 255, 0, 0, 255, 255};
  spng_encode_image(ctx, rows, sizeof rows, SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  std::size_t len = 0;
  int rc = 0;
  auto* buffer = static_cast<std::uint8_t*>(spng_get_png_buffer(ctx, &len, &rc));
  // The buffer belongs to the caller once fetched, so it is copied and then released with free().
  Bytes out(buffer, buffer + len);
  std::free(buffer);
  spng_ctx_free(ctx);
  return out;
}

TEST(Png, RowsComeOutBottomUpAndGoBackTopDown) {
  const Bytes file = red_over_blue_png();
  Texture t;
  ASSERT_TRUE(eng::decode_png(file, t));
  EXPECT_EQ(t.pixel(0, 0), (eng::Color{0, 0, 1, 1}));  // bottom
  EXPECT_EQ(t.pixel(0, 1), (eng::Color{1, 0, 0, 1}));  // top
  EXPECT_EQ(eng::encode_png(t), file);                 // same encoder settings: same bytes
}

struct BadPng {
  const char* label;
  Bytes bytes;
  const char* message_part;
};

TEST(Png, BadInputFailsWithAClearErrorAndLeavesTheTextureUnchanged) {
  const Bytes good = eng::encode_png(sample_texture());
  ASSERT_GT(good.size(), 40u);
  Bytes flipped = good;
  // The file ends with a 12-byte end chunk, preceded by the 4-byte data CRC; 20 bytes from the end
  // is just before that CRC.
  flipped[good.size() - 20] ^= 0xff;  // inside the image data: its CRC no longer matches
  // The last case keeps both sides within 8192, but 8192 x 4096 x 4 bytes is 128 MiB, so only the
  // byte limit applies.
  const std::vector<BadPng> cases = {
      {"empty", {}, "no data"},
      {"not_png", Bytes(64, 0x42), "PNG decode"},
      {"truncated", Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2)), "PNG decode"},
      {"corrupt_data", flipped, "PNG decode"},
      {"too_wide", with_header_size(good, 8193, 1), "over the 8192x8192 limit"},
      {"too_tall", with_header_size(good, 1, 100000), "over the 8192x8192 limit"},
      {"too_many_bytes", with_header_size(good, 8192, 4096), "over the 64 MiB limit"},
  };
  for (const BadPng& c : cases) {
    Texture t = Texture::solid(2, 2, eng::Color{1, 0, 0, 1}, "car_body");
    const Texture before = t;
    LogWatch log;
    std::string error;
    EXPECT_FALSE(eng::decode_png(c.bytes, t, &error)) << c.label;
    EXPECT_NE(error.find(c.message_part), std::string::npos) << c.label << ": " << error;
    EXPECT_NE(error.find("car_body"), std::string::npos) << c.label << ": " << error;
    EXPECT_EQ(log.errors().size(), 1u) << c.label;
    EXPECT_EQ(t.width, before.width) << c.label;
    EXPECT_EQ(t.height, before.height) << c.label;
    EXPECT_EQ(t.rgba, before.rgba) << c.label;
  }
}

TEST(Png, ExactlyAtTheByteLimitIsStillReadPastTheHeader) {
  // 4096 x 4096 RGBA is exactly 64 MiB: allowed, so decoding goes on and fails on
  // the (tiny) pixel data instead of the limit.
  const Bytes png = with_header_size(eng::encode_png(sample_texture()), 4096, 4096);
  Texture t;
  std::string error;
  LogWatch log;
  EXPECT_FALSE(eng::decode_png(png, t, &error));
  EXPECT_EQ(error.find("limit"), std::string::npos) << error;
}

TEST(Png, EncodeRefusesTexturesWhosePixelsDoNotMatchTheirSize) {
  // 2 x 2 needs 16 bytes, so 15 is one short; the 0 x 0 texture is refused although its empty
  // pixels match its size.
  for (Texture t : {Texture{2, 2, Bytes(15), "short"}, Texture{0, 0, {}, "empty"}, Texture{-1, 4, {}, "negative"}}) {
    LogWatch log;
    std::string error;
    EXPECT_TRUE(eng::encode_png(t, &error).empty()) << t.name;
    EXPECT_NE(error.find(t.name), std::string::npos) << error;
    EXPECT_EQ(log.errors().size(), 1u);
  }
}

}  // namespace
