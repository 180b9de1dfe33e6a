/*
 * Converts between PNG bytes and RGBA8 textures through libspng. Decoding checks the header
 * against the size limits before allocating pixels, then decodes, flips the rows and fills the
 * texture. Encoding checks the texture, flips a copy of its rows and returns the finished bytes,
 * or an empty vector on failure. Both directions report errors through one helper that logs and
 * optionally hands back the message.
 */
#include "engine/media/png.h"

#include <spng.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/core/log.h"

namespace eng {

namespace {

struct CtxDeleter {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Ctx = std::unique_ptr<spng_ctx, CtxDeleter>;

std::string label(const Texture& t) { return t.name.empty() ? std::string("(unnamed texture)") : "\"" + t.name + "\""; }

bool fail(std::string message, std::string* error) {
  // Logged before the move below empties the message. The constant false result lets decoding
  // steps return this call directly.
  log::error("{}", message);
  if (error) *error = std::move(message);
  return false;
}

// Checks the header against the limits; fills the decoded size on success.
bool check_header(spng_ctx* ctx, const Texture& t, spng_ihdr& ihdr, std::size_t& size, std::string* error) {
  if (int rc = spng_get_ihdr(ctx, &ihdr)) {
    return fail(fmt::format("PNG decode of {} failed: bad header ({})", label(t), spng_strerror(rc)), error);
  }
  if (ihdr.width > static_cast<std::uint32_t>(kMaxPngSide) || ihdr.height > static_cast<std::uint32_t>(kMaxPngSide)) {
    return fail(fmt::format("PNG decode of {} refused: {}x{} is over the {}x{} limit", label(t), ihdr.width,
                            ihdr.height, kMaxPngSide, kMaxPngSide),
                error);
  }
  // Widening the first factor makes the whole product size_t arithmetic. In 32 bits, 65536 x 65536
  // would wrap to 0 and pass the limit. A 1000x500 image needs 2,000,000 bytes.
  const std::size_t bytes = std::size_t{ihdr.width} * ihdr.height * 4;
  if (bytes > kMaxPngDecodedBytes) {
    return fail(fmt::format("PNG decode of {} refused: {}x{} decodes to {} bytes, over the {} MiB limit", label(t),
                            ihdr.width, ihdr.height, bytes, kMaxPngDecodedBytes / (1024 * 1024)),
                error);
  }
  // Asks for the size in the same format that decode_png later decodes to, so the buffer fits
  // exactly.
  if (int rc = spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size)) {
    return fail(fmt::format("PNG decode of {} failed: {}", label(t), spng_strerror(rc)), error);
  }
  return true;
}

// PNG rows run top-down, Texture rows bottom-up.
void flip_rows(std::vector<std::uint8_t>& pixels, std::size_t row_bytes) {
  if (row_bytes == 0) return;
  const std::size_t rows = pixels.size() / row_bytes;
  // `bottom` is one past the row to swap. With 3 rows, rows 0 and 2 are swapped, then top 1 and
  // bottom 2 end the loop and the middle row stays.
  for (std::size_t top = 0, bottom = rows; top + 1 < bottom; ++top, --bottom) {
    std::swap_ranges(pixels.begin() + static_cast<long>(top * row_bytes),
                     pixels.begin() + static_cast<long>((top + 1) * row_bytes),
                     pixels.begin() + static_cast<long>((bottom - 1) * row_bytes));
  }
}

}  // namespace

bool decode_png(std::span<const std::uint8_t> bytes, Texture& texture, std::string* error) {
  if (bytes.empty()) return fail(fmt::format("PNG decode of {} failed: no data", label(texture)), error);
  Ctx ctx(spng_ctx_new(0));
  if (!ctx) return fail(fmt::format("PNG decode of {} failed: out of memory", label(texture)), error);
  // The side and size limits are checked by check_header so the message can say
  // which one was hit; this bounds what ancillary chunks can make libspng allocate.
  spng_set_chunk_limits(ctx.get(), kMaxPngDecodedBytes, kMaxPngDecodedBytes);
  // A checksum mismatch in a critical or an ancillary chunk makes decoding fail instead of being
  // skipped.
  spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, SPNG_CRC_ERROR);
  // libspng reads from this memory without copying it, so `bytes` must stay valid until the image
  // is decoded.
  if (int rc = spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size())) {
    return fail(fmt::format("PNG decode of {} failed: {}", label(texture), spng_strerror(rc)), error);
  }
  spng_ihdr ihdr{};
  std::size_t size = 0;
  if (!check_header(ctx.get(), texture, ihdr, size, error)) return false;
  std::vector<std::uint8_t> pixels(size);
  // SPNG_DECODE_TRNS applies a tRNS chunk's transparency to the alpha channel; without it such
  // images would come out opaque.
  if (int rc = spng_decode_image(ctx.get(), pixels.data(), pixels.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS)) {
    return fail(fmt::format("PNG decode of {} failed: {}", label(texture), spng_strerror(rc)), error);
  }
  flip_rows(pixels, ihdr.width * std::size_t{4});
  // The texture is written only after every step has succeeded, so a failed decode leaves its old
  // size and pixels in place.
  texture.width = static_cast<int>(ihdr.width);
  texture.height = static_cast<int>(ihdr.height);
  texture.rgba = std::move(pixels);
  return true;
}

