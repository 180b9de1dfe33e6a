// The replay and ghost readers' fuzzing: any bytes given as a replay file are
// either refused with a message or read into a replay that holds together: its
// input track decodes to exactly its steps, it has a checkpoint per second of
// them, and written again it reads back the same; given as a ghost file, the
// same, with no more poses than its run's steps.
#include <cstdio>
#include <cstdlib>

#include "game/replay/ghost_store.h"
#include "game/replay/replay_file.h"
#include "tests/fuzz/fuzz_target.h"

namespace fuzz {
namespace {

using namespace game::replay;

[[noreturn]] void fault(const char* what) {
  std::fprintf(stderr, "replay fuzz: %s\n", what);
  std::abort();
}

Replay seed_replay(RunKind kind, int steps, bool with_handbrake) {
  Replay r;
  r.game_version = "1.1";
  r.setup = {kind, static_cast<std::uint8_t>(kind == RunKind::parking ? 12 : 5), 7, 2, 4, 1, 3, 99};
  InputTrack track;
  for (int i = 0; i < steps; ++i)
    track.record({i % 90 < 60 ? 1.0f : 0.0f, 0, static_cast<float>(i % 40) / 40 - 0.5f,
                  with_handbrake && i > steps - 20 ? 1.0f : 0.0f});
  r.steps = track.steps();
  r.track = track.bytes();
  for (std::uint32_t i = 0; i < r.steps / kCheckpointSteps; ++i) r.checkpoints.push_back(i * 2654435761u);
  r.finished = with_handbrake;
  r.finish_ms = r.steps * 20;
  return r;
}

}  // namespace

// As a ghost file: refused with a message, or a run with no more poses than its steps allow.
void as_ghost(const std::uint8_t* data, std::size_t size) {
  const auto read = decode_ghost({data, size}, "");
  if (const auto* e = std::get_if<ReadError>(&read)) {
    if (e->message.empty()) fault("a ghost refused with no message");
    return;
  }
  const Ghost& g = std::get<Ghost>(read);
  if (g.poses.size() > g.replay.steps / kPoseSteps + 1) fault("a ghost with more poses than its run has steps");
  if (!std::holds_alternative<Ghost>(decode_ghost(encode_ghost(g), ""))) fault("a ghost that does not read back");
}

void one_input(const std::uint8_t* data, std::size_t size) {
  as_ghost(data, size);
  const ReadResult read = decode({data, size}, "");
  if (const auto* e = std::get_if<ReadError>(&read)) {
    if (e->message.empty()) fault("a refusal with no message");
    return;
  }
  const Replay& r = std::get<Replay>(read);
  const auto track = decode_track(r.track, r.steps);
  if (!track || track->size() != r.steps) fault("a replay whose track does not give its steps");
  if (r.checkpoints.size() != r.steps / kCheckpointSteps) fault("a replay with the wrong number of checkpoints");
  if (r.steps > kMaxSteps || r.track.size() > kMaxTrackBytes) fault("a replay past its bounds");
  const ReadResult again = decode(encode(r), "");
  const Replay* back = std::get_if<Replay>(&again);
  if (!back || back->setup != r.setup || back->track != r.track || back->checkpoints != r.checkpoints ||
      back->steps != r.steps)
    fault("a replay that does not read back the same once written");
}

std::vector<protocol::Bytes> target_seeds() {
  Ghost ghost{seed_replay(RunKind::parking, 160, true), {}};
  for (std::uint32_t s = 0; s < ghost.replay.steps; s += kPoseSteps) ghost.poses.push_back({{1, 2, 3}, {0, 0, 0, 1}});
  return {encode(seed_replay(RunKind::career, 700, false)), encode(seed_replay(RunKind::parking, 160, true)),
          encode(seed_replay(RunKind::free_drive, 0, false)), encode_ghost(ghost)};
}

const char* target_name() { return "replay_mutator"; }

}  // namespace fuzz
