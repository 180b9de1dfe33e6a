#pragma once
// The runs a profile keeps on disk, in folders of the profile directory:
//   replays/last.kbreplay   the last run driven (written when its scene is left),
//                           what --export-replay shares;
//   ghosts/                 the best run of each solo career level and each parking
//                           level (ghost_store.h).
// Each file is written beside itself and renamed over the old one, so a crash
// leaves the old file or the new one, never half of either.
#include <filesystem>
#include <ostream>

namespace game::replay {

// Where this game's profile keeps its runs; recorded runs are written there from now.
void keep_runs_in(const std::filesystem::path& profile_dir);
std::filesystem::path last_run_file(const std::filesystem::path& profile_dir);

// --export-replay: copies the profile's last run, checked, to `file`. Exit status 0,
// or 1 with a message on `err` (no run yet, a damaged one, a file that cannot be written).
int export_last_run(const std::filesystem::path& profile_dir, const std::filesystem::path& file, std::ostream& out,
                    std::ostream& err);

}  // namespace game::replay
