#pragma once
// A recorded run and its file.
//
// A run is what drives it: the kind of level, its scene and number, the car and
// its look, the seed the scene's random draws started from, the game's version,
// and the player's input at every fixed step (input_track.h). The body hash of
// the world every kCheckpointSteps steps lets a playback tell where it left the
// recorded run. A finished run keeps its time, for ghosts and the result.
//
// The file, little-endian: "KBRP", the format version (u16), the game's version
// (a string of at most kMaxVersionLength), the run's fields, the input track
// (its byte count, at most kMaxTrackBytes, then the bytes), the checkpoint hashes
// (a count, which must match the steps, then u32 each), and an FNV-1a hash of
// everything before it. A reader refuses, with a message a player can read, a
// file that is not a replay, one from another version of the game or the
// format, and a damaged or truncated one; nothing in it is trusted before it
// is checked against its bounds.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/replay/input_track.h"

namespace game::replay {

inline constexpr std::uint16_t kFormatVersion = 1;
inline constexpr std::uint32_t kStepsPerSecond = 50;
inline constexpr std::uint32_t kMaxSteps = kStepsPerSecond * 60 * 30;  // half an hour
inline constexpr std::size_t kMaxTrackBytes = std::size_t{kMaxSteps} * 6;
inline constexpr std::uint32_t kCheckpointSteps = kStepsPerSecond;
inline constexpr std::size_t kMaxVersionLength = 16;
inline constexpr std::size_t kMaxFileBytes =
    64 + kMaxVersionLength + kMaxTrackBytes + 4 * (kMaxSteps / kCheckpointSteps + 1);

enum class RunKind : std::uint8_t { career = 0, parking = 1, free_drive = 2, computer_race = 3 };
inline constexpr std::uint8_t kRunKinds = 4;
std::string_view run_kind_name(RunKind kind);

struct RunSetup {
  RunKind kind = RunKind::career;
  std::uint8_t scene = 0;   // build index
  std::int16_t level = 0;   // career level, parking level, or the computer race's track
  std::uint8_t car = 0;     // roster index
  std::int16_t paint = -1;  // the car's look as the garage left it (-1: factory)
  std::int16_t decal = -1;
  std::uint8_t opponent = 0;  // the computer driver's identity (aidata)
  std::uint64_t seed = 0;
  bool operator==(const RunSetup&) const = default;
};

struct Replay {
  std::string game_version;
  RunSetup setup;
  bool finished = false;        // the run reached its end (won the level)
  std::uint32_t finish_ms = 0;  // its time then
  std::uint32_t steps = 0;
  std::vector<std::uint8_t> track;         // InputTrack bytes
  std::vector<std::uint32_t> checkpoints;  // one per kCheckpointSteps steps, from step kCheckpointSteps - 1

  float seconds() const { return static_cast<float>(steps) / static_cast<float>(kStepsPerSecond); }
};

std::vector<std::uint8_t> encode(const Replay& replay);

struct ReadError {
  std::string message;  // for the player: what is wrong with the file
};
using ReadResult = std::variant<Replay, ReadError>;

// Refuses a file from another game version than `running_version` (empty: any).
ReadResult decode(std::span<const std::uint8_t> bytes, std::string_view running_version);

// Files written whole or not at all (a temporary beside them, then renamed),
// folders made as needed; replays and ghosts alike.
bool write_bytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes, std::string& error);
bool write_file(const std::filesystem::path& file, const Replay& replay, std::string& error);
ReadResult read_file(const std::filesystem::path& file, std::string_view running_version);

}  // namespace game::replay
