/*
 * Hooks the end of a run so that its replay lands in one fixed file of the profile, and copies
 * that file out on request. Both sides get the path from last_run_file, so writer and exporter
 * agree on it.
 */
#include "game/replay/run_files.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "game/replay/replay_session.h"

namespace game::replay {

std::filesystem::path last_run_file(const std::filesystem::path& profile_dir) {
  return profile_dir / "replays" / "last.kbreplay";
}

void keep_runs_in(const std::filesystem::path& profile_dir) {
  // The path is captured by value, as the handler outlives this call and profile_dir is only a
  // reference.
  on_run_finished([file = last_run_file(profile_dir)](const LastRun& run) {
    std::string error;
    if (!write_file(file, run.replay, error)) eng::log::warning("replay: the last run is not kept: {}", error);
  });
}

int export_last_run(const std::filesystem::path& profile_dir, const std::filesystem::path& file, std::ostream& out,
                    std::ostream& err) {
  const std::filesystem::path from = last_run_file(profile_dir);
  std::error_code ec;
  // With an error_code a failed lookup gives false instead of throwing, so it ends in this message
  // too.
  if (!std::filesystem::exists(from, ec)) {
    err << fmt::format("kerbside: the profile {} has no recorded run yet: drive one, then export it\n",
                       profile_dir.string());
    return 1;
  }
  ReadResult read = read_file(from, game_version());
  if (auto* e = std::get_if<ReadError>(&read)) {
    err << "kerbside: " << e->message << '\n';
    return 1;
  }
  const Replay& r = std::get<Replay>(read);
  std::string error;
  // Writes the parsed replay, not the source's bytes, so a file that read_file refuses never gets
  // here.
  if (!write_file(file, r, error)) {
    err << "kerbside: " << error << '\n';
    return 1;
  }
  out << fmt::format("wrote {}: a {} of {:.1f} s{}\n", file.string(), run_kind_name(r.setup.kind), r.seconds(),
                     r.finished ? fmt::format(", won in {:.2f} s", r.finish_ms / 1000.0) : "");
  return 0;
}

}  // namespace game::replay
