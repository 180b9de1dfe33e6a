/*
 * Keeps the fastest won run of a level on disk and hands it back when that level starts again.
 * keep_ghosts_in sets the folder and registers keep_if_best, which runs when a run finishes and
 * writes through encode_ghost and write_bytes. ghost_for goes the other way: name, file,
 * read_ghost, decode_ghost, then a check against the setup asked for. Both directions build the
 * name with ghost_file_name, so they must pass it the same solo flag. copy_ghosts moves files
 * between folders and lets through only those that decode.
 */
#include "game/replay/ghost_store.h"

#include <fstream>
#include <iterator>
#include <ostream>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/ai/ladder_levels.h"
#include "game/profile/pref_keys.h"
#include "game/replay/replay_file.h"
#include "protocol/wire.h"

namespace game::replay {
namespace {

constexpr std::string_view kMagic = "KBGH";
constexpr std::uint16_t kGhostFormat = 1;
constexpr std::size_t kMaxPoses = kMaxSteps / kPoseSteps + 1;
// Upper limit for a file to be read at all; 28 bytes are the seven 4-byte floats of one pose.
constexpr std::size_t kMaxGhostBytes = kMaxFileBytes + 16 + kMaxPoses * 28;

// The one folder shared by keeping and showing. It is empty until keep_ghosts_in sets it, and
// while it is empty keep_if_best and ghost_for do nothing.
std::filesystem::path& folder() {
  static std::filesystem::path dir;
  return dir;
}

std::uint32_t fnv1a(std::span<const std::uint8_t> bytes) {
  std::uint32_t h = 2166136261u;
  for (std::uint8_t b : bytes) h = (h ^ b) * 16777619u;
  return h;
}

bool read_bytes(const std::filesystem::path& file, std::vector<std::uint8_t>& out) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  // Checked before reading, so an oversized file is never loaded into memory.
  if (ec || size > kMaxGhostBytes) return false;
  std::ifstream in(file, std::ios::binary);
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return in.good() || in.eof();
}

std::variant<Ghost, ReadError> read_ghost(const std::filesystem::path& file) {
  std::vector<std::uint8_t> bytes;
  if (!read_bytes(file, bytes)) return ReadError{fmt::format("cannot read {}", file.string())};
  return decode_ghost(bytes, game_version());
}

bool is_solo_career_level(int level) { return level >= 1 && level <= kLadderLevels && !ladder_is_race(level); }

void keep_if_best(const LastRun& run) {
  if (folder().empty() || !run.replay.finished) return;
  const RunSetup& s = run.replay.setup;
  // The ladder is asked about career runs only; for other kinds the flag is simply true and
  // ghost_file_name doesn't look at it.
  const auto name = ghost_file_name(s, s.kind != RunKind::career || is_solo_career_level(s.level));
  if (!name) return;
  const std::filesystem::path file = folder() / *name;
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    auto old = read_ghost(file);
    // An equal time keeps the older ghost. An old file that doesn't decode, including one recorded
    // on another game version, gives way to any won run, whatever its time.
    if (const Ghost* g = std::get_if<Ghost>(&old); g && g->replay.finish_ms <= run.replay.finish_ms) return;
  }
  std::string error;
  if (!write_bytes(file, encode_ghost({run.replay, run.poses}), error))
    eng::log::warning("ghost: the best run is not kept: {}", error);
  else
    eng::log::info("ghost: the best run of {} is now {:.2f} s", *name, run.replay.finish_ms / 1000.0);
}

}  // namespace

std::vector<std::uint8_t> encode_ghost(const Ghost& ghost) {
  protocol::Writer w;
  for (char c : kMagic) w.u8(static_cast<std::uint8_t>(c));
  w.u16(kGhostFormat);
  const std::vector<std::uint8_t> replay = encode(ghost.replay);
  w.u32(static_cast<std::uint32_t>(replay.size()));
  for (std::uint8_t b : replay) w.u8(b);
  w.u32(static_cast<std::uint32_t>(ghost.poses.size()));
  for (const Pose& p : ghost.poses) {
    for (float v : {p.position.x, p.position.y, p.position.z, p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w})
      w.f32(v);
  }
  std::vector<std::uint8_t> out = w.take();
  const std::uint32_t sum = fnv1a(out);
  // Low byte first, to match the reading in decode_ghost: 0x11223344 is stored as 44 33 22 11.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(sum >> (8 * i)));
  return out;
}

