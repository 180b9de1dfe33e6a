#pragma once
// Damage SQLite's quick check does not see: two leaf pages of the preference
// table swapped in place, so every page is still well formed but the keys no
// longer come in order.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace prefs_test {

// Swaps the first and the last leaf page of the file's index b-trees (the
// preference table is WITHOUT ROWID, so its leaves are index leaves, type 10).
// False when the file has fewer than two such pages.
inline bool swap_leaf_pages(const std::filesystem::path& file) {
  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (bytes.size() < 100) return false;
  std::size_t page = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
  if (page == 1) page = 65536;
  std::vector<std::size_t> leaves;
  for (std::size_t at = page; at + page <= bytes.size(); at += page) {
    if (bytes[at] == 0x0A) leaves.push_back(at);
  }
  if (leaves.size() < 2) return false;
  for (std::size_t i = 0; i < page; ++i) std::swap(bytes[leaves.front() + i], bytes[leaves.back() + i]);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  return true;
}

// Sets byte 18 (the write version) or 19 (the read version) of the header.
inline void set_header_byte(const std::filesystem::path& file, std::streamoff at, char value) {
  std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
  f.seekp(at);
  f.put(value);
}

}  // namespace prefs_test
