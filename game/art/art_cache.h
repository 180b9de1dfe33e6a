#pragma once
// Generated pictures and sounds kept on disk between runs, so a second start
// loads what the first one made.
//
// Files live in <dir>/art-<kArtVersion>/, one per item, named after it
// ("engine_idle%2Fferrari.clip", "card%2Ffiat.rgba"). A file holds a header
// (magic, art version, kind, the item's size, a checksum of the payload) and
// the raw samples (float) or pixels (RGBA8, rows bottom-up). A file that is
// short, of another version or size, or fails its checksum is ignored (the
// item is made again and the file replaced); a file that cannot be written
// leaves the game running without it. Without a directory (the default, and
// in tests that do not ask for one) nothing touches the disk.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace game::art {

// Raise whenever a generator's output changes: older files are then ignored.
inline constexpr int kArtVersion = 3;

// $XDG_CACHE_HOME/kerbside when that is an absolute path, else ~/.cache/kerbside.
std::filesystem::path default_art_cache_dir();
// The cache's base directory (the version folder goes inside); nullopt: no disk cache.
void set_art_cache_dir(std::optional<std::filesystem::path> dir);
std::optional<std::filesystem::path> art_cache_dir();
// The file of an item (whether or not it exists); nullopt without a directory.
std::optional<std::filesystem::path> art_cache_file(std::string_view name, std::string_view kind);

// What the cache holds for `name`, exactly `count` samples / width x height pixels.
std::optional<std::vector<float>> load_cached_samples(std::string_view name, std::size_t count);
std::optional<std::vector<std::uint8_t>> load_cached_pixels(std::string_view name, int width, int height);
void store_cached_samples(std::string_view name, const std::vector<float>& samples);
void store_cached_pixels(std::string_view name, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace game::art
