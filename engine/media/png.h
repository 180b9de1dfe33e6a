#pragma once
// PNG decoding and encoding of textures (libspng).
//
// Decoding accepts any PNG colour type and bit depth and converts it to RGBA8,
// rows flipped to Texture's bottom-up order (encoding flips them back).
// Images wider or taller than kMaxPngSide pixels, or whose RGBA8 form would take
// more than kMaxPngDecodedBytes, are refused from the header alone, before any
// pixel memory is taken. On any failure the texture is left exactly as it was, the
// function returns false, and the reason (naming the texture) is logged as an
// error and written to *error when given. On success the texture's width, height
// and pixels are replaced; its name is kept.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/media/texture.h"

namespace eng {

inline constexpr int kMaxPngSide = 8192;
inline constexpr std::size_t kMaxPngDecodedBytes = std::size_t{64} * 1024 * 1024;

bool decode_png(std::span<const std::uint8_t> bytes, Texture& texture, std::string* error = nullptr);

// The texture as an 8-bit RGBA PNG. A texture whose pixel buffer does not match its
// size, or that is empty or over the side limit, gives an empty result and a logged
// error (also written to *error when given).
std::vector<std::uint8_t> encode_png(const Texture& texture, std::string* error = nullptr);

}  // namespace eng
