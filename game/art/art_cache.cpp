/*
 * Saves raw float samples and RGBA8 pixels to disk and reads them back only when every detail
 * matches. The public load and store functions turn typed vectors into bytes and hand them to one
 * shared pair, load and store, which agree on path, header and checksum. They share a single piece
 * of state, the base directory; while it is unset, loads miss and stores do nothing. A failed load
 * or store is never an error for the caller, who just gets nullopt or carries on.
 */
#include "game/art/art_cache.h"

#include <fmt/format.h>

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "engine/core/log.h"

namespace game::art {

namespace {

// Holds a zero byte, so it is copied and compared with memcpy and memcmp over all 8 bytes, not as
// a string.
constexpr char kMagic[8] = {'K', 'B', 'A', 'R', 'T', '\n', 0, 1};

// Written to disk as it lies in memory: 8 + 4 + 4 + 4 * 8 = 48 bytes with no padding, numbers in
// the machine's own byte order. Changing a field changes the format of stored files.
struct Header {
  char magic[8];
  std::uint32_t version;
  std::uint32_t kind;  // 1 samples, 2 pixels
  std::uint64_t width;
  std::uint64_t height;  // samples: 1
  std::uint64_t bytes;
  std::uint64_t checksum;
};

std::optional<std::filesystem::path>& cache_dir() {
  static std::optional<std::filesystem::path> dir;
  return dir;
}

// Mixes in one byte at a time, so order counts; the multiplication wraps at 64 bits. Empty input
// gives the start value. Changing either constant makes every stored file fail its check.
std::uint64_t fnv1a(const std::uint8_t* data, std::size_t size) {
  std::uint64_t h = 1469598103934665603ull;
  for (std::size_t i = 0; i < size; ++i) {
    h ^= data[i];
    h *= 1099511628211ull;
  }
  return h;
}

// Letters, digits, '_' and '-' as they are; anything else as %XX.
std::string file_stem(std::string_view name) {
  std::string out;
  for (unsigned char c : name) {
    // '%' itself is escaped too, so two different names cannot end up as the same stem, and '/'
    // becomes %2F, so a name never opens a subfolder.
    if (std::isalnum(c) || c == '_' || c == '-') {
      out += static_cast<char>(c);
    } else {
      out += fmt::format("%{:02X}", c);
    }
  }
  return out;
}

// A missing file is a silent miss; one that exists but does not fit is logged. On false, `out` may
// already be partly filled, so callers must drop it.
bool load(std::string_view name, std::string_view kind, std::uint32_t kind_id, std::uint64_t width,
          std::uint64_t height, std::uint8_t* out, std::size_t bytes) {
  auto file = art_cache_file(name, kind);
  if (!file) return false;
  std::ifstream in(*file, std::ios::binary);
  if (!in) return false;
  Header h{};
  in.read(reinterpret_cast<char*>(&h), sizeof h);
  const bool header_ok = in && std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 &&
                         h.version == static_cast<std::uint32_t>(kArtVersion) && h.kind == kind_id &&
                         h.width == width && h.height == height && h.bytes == bytes;
  if (header_ok) in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(bytes));
  // The peek rejects a file with bytes left over after the payload.
  if (header_ok && in && in.peek() == std::char_traits<char>::eof() && fnv1a(out, bytes) == h.checksum) return true;
  eng::log::info("art cache: {} does not hold {} as expected; making it again", file->string(), name);
  return false;
}

void store(std::string_view name, std::string_view kind, std::uint32_t kind_id, std::uint64_t width,
           std::uint64_t height, const std::uint8_t* data, std::size_t bytes) {
  auto file = art_cache_file(name, kind);
  if (!file) return;
  std::error_code ec;
  // An error here is not looked at: if the folder is missing, opening the temporary file fails and
  // is handled below.
  std::filesystem::create_directories(file->parent_path(), ec);
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.version = static_cast<std::uint32_t>(kArtVersion);
  h.kind = kind_id;
  h.width = width;
  h.height = height;
  h.bytes = bytes;
  h.checksum = fnv1a(data, bytes);
  // Written whole under another name first, so a reader never sees half a file.
  std::filesystem::path temp = *file;
  temp += fmt::format(".{}.tmp", static_cast<long>(::getpid()));
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(bytes));
    if (!out) {
      out.close();
      std::filesystem::remove(temp, ec);
      eng::log::warning("art cache: cannot write {} (carrying on without it)", file->string());
      return;
    }
  }
  // The temporary file sits in the same folder, so the rename swaps it in as one step; if that
  // fails, only the temporary file is removed.
  std::filesystem::rename(temp, *file, ec);
  if (ec) std::filesystem::remove(temp, ec);
}

}  // namespace

std::filesystem::path default_art_cache_dir() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
    return std::filesystem::path(xdg) / "kerbside";
  const char* home = std::getenv("HOME");
  // With HOME unset or empty the path becomes relative to the working directory.
  return std::filesystem::path(home && *home ? home : ".") / ".cache" / "kerbside";
}

void set_art_cache_dir(std::optional<std::filesystem::path> dir) { cache_dir() = std::move(dir); }
std::optional<std::filesystem::path> art_cache_dir() { return cache_dir(); }

std::optional<std::filesystem::path> art_cache_file(std::string_view name, std::string_view kind) {
  if (!cache_dir()) return std::nullopt;
  return *cache_dir() / fmt::format("art-{}", kArtVersion) / (file_stem(name) + "." + std::string(kind));
}

std::optional<std::vector<float>> load_cached_samples(std::string_view name, std::size_t count) {
  std::vector<float> s(count);
  if (!load(name, "clip", 1, count, 1, reinterpret_cast<std::uint8_t*>(s.data()), count * sizeof(float)))
    return std::nullopt;
  return s;
}

std::optional<std::vector<std::uint8_t>> load_cached_pixels(std::string_view name, int width, int height) {
  // Tested before the casts, which would turn a negative size into a huge unsigned one.
  if (width < 0 || height < 0) return std::nullopt;
  std::vector<std::uint8_t> p(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  if (!load(name, "rgba", 2, static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height), p.data(), p.size()))
    return std::nullopt;
  return p;
}

void store_cached_samples(std::string_view name, const std::vector<float>& samples) {
  store(name, "clip", 1, samples.size(), 1, reinterpret_cast<const std::uint8_t*>(samples.data()),
        samples.size() * sizeof(float));
}

// The length stored is the vector's own. If it is not width * height * 4, load_cached_pixels will
// turn the file down.
void store_cached_pixels(std::string_view name, int width, int height, const std::vector<std::uint8_t>& rgba) {
  store(name, "rgba", 2, static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height), rgba.data(),
        rgba.size());
}

}  // namespace game::art
