/*
 * Encodes and decodes the wire's values byte by byte, low byte first, with wider integers built
 * from narrower ones. The Reader's integers and lengths pass through take(), which checks the
 * bytes left but does not advance. Once failed_ is set take() refuses every further read, so a
 * caller can decode a whole message and check for failure once at the end.
 */
#include "protocol/wire.h"

#include <bit>
#include <cmath>

namespace protocol {

void Writer::u16(std::uint16_t v) {
  u8(static_cast<std::uint8_t>(v));
  u8(static_cast<std::uint8_t>(v >> 8));
}

void Writer::u32(std::uint32_t v) {
  u16(static_cast<std::uint16_t>(v));
  u16(static_cast<std::uint16_t>(v >> 16));
}

void Writer::u64(std::uint64_t v) {
  u32(static_cast<std::uint32_t>(v));
  u32(static_cast<std::uint32_t>(v >> 32));
}

void Writer::f32(float v) { u32(std::bit_cast<std::uint32_t>(v)); }

void Writer::str(std::string_view s) {
  u16(static_cast<std::uint16_t>(s.size()));
  out_.insert(out_.end(), s.begin(), s.end());
}

void Writer::blob(std::span<const std::uint8_t> b) {
  u16(static_cast<std::uint16_t>(b.size()));
  out_.insert(out_.end(), b.begin(), b.end());
}

bool Reader::take(std::size_t n) {
  // pos_ never passes the end, so the subtraction cannot wrap, whereas pos_ + n could.
  if (failed_ || data_.size() - pos_ < n) {
    failed_ = true;
    return false;
  }
  return true;
}

std::uint8_t Reader::u8() {
  if (!take(1)) return 0;
  return data_[pos_++];
}

std::uint16_t Reader::u16() {
  if (!take(2)) return 0;
  const auto v = static_cast<std::uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
  pos_ += 2;
  return v;
}

std::uint32_t Reader::u32() {
  // Separate statements fix the order: operands of one expression could be read high half first.
  const std::uint32_t lo = u16();
  const std::uint32_t hi = u16();
  return lo | (hi << 16);
}

std::uint64_t Reader::u64() {
  const std::uint64_t lo = u32();
  const std::uint64_t hi = u32();
  return lo | (hi << 32);
}

float Reader::f32() {
  const float v = std::bit_cast<float>(u32());
  if (!std::isfinite(v)) {
    failed_ = true;
    return 0;
  }
  return v;
}

bool Reader::boolean() {
  const std::uint8_t v = u8();
  if (v > 1) failed_ = true;
  return v == 1;
}

std::string Reader::str(std::size_t max_len) {
  const std::size_t n = u16();
  // Setting the flag makes take() refuse, so an overlong length copies nothing.
  if (n > max_len) failed_ = true;
  if (!take(n)) return {};
  std::string s(reinterpret_cast<const char*>(data_.data() + pos_), n);
  pos_ += n;
  return s;
}

Bytes Reader::blob(std::size_t max_len) {
  const std::size_t n = u16();
  if (n > max_len) failed_ = true;
  if (!take(n)) return {};
  Bytes b(data_.begin() + static_cast<std::ptrdiff_t>(pos_), data_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
  pos_ += n;
  return b;
}

std::size_t Reader::count(std::size_t max_count) {
  const std::size_t n = u8();
  if (n > max_count) {
    failed_ = true;
    return 0;
  }
  // A failed read yields 0, so a loop over the count does not run.
  return failed_ ? 0 : n;
}

}  // namespace protocol
