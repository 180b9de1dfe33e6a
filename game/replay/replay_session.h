#pragma once
// Every driving run recorded, and a recorded run played back.
//
// Recording: when a driving scene is built (a career level, a race against the
// computer, a parking level, the free drive), its random draws are seeded
// afresh and the seed kept; at the player's car's first step a recorder takes
// its input record at every fixed step (input_track.h), and every
// kCheckpointSteps steps the world's body hash (body_hash.h). The run ends when
// its level is decided (what the level does after runs on frame time), keeping
// its time when it was won. Ending, or leaving the scene, makes it the last run,
// along with what the scene was built from (the profile's values, the
// session's choices, the car), so a playback starts where it started.
//
// Playback: play() loads the run's scene as it was built, on a copy of the
// profile held in memory (the level pays nothing and records nothing real),
// with the player's controls cut off and the recorded input given to the car at
// each step; checkpoint hashes that differ are logged once with their step.
// The copy stays while the run's scene, or the result scene it leads to, is up;
// any other scene ends the playback and puts the real profile and the player's
// car back (the level a result button chose stands).
//
// With tracing on (the harness's tests), every step's body hashes are kept for
// the recording and compared step by step in the playback (first_difference).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/replay/body_hash.h"
#include "game/replay/replay_file.h"

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace game::replay {

// Where the player's car stood, every kPoseSteps steps of a run (for ghosts).
inline constexpr std::uint32_t kPoseSteps = 5;
struct Pose {
  eng::Vec3 position;
  eng::Quat rotation;
};

struct LastRun {
  Replay replay;
  std::vector<Pose> poses;
  std::vector<BodyHashes> trace;  // with tracing on
};

// The game's version that recordings carry and playbacks require.
std::string_view game_version();

// Adds the hooks to `world` (once per World).
void install(eng::World& world);

// The run being recorded now, or the last one finished; nullptr when none.
const LastRun* last_run();
const LastRun* current_run();
bool recording();
// Ends the run being recorded now (it becomes the last run; the scene drives on unrecorded).
void end_recording();

// Ends any recording, then starts playing `replay` (with the start values of the last run when it is
// that run; with this profile's otherwise); false with `error` when its scene
// is not one that can be played.
bool play(const Replay& replay, std::string& error);
bool playing();
// The steps played so far and the steps the playback has.
std::uint32_t played_steps();
std::uint32_t playback_steps();
// The first checkpoint or, with tracing, the first step and body that differed.
std::optional<std::string> playback_difference();

void set_tracing(bool on);

// Called with each run when its scene is left (ghosts keep the best ones).
void on_run_finished(std::function<void(const LastRun&)> handler);
// Called at a recorded run's first step, with the player's car (ghosts appear).
void on_run_started(std::function<void(const RunSetup&, eng::GameObject& car)> handler);
// Called at a playback's first step, with the car it drives (the watch bar appears).
void on_playback_started(std::function<void(const Replay&, eng::GameObject& car)> handler);
// The steps of the run being recorded so far (0 when none).
std::uint32_t recorded_steps();

// Kind of run a scene's build makes now (from the session's choices), if any.
std::optional<RunKind> run_kind_of_scene(int build_index);

}  // namespace game::replay
