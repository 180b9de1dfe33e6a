/*
 * Lets a harness script name the next reward, print it and add XP without playing. The handlers
 * work on the static last_reward and the preference store, so they need no scheduler in the scene.
 * Bad arguments fail with the expected usage and the text received, before anything is changed.
 */
#include "game/ads/ads_script_commands.h"

#include <fmt/format.h>

#include "engine/harness/script.h"
#include "engine/prefs/prefs.h"
#include "game/ads/ads_manager.h"
#include "game/profile/pref_keys.h"
#include "game/progression/xp_levels.h"

namespace game {
namespace {

eng::ScriptResult reward_command(eng::ScriptContext& ctx) {
  auto kind = parse_reward(ctx.arg(1));
  if (ctx.arg_count() != 1 || !kind) {
    return eng::script_fail("reward KIND (chance..betreturn or 0..11)", fmt::format("\"{}\"", ctx.arg(1)));
  }
  AdsManager::last_reward = *kind;
  return {};
}

eng::ScriptResult print_last_reward(eng::ScriptContext& ctx) {
  ctx.print(std::string(reward_name(AdsManager::last_reward)));
  return {};
}

eng::ScriptResult xp_command(eng::ScriptContext& ctx) {
  auto amount = eng::parse_number(ctx.arg(2));
  // The cast comparison turns away fractions: 2.5 becomes 2 and differs, while 250 passes.
  if (ctx.arg_count() != 2 || ctx.arg(1) != "pay" || !amount || *amount != static_cast<int>(*amount)) {
    return eng::script_fail("xp pay N", fmt::format("\"{} {}\"", ctx.arg(1), ctx.arg(2)));
  }
  eng::PrefStore& store = eng::prefs();
  store.set_int(pref_keys::xp, store.get_int(pref_keys::xp) + static_cast<int>(*amount));
  // Takes no argument, so the new XP total has to be stored first.
  store_main_menu_marks();
  return {};
}

}  // namespace

void add_ads_script_commands() {
  eng::ScriptCommands::add("reward", "reward KIND", reward_command);
  eng::ScriptCommands::add_print("last_reward", "print last_reward", print_last_reward);
  eng::ScriptCommands::add("xp", "xp pay N", xp_command);
}

}  // namespace game
