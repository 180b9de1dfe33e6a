#pragma once
// The ghosts: the best run of each solo career level and each parking level,
// kept per profile in its ghosts/ folder, one file a level
// (career_N.kbghost, parking_S_L.kbghost for scene S and level L).
//
// A ghost is the run's replay (replay_file.h) with where the player's car stood
// every kPoseSteps steps. Its file, little-endian: "KBGH", the format version
// (u16), the replay file's byte count and bytes (read with its own checks),
// the count of poses (at most one per kPoseSteps steps of the run, plus one),
// seven floats each (position, rotation), and an FNV-1a hash of all before it.
// A won run replaces the level's ghost when it is faster (or there is none),
// written beside it and renamed over it. The ghost is shown unless "ghostsoff"
// is 1 (the settings' GHOST OFF).
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "game/replay/replay_session.h"

namespace game::replay {

struct Ghost {
  Replay replay;
  std::vector<Pose> poses;
};

std::vector<std::uint8_t> encode_ghost(const Ghost& ghost);
std::variant<Ghost, ReadError> decode_ghost(std::span<const std::uint8_t> bytes, std::string_view running_version);

// The level's ghost file name, or nullopt for a run that keeps none (a race
// against the computer, the free drive).
std::optional<std::string> ghost_file_name(const RunSetup& setup, bool solo_level);

// Where this profile keeps its ghosts; won runs are kept there from now.
void keep_ghosts_in(const std::filesystem::path& profile_dir);
std::filesystem::path ghosts_dir(const std::filesystem::path& profile_dir);

// The ghost of the level being built now, when there is one to show.
std::optional<Ghost> ghost_for(const RunSetup& setup);
bool ghosts_shown();

// Export and import carry the ghosts beside the profile's file, in FILE.ghosts/.
// Copies every readable ghost; says what it could not copy on `err`. Returns the count copied.
int copy_ghosts(const std::filesystem::path& from_dir, const std::filesystem::path& to_dir, std::ostream& err);

}  // namespace game::replay
