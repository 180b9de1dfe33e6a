/*
 * Writes a replay to bytes and files and reads it back, refusing whatever doesn't hold together.
 * encode lays out the header, setup, result, input track and checkpoints, then a hash of all of
 * it; decode reads the same order and returns either a whole Replay or a ReadError with a message
 * for the player. write_setup and read_setup must change together, and a change of layout needs a
 * new kFormatVersion. write_bytes puts any bytes on disk, and the ghost files go through it as
 * well.
 */
#include "game/replay/replay_file.h"

#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "protocol/wire.h"

namespace game::replay {
namespace {

constexpr std::string_view kMagic = "KBRP";

std::uint32_t fnv1a(std::span<const std::uint8_t> bytes) {
  std::uint32_t h = 2166136261u;
  for (std::uint8_t b : bytes) h = (h ^ b) * 16777619u;
  return h;
}

// Whole intervals only: a run of 2 * kCheckpointSteps + 1 steps has 2 checkpoints. decode refuses
// a replay whose list has another length.
std::size_t checkpoint_count(std::uint32_t steps) { return steps / kCheckpointSteps; }

void write_setup(protocol::Writer& w, const RunSetup& s) {
  w.u8(static_cast<std::uint8_t>(s.kind));
  w.u8(s.scene);
  w.u16(static_cast<std::uint16_t>(s.level));
  w.u8(s.car);
  w.u16(static_cast<std::uint16_t>(s.paint));
  w.u16(static_cast<std::uint16_t>(s.decal));
  w.u8(s.opponent);
  w.u64(s.seed);
}

bool read_setup(protocol::Reader& r, RunSetup& s) {
  const std::uint8_t kind = r.u8();
  s.kind = static_cast<RunKind>(kind);
  s.scene = r.u8();
  // The way back through a signed 16-bit type restores negative numbers: -1 is written as 0xFFFF
  // and read as -1 again, not 65535.
  s.level = static_cast<std::int16_t>(r.u16());
  s.car = r.u8();
  s.paint = static_cast<std::int16_t>(r.u16());
  s.decal = static_cast<std::int16_t>(r.u16());
  s.opponent = r.u8();
  s.seed = r.u64();
  // kind is stored before it is tested, so s is to be used only when this returns true.
  return !r.failed() && kind < kRunKinds;
}

ReadError damaged(std::string_view what) { return {fmt::format("the replay file is damaged ({})", what)}; }

}  // namespace

std::string_view run_kind_name(RunKind kind) {
  switch (kind) {
    case RunKind::career: return "career level";
    case RunKind::parking: return "parking level";
    case RunKind::free_drive: return "free drive";
    case RunKind::computer_race: return "race against the computer";
  }
  return "run";
}

std::vector<std::uint8_t> encode(const Replay& replay) {
  protocol::Writer w;
  for (char c : kMagic) w.u8(static_cast<std::uint8_t>(c));
  w.u16(kFormatVersion);
  // Cut to the same limit that decode passes to str, so a long version string still reads back.
  w.str(replay.game_version.substr(0, kMaxVersionLength));
  write_setup(w, replay.setup);
  w.boolean(replay.finished);
  w.u32(replay.finish_ms);
  w.u32(replay.steps);
  w.u32(static_cast<std::uint32_t>(replay.track.size()));
  for (std::uint8_t b : replay.track) w.u8(b);
  w.u32(static_cast<std::uint32_t>(replay.checkpoints.size()));
  for (std::uint32_t h : replay.checkpoints) w.u32(h);
  std::vector<std::uint8_t> out = w.take();
  const std::uint32_t sum = fnv1a(out);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(sum >> (8 * i)));
  return out;
}

