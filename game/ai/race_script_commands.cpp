#include "game/ai/race_script_commands.h"

#include <fmt/format.h>

#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/harness/script.h"
#include "game/ai/ai_manager.h"
#include "game/ai/ladder_levels.h"
#include "game/ai/race_tracks.h"
#include "game/profile/session_state.h"
#include "game/session/build_index.h"

namespace game {

namespace {

constexpr const char* kRaceUsage = "race fallback LEVEL | race finish [within SECONDS]";
constexpr const char* kExpectUsage = "expect race won|lost";

const FinishStatus* finish_line(eng::World& world) { return world.find_first<FinishStatus>(); }

std::string describe_race(eng::World& world) {
  const AiManager* m = AiManager::instance.get();
  const FinishStatus* finish = finish_line(world);
  // Stops here before the finish line is read for a result or the manager's track index is used.
  if (!m || !finish) return "no race running";
  const std::string mode = SessionState::isofflinemode ? "career level" : "stand-in race";
  const std::string track(race_tracks()[static_cast<std::size_t>(AiManager::x)].name);
  const std::string state =
      finish->decided() ? (finish->player_won() ? "won by the player" : "won by the computer") : "not decided";
  return fmt::format("{} {} on {} ({}), {}", mode, SessionState::ai_level_no, track,
                     SessionState::ai_difficluty.empty() ? "no difficulty" : SessionState::ai_difficluty, state);
}

eng::ScriptResult open_fallback(eng::ScriptContext& ctx) {
  const auto level = eng::parse_int32(ctx.arg(2));
  if (ctx.arg_count() != 2 || !level) return eng::script_fail(kRaceUsage, ctx.arg(2));
  if (*level < 1 || *level > kFallbackLevels) return eng::script_fail("a stand-in race level 1 to 6", ctx.arg(2));
  SessionState::isaimode = true;
  SessionState::isofflinemode = false;
  SessionState::ismultiplayer = false;
  SessionState::ai_level_no = *level;
  load_scene(*ctx.world, BuildIndex::ai_race);
  // The load may still be pending after the call above, so frames run until it is through, for 5 s
  // at most.
  ctx.run_frames(5, [&] { return !ctx.world->scene_load_pending(); });
  return {};
}

eng::ScriptResult wait_for_finish(eng::ScriptContext& ctx) {
  double within = 240;
  if (ctx.arg_count() == 3 && ctx.arg(2) == "within") {
    auto s = eng::parse_number(ctx.arg(3));
    if (!s || *s < 0) return eng::script_fail(kRaceUsage, ctx.arg(3));
    within = *s;
  } else if (ctx.arg_count() != 1) {
    return eng::script_fail(kRaceUsage, ctx.arg(2));
  }
  eng::World& world = *ctx.world;
  // Looks the finish line up on each check instead of holding a pointer across frames, in which
  // objects may come and go. No finish line counts as undecided.
  auto decided = [&world] {
    const FinishStatus* f = finish_line(world);
    return f && f->decided();
  };
  if (ctx.run_frames(within, decided)) return {};
  return eng::script_fail(fmt::format("the finish decided within {} s", within), describe_race(world));
}

eng::ScriptResult race_command(eng::ScriptContext& ctx) {
  if (ctx.arg(1) == "fallback") return open_fallback(ctx);
  if (ctx.arg(1) == "finish") return wait_for_finish(ctx);
  return eng::script_fail(kRaceUsage, ctx.arg(1));
}

eng::ScriptResult expect_race(eng::ScriptContext& ctx) {
  const std::string& want = ctx.arg(2);
  // Checking the word here lets the comparison below treat whatever is not "won" as "lost".
  if (ctx.arg_count() != 2 || (want != "won" && want != "lost")) return eng::script_fail(kExpectUsage, want);
  const FinishStatus* f = finish_line(*ctx.world);
  // An undecided race fails both expectations: "lost" needs a computer win, not just the lack of a
  // player's.
  if (f && f->decided() && f->player_won() == (want == "won")) return {};
  return eng::script_fail(fmt::format("the race {} by the player", want), describe_race(*ctx.world));
}

eng::ScriptResult print_race(eng::ScriptContext& ctx) {
  if (ctx.arg_count() != 1) return eng::script_fail("print race", ctx.arg(2));
  ctx.print(describe_race(*ctx.world));
  return {};
}

}  // namespace

void add_race_script_commands() {
  eng::ScriptCommands::add("race", kRaceUsage, race_command);
  eng::ScriptCommands::add_expect("race", kExpectUsage, expect_race);
  eng::ScriptCommands::add_print("race", "print race", print_race);
}

}  // namespace game
