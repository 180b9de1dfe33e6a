/*
 * Drives recording and playback from test scripts and checks what came of them. Each handler
 * parses the script's words, calls the replay session and gives back an empty result or a failure
 * that pairs what was wanted with what was found. The handlers keep no state: the last run, the
 * playback and its first difference live in the session. Those that work on the last run get it
 * through one helper that closes a recording in progress, while the playback and ghost checks
 * leave it running.
 */
#include "game/replay/replay_script_commands.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/harness/script.h"
#include "game/online/name_tag.h"
#include "game/replay/ghost_car.h"
#include "game/replay/replay_session.h"

namespace game::replay {
namespace {

constexpr const char* kUsage =
    "replay trace on|off | replay play [FILE] | replay finish [within SECONDS] | replay save FILE";
constexpr const char* kExpectUsage =
    "expect replay same | expect replay steps [above] N | expect replay won | expect replay ghost "
    "none|shown|of-last-run";

// The run that a save, a playback or an expect takes: the one in progress ends first.
const LastRun* run_to_take() {
  // With no recording in progress this changes nothing. The pointer leads into the session's
  // state, where the next run to end overwrites it, so use it at once and don't keep it across
  // frames.
  end_recording();
  return last_run();
}

// arg_count() leaves out the command word: in "replay play FILE" the count is 2 and FILE is
// arg(2).
eng::ScriptResult play_command(eng::ScriptContext& ctx) {
  std::string error;
  if (ctx.arg_count() == 2) {
    ReadResult read = read_file(ctx.arg(2), game_version());
    if (auto* e = std::get_if<ReadError>(&read)) return eng::script_fail("a replay file to play", e->message);
    if (!play(std::get<Replay>(read), error)) return eng::script_fail("a replay to play", error);
  } else {
    const LastRun* run = run_to_take();
    if (!run) return eng::script_fail("a recorded run to play", "none");
    // The copy keeps the argument apart from the session's last run, which play() overwrites when
    // it has a recording to end.
    if (!play(Replay(run->replay), error)) return eng::script_fail("a replay to play", error);
  }
  // play() only asks for the scene, so frames run here, for 5 s at most, to let the next command
  // meet the loaded level.
  ctx.run_frames(5, [&] { return !ctx.world->scene_load_pending(); });
  return {};
}

eng::ScriptResult finish_command(eng::ScriptContext& ctx) {
  double within = 300;
  if (ctx.arg_count() == 3 && ctx.arg(2) == "within") {
    auto s = eng::parse_number(ctx.arg(3));
    if (!s) return eng::script_fail(kUsage, ctx.arg(3));
    within = *s;
  }
  if (!playing()) return eng::script_fail("a playback", "none running");
  // The step count goes on rising after the recorded input has run out, so this tests for at least
  // the total, not for equality.
  if (ctx.run_frames(within, [] { return played_steps() >= playback_steps(); })) return {};
  return eng::script_fail(fmt::format("the playback's {} steps within {} s", playback_steps(), within),
                          fmt::format("{} steps played", played_steps()));
}

eng::ScriptResult save_command(eng::ScriptContext& ctx) {
  if (ctx.arg_count() != 2) return eng::script_fail(kUsage, ctx.arg(1));
  const LastRun* run = run_to_take();
  if (!run) return eng::script_fail("a recorded run to save", "none");
  std::string error;
  if (!write_file(ctx.arg(2), run->replay, error)) return eng::script_fail("the replay written", error);
  return {};
}

eng::ScriptResult replay_command(eng::ScriptContext& ctx) {
  const std::string& what = ctx.arg(1);
  // Tracing acts on steps from now on, and a playback matches hashes by index from step 0, so turn
  // it on before the run's first step.
  if (what == "trace" && ctx.arg_count() == 2 && (ctx.arg(2) == "on" || ctx.arg(2) == "off")) {
    set_tracing(ctx.arg(2) == "on");
    return {};
  }
  if (what == "play" && ctx.arg_count() <= 2) return play_command(ctx);
  if (what == "finish") return finish_command(ctx);
  if (what == "save") return save_command(ctx);
  return eng::script_fail(kUsage, what);
}

// The time is shown to a hundredth: a won run with finish_ms 12340 ends in ", won in 12.34 s".
std::string describe(const LastRun& run) {
  return fmt::format("a {} of {} steps ({} bytes of input){}", run_kind_name(run.replay.setup.kind), run.replay.steps,
                     run.replay.track.size(),
                     run.replay.finished ? fmt::format(", won in {:.2f} s", run.replay.finish_ms / 1000.0) : "");
}

// The ghost on the level now: none, shown (its label with its time), or the
// run driven before this one (a faster run replaced the old ghost).
eng::ScriptResult expect_ghost(eng::ScriptContext& ctx) {
  const GhostCar* ghost = ctx.world->find_first<GhostCar>();
  const std::string& want = ctx.arg(3);
  if (want == "none") {
    if (!ghost) return {};
    return eng::script_fail("no ghost",
                            fmt::format("the ghost of a {:.2f} s run", ghost->ghost->replay.finish_ms / 1000.0));
  }
  if (!ghost || !ghost->ghost) return eng::script_fail("a ghost on the level", "none");
  const Replay& shown = ghost->ghost->replay;
  const auto* tag = ghost->game_object().get<NameTag>();
  // The tag must match to the letter, so this format has to change together with the ghost's
  // label.
  const std::string label = fmt::format("BEST {:.2f} s", shown.finish_ms / 1000.0);
  if (!tag || tag->label != label)
    return eng::script_fail(fmt::format("the label \"{}\"", label), tag ? tag->label : "none");
  if (want == "shown") return {};
  if (want == "of-last-run") {
    // Takes last_run() directly: ending the run in progress would make it the last run, and the
    // ghost would be compared with the wrong one.
    const LastRun* before = last_run();
    if (before && before->replay.track == shown.track && before->replay.finish_ms == shown.finish_ms) return {};
    return eng::script_fail("the ghost of the run driven before",
                            fmt::format("the ghost of a {:.2f} s run (the run before: {})", shown.finish_ms / 1000.0,
                                        before ? describe(*before) : "none"));
  }
  return eng::script_fail(kExpectUsage, want);
}

eng::ScriptResult expect_replay(eng::ScriptContext& ctx) {
  const std::string& what = ctx.arg(2);
  if (what == "ghost" && ctx.arg_count() == 3) return expect_ghost(ctx);
  if (what == "same" && ctx.arg_count() == 2) {
    if (auto d = playback_difference()) return eng::script_fail("the playback to match the recorded run", *d);
    // A matching start is not enough: a playback that stopped early has no difference either, so
    // every step must have been played.
    if (played_steps() < playback_steps())
      return eng::script_fail(fmt::format("{} steps played", playback_steps()), fmt::format("{}", played_steps()));
    return {};
  }
  // From here on the run in progress is ended, which is why the ghost and playback checks come
  // first.
  const LastRun* run = run_to_take();
  if (!run) return eng::script_fail("a recorded run", "none");
  if (what == "won" && ctx.arg_count() == 2) {
    if (run->replay.finished) return {};
    return eng::script_fail("a won run", describe(*run));
  }
  if (what == "steps") {
    // In "steps above 500" the number is arg(4), in "steps 500" it is arg(3). Without "above" the
    // count must be exactly N.
    const bool above = ctx.arg(3) == "above";
    auto n = eng::parse_number(ctx.arg(above ? 4 : 3));
    if (!n) return eng::script_fail(kExpectUsage, ctx.arg(3));
    const auto steps = static_cast<double>(run->replay.steps);
    if (above ? steps > *n : steps == *n) return {};
    return eng::script_fail(fmt::format("a run of {}{} steps", above ? "more than " : "", *n), describe(*run));
  }
  return eng::script_fail(kExpectUsage, what);
}

eng::ScriptResult print_replay(eng::ScriptContext& ctx) {
  const LastRun* run = run_to_take();
  if (!run) return eng::script_fail("a recorded run", "none");
  // 1500 steps are 1500 / (60 * 50) = 0.5 minutes, so a 2000 byte file prints as 4000 bytes a
  // minute. A run without steps prints 0 instead of dividing by zero.
  const double minutes = run->replay.steps / (60.0 * kStepsPerSecond);
  const std::size_t file = encode(run->replay).size();
  ctx.print(fmt::format("replay: {}; a {} byte file, {:.0f} bytes a minute", describe(*run), file,
                        minutes > 0 ? static_cast<double>(file) / minutes : 0.0));
  return {};
}

}  // namespace

void add_replay_script_commands() {
  eng::ScriptCommands::add_print("replay", "print replay", print_replay);
  eng::ScriptCommands::add("replay", kUsage, replay_command);
  eng::ScriptCommands::add_expect("replay", kExpectUsage, expect_replay);
}

}  // namespace game::replay