std::variant<Ghost, ReadError> decode_ghost(std::span<const std::uint8_t> bytes, std::string_view running_version) {
  auto damaged = [](std::string_view what) { return ReadError{fmt::format("the ghost file is damaged ({})", what)}; };
  // The least size is 14 bytes: magic 4, format 2, replay length 4, check sum 4. It also keeps the
  // subtraction of 4 below from wrapping.
  if (bytes.size() < kMagic.size() + 10 || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin()))
    return ReadError{"this is not a Kerbside ghost file"};
  if (bytes.size() > kMaxGhostBytes) return damaged("larger than any ghost");
  const std::size_t body = bytes.size() - 4;
  std::uint32_t stored = 0;
  for (int i = 0; i < 4; ++i)
    stored |= static_cast<std::uint32_t>(bytes[body + static_cast<std::size_t>(i)]) << (8 * i);
  if (fnv1a(bytes.first(body)) != stored) return damaged("its check sum does not match");
  protocol::Reader r(bytes.first(body).subspan(kMagic.size()));
  if (r.u16() != kGhostFormat)
    return ReadError{"the ghost file has another format than this version of Kerbside reads"};
  const std::size_t replay_bytes = r.u32();
  // The length comes from the file, so it is held against the bytes left before a buffer of that
  // size is made.
  if (r.failed() || replay_bytes > r.remaining()) return damaged("its run is cut short");
  std::vector<std::uint8_t> replay(replay_bytes);
  for (std::uint8_t& b : replay) b = r.u8();
  // The inner replay carries its own magic, version and check sum; a failure there is passed on in
  // its own words.
  ReadResult run = decode(replay, running_version);
  if (auto* e = std::get_if<ReadError>(&run)) return ReadError{e->message};
  Ghost g{std::move(std::get<Replay>(run)), {}};
  const std::size_t poses = r.u32();
  // The count must fit the run's length and also account for exactly the bytes left: 3 poses need
  // 84. Only then is it used to size the list.
  if (r.failed() || poses > g.replay.steps / kPoseSteps + 1 || poses * 28 != r.remaining())
    return damaged("its poses do not match its run");
  g.poses.resize(poses);
  for (Pose& p : g.poses) {
    // Braces evaluate their items left to right, which these reads rely on; function arguments in
    // parentheses have no such fixed order.
    p.position = {r.f32(), r.f32(), r.f32()};
    p.rotation = {r.f32(), r.f32(), r.f32(), r.f32()};
  }
  if (!r.done()) return damaged("its poses are not numbers");
  return g;
}

std::optional<std::string> ghost_file_name(const RunSetup& setup, bool solo_level) {
  if (setup.kind == RunKind::parking) return fmt::format("parking_{}_{}.kbghost", setup.scene, setup.level);
  if (setup.kind == RunKind::career && solo_level) return fmt::format("career_{}.kbghost", setup.level);
  return std::nullopt;
}

std::filesystem::path ghosts_dir(const std::filesystem::path& profile_dir) { return profile_dir / "ghosts"; }

void keep_ghosts_in(const std::filesystem::path& profile_dir) {
  folder() = ghosts_dir(profile_dir);
  on_run_finished(keep_if_best);
}

bool ghosts_shown() { return eng::prefs().get_int(pref_keys::ghostsoff) != 1; }

std::optional<Ghost> ghost_for(const RunSetup& setup) {
  if (folder().empty() || !ghosts_shown()) return std::nullopt;
  const auto name = ghost_file_name(setup, setup.kind != RunKind::career || is_solo_career_level(setup.level));
  if (!name) return std::nullopt;
  std::error_code ec;
  // A level without a ghost is the normal case and returns quietly; the warning below is for a
  // file that is there but can't be read.
  if (!std::filesystem::exists(folder() / *name, ec)) return std::nullopt;
  auto g = read_ghost(folder() / *name);
  if (auto* e = std::get_if<ReadError>(&g)) {
    eng::log::warning("ghost {}: {}", (folder() / *name).string(), e->message);
    return std::nullopt;
  }
  Ghost& ghost = std::get<Ghost>(g);
  // Guards against a file standing under another level's name, and against a ghost without poses,
  // which would have nowhere to stand.
  if (ghost.replay.setup.kind != setup.kind || ghost.replay.setup.level != setup.level || ghost.poses.empty())
    return std::nullopt;
  // ghost is a reference into the variant, so without the move the whole replay and its poses
  // would be copied.
  return std::move(ghost);
}

int copy_ghosts(const std::filesystem::path& from_dir, const std::filesystem::path& to_dir, std::ostream& err) {
  std::error_code ec;
  if (!std::filesystem::is_directory(from_dir, ec)) return 0;
  int copied = 0;
  for (const auto& entry : std::filesystem::directory_iterator(from_dir, ec)) {
    if (entry.path().extension() != ".kbghost") continue;
    std::vector<std::uint8_t> bytes;
    // Decoding serves only as a check; the file's own bytes are written, unchanged. A bad file is
    // reported and skipped, and the rest still go over. A file of the same name in to_dir is
    // replaced without comparing times.
    if (!read_bytes(entry.path(), bytes) || std::holds_alternative<ReadError>(decode_ghost(bytes, ""))) {
      err << fmt::format("kerbside: {} is not a ghost this game can read; left out\n", entry.path().string());
      continue;
    }
    std::string error;
    if (write_bytes(to_dir / entry.path().filename(), bytes, error)) {
      ++copied;
    } else {
      err << "kerbside: " << error << '\n';
    }
  }
  return copied;
}

}  // namespace game::replay
