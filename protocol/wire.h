#pragma once
// Bounded readers and writers for the room protocol's byte strings.
//
// Every value is little-endian. A Reader knows how many bytes remain; a read
// past the end, a string longer than its bound or a count above its limit sets
// the reader's failed flag and returns a zero value, so a short or hostile
// message fails as a whole instead of being half-read or crashing the process.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace protocol {

using Bytes = std::vector<std::uint8_t>;

class Writer {
 public:
  void u8(std::uint8_t v) { out_.push_back(v); }
  void u16(std::uint16_t v);
  void u32(std::uint32_t v);
  void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
  void u64(std::uint64_t v);
  void f32(float v);
  void boolean(bool v) { u8(v ? 1 : 0); }
  // A u16 length followed by the bytes.
  void str(std::string_view s);
  void blob(std::span<const std::uint8_t> b);

  Bytes take() { return std::move(out_); }
  const Bytes& bytes() const { return out_; }

 private:
  Bytes out_;
};

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> data) : data_(data) {}

  std::uint8_t u8();
  std::uint16_t u16();
  std::uint32_t u32();
  std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
  std::uint64_t u64();
  // Fails on NaN or infinity: no field of the protocol carries them.
  float f32();
  // Fails on any byte other than 0 or 1.
  bool boolean();
  // Fails when the length is above max_len or runs past the end.
  std::string str(std::size_t max_len);
  Bytes blob(std::size_t max_len);
  // A count of items that follow; fails above max_count.
  std::size_t count(std::size_t max_count);

  void fail() { failed_ = true; }
  bool failed() const { return failed_; }
  std::size_t remaining() const { return failed_ ? 0 : data_.size() - pos_; }
  // True when every byte was read and nothing failed: trailing bytes make a
  // message malformed as surely as missing ones.
  bool done() const { return !failed_ && pos_ == data_.size(); }

 private:
  bool take(std::size_t n);

  std::span<const std::uint8_t> data_;
  std::size_t pos_ = 0;
  bool failed_ = false;
};

}  // namespace protocol
