/*
 * Turns harness script lines into configuration changes, focus reports and checks on the events
 * sent so far. Each handler checks the number and spelling of its arguments before it acts, then
 * returns an empty result for success or a failure that pairs what was expected with what was
 * found. add_platform_script_commands() registers the handlers, and the script engine reaches them
 * by command name. The handlers keep no state of their own: settings go to the running
 * configuration, and events come from sent_events().
 */
#include "platform/script_commands.h"

#include <fmt/format.h>

#include "engine/app/current_config.h"
#include "platform/ad_networks.h"
#include "platform/focus.h"
#include "platform/jsonl_analytics.h"
#include "platform/net_script_commands.h"
#include "platform/platform_config.h"

namespace platform {
namespace {

constexpr const char* kAdsUsage =
    "ads first|second interstitial|rewarded|banner fill on|off, or ads second result finished|skipped|failed";
constexpr const char* kExpectEventUsage = "expect event first NAME LEVEL | expect event second NAME KEY VALUE";

// Joins the words with single spaces and quotes them, so the failure shows the usage beside what
// the script said.
eng::ScriptResult fail_usage(const char* usage, const eng::ScriptContext& ctx) {
  std::string found;
  for (const std::string& w : ctx.words) found += (found.empty() ? "" : " ") + w;
  return eng::script_fail(usage, fmt::format("\"{}\"", found));
}

std::optional<AdNetworkId> parse_network(const std::string& word) {
  if (word == "first") return AdNetworkId::first;
  if (word == "second") return AdNetworkId::second;
  return std::nullopt;
}

std::optional<AdFormat> parse_format(const std::string& word) {
  if (word == "banner") return AdFormat::banner;
  if (word == "interstitial") return AdFormat::interstitial;
  if (word == "rewarded") return AdFormat::rewarded;
  return std::nullopt;
}

// Accepts whole numbers only: 2.5 becomes 2 in the cast, differs from the original, and gives
// nullopt.
std::optional<int> parse_int(const std::string& word) {
  auto n = eng::parse_number(word);
  if (!n || *n != static_cast<int>(*n)) return std::nullopt;
  return static_cast<int>(*n);
}

// Uses the same layout as the expected text in expect_event_command(), so the two halves of a
// failure can be compared directly, as in: first "name" 3.
std::string describe_event(const SentEvent& e) {
  if (e.service == SentEvent::Service::first) return fmt::format("first \"{}\" {}", e.name, e.level);
  std::string map;
  for (const auto& [k, v] : e.values) map += fmt::format(" {} {}", k, v);
  return fmt::format("second \"{}\"{}", e.name, map);
}

// The events of one service with that name, for the failure message.
std::string similar_events(SentEvent::Service service, const std::string& name) {
  std::string out;
  int count = 0;
  for (const SentEvent& e : sent_events()) {
    if (e.service != service) continue;
    // Counted before the name is compared, so the message can tell a service that got nothing (0)
    // from one that got only other names.
    ++count;
    if (e.name == name) out += (out.empty() ? "" : ", ") + describe_event(e);
  }
  if (!out.empty()) return out;
  return fmt::format("no event named \"{}\" among {} sent to that service", name, count);
}

}  // namespace

eng::ScriptResult ads_command(eng::ScriptContext& ctx) {
  eng::Config& config = eng::mutable_config();
  // Handled first because this form has three arguments, while the fill form below needs four.
  // Arguments count from 1, so the fourth is arg(4).
  if (ctx.arg_count() == 3 && ctx.arg(1) == "second" && ctx.arg(2) == "result") {
    ShowResult result;
    // The parsed value serves only as a check. The word itself is stored, and the second network
    // parses it again when an advert ends.
    if (!parse_show_result(ctx.arg(3), result)) return fail_usage(kAdsUsage, ctx);
    config.set_string(kSecondResultKey, ctx.arg(3));
    return {};
  }
  auto network = parse_network(ctx.arg(1));
  auto format = parse_format(ctx.arg(2));
  const std::string& state = ctx.arg(4);
  if (ctx.arg_count() != 4 || !network || !format || ctx.arg(3) != "fill" || (state != "on" && state != "off")) {
    return fail_usage(kAdsUsage, ctx);
  }
  // A separate failure from the usage one: the words are all valid, but this network lacks the
  // format.
  if (!network_has_format(*network, *format)) {
    return eng::script_fail("a format the network serves",
                            fmt::format("the {} network has no {}", ctx.arg(1), ctx.arg(2)));
  }
  // The first network reads this when a load delay runs out, so a load already under way is
  // affected. The second reads it on each readiness check, so there it acts at once.
  config.set_bool(ad_setting_key(*network, *format, "fill"), state == "on");
  return {};
}

eng::ScriptResult focus_command(eng::ScriptContext& ctx) {
  if (ctx.arg_count() != 1 || (ctx.arg(1) != "lost" && ctx.arg(1) != "gained")) {
    return fail_usage("focus lost|gained", ctx);
  }
  report_application_focus(ctx.arg(1) == "gained");
  return {};
}

eng::ScriptResult net_command(eng::ScriptContext& ctx) {
  // Every other net subcommand belongs to the room service, which also reports its own usage
  // errors.
  if (ctx.arg(1) != "reachable") return room_net_command(ctx);
  const std::string& v = ctx.arg(2);
  if (ctx.arg_count() != 2 || ctx.arg(1) != "reachable" || (v != "true" && v != "false" && v != "auto")) {
    return fail_usage("net reachable true|false|auto", ctx);
  }
  // Stored as text even for true and false, because "auto" is a third state that a bool could not
  // hold.
  eng::mutable_config().set_string(kReachableKey, v);
  return {};
}

eng::ScriptResult expect_event_command(eng::ScriptContext& ctx) {
  // arg(1) is the word "event" itself, so the service is arg(2), and the first form has four
  // arguments where the second has five.
  const std::string& service = ctx.arg(2);
  const std::string& name = ctx.arg(3);
  if (service == "first" && ctx.arg_count() == 4) {
    auto level = parse_int(ctx.arg(4));
    if (!level) return fail_usage(kExpectEventUsage, ctx);
    // Looks through the whole history and removes nothing, so an event sent long before this line
    // passes, and the same expectation can be repeated.
    for (const SentEvent& e : sent_events()) {
      if (e.service == SentEvent::Service::first && e.name == name && e.level == *level) return {};
    }
    return eng::script_fail(fmt::format("event first \"{}\" {}", name, *level),
                            similar_events(SentEvent::Service::first, name));
  }
  if (service == "second" && ctx.arg_count() == 5) {
    auto value = parse_int(ctx.arg(5));
    if (!value) return fail_usage(kExpectEventUsage, ctx);
    for (const SentEvent& e : sent_events()) {
      if (e.service != SentEvent::Service::second || e.name != name) continue;
      auto it = e.values.find(ctx.arg(4));
      // An event without the key is no match, even when the expected value is 0. The search goes
      // on, since a later event of the same name may fit.
      if (it != e.values.end() && it->second == *value) return {};
    }
    return eng::script_fail(fmt::format("event second \"{}\" {} {}", name, ctx.arg(4), *value),
                            similar_events(SentEvent::Service::second, name));
  }
  return fail_usage(kExpectEventUsage, ctx);
}

void add_platform_script_commands() {
  eng::ScriptCommands::add("ads", kAdsUsage, ads_command);
  eng::ScriptCommands::add("focus", "focus lost|gained", focus_command);
  eng::ScriptCommands::add("net", kNetCommandUsage, net_command);
  // Registered through add_expect(), so it answers to "expect event" and not to a command of its
  // own.
  eng::ScriptCommands::add_expect("event", kExpectEventUsage, expect_event_command);
  add_net_script_commands();
}

}  // namespace platform