ReadResult decode(std::span<const std::uint8_t> bytes, std::string_view running_version) {
  if (bytes.size() < kMagic.size() || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin()))
    return ReadError{"this is not a Kerbside replay file"};
  if (bytes.size() > kMaxFileBytes) return damaged("larger than any replay");
  protocol::Reader r(bytes.subspan(kMagic.size()));
  const std::uint16_t format = r.u16();
  if (r.failed()) return damaged("it ends early");
  // Compared before the check sum and the rest, since another format may lay those out
  // differently; the player then hears of the format, not of damage.
  if (format != kFormatVersion)
    return ReadError{fmt::format("the replay file has format {}, and this version of Kerbside plays format {}", format,
                                 kFormatVersion)};
  // Magic 4, format 2 and check sum 4 make 10 bytes, so body is at least 6 and the subtraction
  // can't wrap.
  if (bytes.size() < kMagic.size() + 6) return damaged("it ends early");
  const std::size_t body = bytes.size() - 4;
  std::uint32_t stored = 0;
  for (int i = 0; i < 4; ++i)
    stored |= static_cast<std::uint32_t>(bytes[body + static_cast<std::size_t>(i)]) << (8 * i);
  Replay out;
  out.game_version = r.str(kMaxVersionLength);
  if (r.failed()) return damaged("its version is unreadable");
  if (fnv1a(bytes.first(body)) != stored) return damaged("its check sum does not match");
  // Comes after the check sum, so a damaged version string isn't reported as another version. An
  // empty running_version skips the comparison.
  if (!running_version.empty() && out.game_version != running_version)
    return ReadError{
        fmt::format("the replay was recorded on Kerbside {}, and this is Kerbside {}: it would not play "
                    "back the same",
                    out.game_version, running_version)};
  if (!read_setup(r, out.setup)) return damaged("its level and car are unreadable");
  out.finished = r.boolean();
  out.finish_ms = r.u32();
  out.steps = r.u32();
  // steps is bounded here because decode_track later reserves room for that many inputs.
  if (r.failed() || out.steps > kMaxSteps) return damaged("its length is out of range");
  const std::size_t track_bytes = r.u32();
  if (r.failed() || track_bytes > kMaxTrackBytes || track_bytes > r.remaining())
    return damaged("its input is cut short");
  out.track.resize(track_bytes);
  for (std::uint8_t& b : out.track) b = r.u8();
  const std::size_t points = r.u32();
  if (r.failed() || points != checkpoint_count(out.steps) || points * 4 > r.remaining())
    return damaged("its checkpoints do not match its length");
  out.checkpoints.resize(points);
  for (std::uint32_t& h : out.checkpoints) h = r.u32();
  // The reader also spans the stored check sum, so exactly its 4 bytes must be left; more or fewer
  // means the counts and the contents disagree.
  if (r.failed() || r.remaining() != 4) return damaged("its end is not where it should be");
  // The decoded inputs are dropped; this only proves that the track can be unpacked for the steps
  // stated.
  if (!decode_track(out.track, out.steps)) return damaged("its input is unreadable");
  return out;
}

bool write_bytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes, std::string& error) {
  // The temporary file stands in the same folder, so the rename stays on one file system and the
  // old file remains whole until the new one is complete.
  const std::filesystem::path temp = file.string() + ".tmp";
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes may fail only when they reach the disk, so they are flushed before the stream
    // is tested. A failed open or a folder that couldn't be created shows up in the same test. The
    // block then closes the stream ahead of the rename.
    out.flush();
    if (!out) {
      error = fmt::format("cannot write {}", temp.string());
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    // The message is built first because remove overwrites ec.
    error = fmt::format("cannot rename {} to {}: {}", temp.string(), file.string(), ec.message());
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

bool write_file(const std::filesystem::path& file, const Replay& replay, std::string& error) {
  return write_bytes(file, encode(replay), error);
}

ReadResult read_file(const std::filesystem::path& file, std::string_view running_version) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) return ReadError{fmt::format("cannot open {}: {}", file.string(), ec.message())};
  if (size > kMaxFileBytes) return ReadError{fmt::format("{} is larger than any replay", file.string())};
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.eof() && in.fail()) return ReadError{fmt::format("cannot read {}", file.string())};
  ReadResult r = decode(bytes, running_version);
  // decode knows nothing of files, so the path is put in front of its message here.
  if (auto* e = std::get_if<ReadError>(&r)) e->message = fmt::format("{}: {}", file.string(), e->message);
  return r;
}

}  // namespace game::replay