std::vector<std::uint8_t> encode_png(const Texture& texture, std::string* error) {
  std::vector<std::uint8_t> out;
  // Runs before the checks, so they judge the size and pixels as ready() leaves them.
  texture.ready();
  if (!texture.is_consistent() || texture.empty()) {
    fail(fmt::format("PNG encode of {} failed: {}x{} with {} pixel bytes is not a drawable RGBA8 image", label(texture),
                     texture.width, texture.height, texture.rgba.size()),
         error);
    return out;
  }
  if (texture.width > kMaxPngSide || texture.height > kMaxPngSide) {
    fail(fmt::format("PNG encode of {} refused: {}x{} is over the {}x{} limit", label(texture), texture.width,
                     texture.height, kMaxPngSide, kMaxPngSide),
         error);
    return out;
  }
  Ctx ctx(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!ctx) {
    fail(fmt::format("PNG encode of {} failed: out of memory", label(texture)), error);
    return out;
  }
  // Makes libspng write to a buffer it manages, which spng_get_png_buffer returns after encoding.
  spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr{};
  ihdr.width = static_cast<std::uint32_t>(texture.width);
  ihdr.height = static_cast<std::uint32_t>(texture.height);
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  spng_set_ihdr(ctx.get(), &ihdr);
  // The texture is const and keeps its bottom-up rows, so the flip works on a copy.
  std::vector<std::uint8_t> top_down = texture.rgba;
  flip_rows(top_down, static_cast<std::size_t>(texture.width) * 4);
  // SPNG_FMT_PNG says the pixels already have the layout given in the header, here 8-bit RGBA.
  // SPNG_ENCODE_FINALIZE also writes the closing chunk, which completes the file.
  if (int rc = spng_encode_image(ctx.get(), top_down.data(), top_down.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE)) {
    fail(fmt::format("PNG encode of {} failed: {}", label(texture), spng_strerror(rc)), error);
    return out;
  }
  std::size_t len = 0;
  int rc = 0;
  // This call passes ownership of the buffer to the caller, so it is copied into `out` and then
  // released with free(), since freeing the context no longer does that.
  void* buffer = spng_get_png_buffer(ctx.get(), &len, &rc);
  if (!buffer || rc) {
    fail(fmt::format("PNG encode of {} failed: {}", label(texture), spng_strerror(rc)), error);
    return out;
  }
  const auto* begin = static_cast<const std::uint8_t*>(buffer);
  out.assign(begin, begin + len);
  std::free(buffer);
  return out;
}

}  // namespace eng
