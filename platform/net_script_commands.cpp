/*
 * Script commands that steer and check the multiplayer connection. room_net_command() handles the
 * words after "net": the simulator settings go through the configuration, and the rest act on the
 * client from room_service(). expect_net() and print_net() only look, through
 * room_service_if_open(), so they also have an answer when there is no client. Connecting merely
 * starts the attempt, so a script follows it with `net until connected`, which runs frames at real
 * time while the answer arrives. Failures in reaching or matching a connection state carry
 * describe_connection() as what was found.
 */
#include "platform/net_script_commands.h"

#include <fmt/format.h>

#include <chrono>
#include <thread>

#include "engine/app/current_config.h"
#include "platform/platform_config.h"
#include "platform/room_service.h"
#include "protocol/messages.h"
#include "protocol/net_conditions.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kNetUsage = kNetCommandUsage;
constexpr const char* kExpectNetUsage =
    "expect net connected|hosting true|false | expect net ping MIN MAX | "
    "expect net online N";
constexpr double kDefaultUntilSeconds = 10;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr auto kLobbyAskInterval = std::chrono::milliseconds(500);

// Fails with the usage as what was expected and the whole command, its words joined by single
// spaces, as what was found.
eng::ScriptResult fail_usage(const char* usage, const eng::ScriptContext& ctx) {
  std::string found;
  for (const std::string& w : ctx.words) found += (found.empty() ? "" : " ") + w;
  return eng::script_fail(usage, fmt::format("\"{}\"", found));
}

std::optional<bool> parse_bool(const std::string& word) {
  if (word == "true") return true;
  if (word == "false") return false;
  return std::nullopt;
}

// Changes one part of multiplayer.simulate, keeping the others.
eng::ScriptResult set_condition(eng::ScriptContext& ctx, double max, void (*apply)(protocol::NetConditions&, double)) {
  // Argument 0 is the command word and is not counted: in "net latency 50", arg(2) is 50 and
  // arg_count() is 2.
  const auto value = eng::parse_number(ctx.arg(2));
  if (ctx.arg_count() != 2 || !value || *value < 0 || *value > max) {
    return eng::script_fail(fmt::format("net {} with a number from 0 to {}", ctx.arg(1), max),
                            fmt::format("\"{}\"", ctx.arg(2)));
  }
  eng::Config& config = eng::mutable_config();
  const eng::ConfigValue* current = config.find(kSimulateKey);
  const auto* text = current ? std::get_if<std::string>(current) : nullptr;
  // The setting holds all conditions in one string, so it is parsed, changed in one part and
  // written back whole. A missing or unparsable setting starts from default conditions.
  protocol::NetConditions c =
      protocol::parse_net_conditions(text ? *text : "").conditions.value_or(protocol::NetConditions{});
  apply(c, *value);
  // Conditions that simulate nothing are stored as an empty string. The configuration must be
  // written before apply_simulate_setting() runs.
  config.set_string(kSimulateKey, c.active() ? protocol::to_string(c) : "");
  apply_simulate_setting();
  return {};
}

// Falls back to the protocol's own version when app.version is missing or not a string.
std::string app_version() {
  const eng::ConfigValue* v = eng::config().find("app.version");
  const auto* text = v ? std::get_if<std::string>(v) : nullptr;
  return text ? *text : std::string(protocol::kApplicationVersion);
}

std::string describe_connection() {
  const Multiplayer* mp = room_service_if_open();
  if (!mp) return "no connection made";
  std::string room =
      mp->in_room() ? fmt::format("\"{}\" with {} players", mp->room().name, mp->room().players.size()) : "none";
  return fmt::format("connected={} hosting={} ping={:.1f}ms online={} rooms={} room={} master={} simulating \"{}\"",
                     mp->connected(), local_room_server() != nullptr, mp->ping_ms(), mp->players_online(),
                     mp->rooms_on_server(), room, mp->is_master(),
                     mp->conditions().active() ? protocol::to_string(mp->conditions()) : "nothing");
}

// Runs frames at real time until `done` holds or `seconds` of real time pass.
bool run_real_time_until(eng::ScriptContext& ctx, double seconds, const std::function<bool()>& done) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
  while (!done()) {
    if (Clock::now() >= deadline) return false;
    const auto next = Clock::now() + frame;
    ctx.run_frames(kFrameSeconds, {});
    std::this_thread::sleep_until(next);
  }
  return true;
}

eng::ScriptResult net_until(eng::ScriptContext& ctx) {
  const std::string& what = ctx.arg(2);
  const bool counted = what == "online" || what == "rooms";
  // The words before the optional "within S": "net until online 2 within 5" has words = 3 and
  // arg_count() = 5, so "within" is arg(4) and the seconds arg(5).
  const std::size_t words = counted ? 3 : 2;
  double within = kDefaultUntilSeconds;
  if (ctx.arg_count() == words + 2 && ctx.arg(words + 1) == "within") {
    const auto s = eng::parse_number(ctx.arg(words + 2));
    if (!s || *s <= 0) return fail_usage(kNetUsage, ctx);
    within = *s;
  } else if (ctx.arg_count() != words) {
    return fail_usage(kNetUsage, ctx);
  }
  Multiplayer& mp = room_service();
  if (what == "connected") {
    if (run_real_time_until(ctx, within, [&] { return mp.connected(); })) return {};
    return eng::script_fail(fmt::format("a connection within {} s", within), describe_connection());
  }
  const auto wanted = eng::parse_int32(ctx.arg(3));
  // An unknown word such as "net until foo" passes the count check above and is turned down here.
  if (!counted || !wanted) return fail_usage(kNetUsage, ctx);
  const auto figure = [&] { return what == "online" ? mp.players_online() : mp.rooms_on_server(); };
  // Starting at now makes the first request go out at the first check that finds the client
  // connected; later ones follow at least 500 ms apart, about every 30 frames.
  auto next_ask = Clock::now();
  const bool reached = run_real_time_until(ctx, within, [&] {
    if (mp.connected() && Clock::now() >= next_ask) {
      mp.join_lobby();
      next_ask = Clock::now() + kLobbyAskInterval;
    }
    // The connection is required too, so figures left without one cannot satisfy the wait, not
    // even for N = 0.
    return mp.connected() && figure() == static_cast<std::uint32_t>(*wanted);
  });
  if (reached) return {};
  const char* counted_what = what == "online" ? "players online" : "rooms on the server";
  return eng::script_fail(fmt::format("{} {} within {} s", *wanted, counted_what, within), describe_connection());
}

eng::ScriptResult expect_net(eng::ScriptContext& ctx) {
  const std::string& what = ctx.arg(2);
  const Multiplayer* mp = room_service_if_open();
  if ((what == "connected" || what == "hosting") && ctx.arg_count() == 3) {
    const auto wanted = parse_bool(ctx.arg(3));
    if (!wanted) return fail_usage(kExpectNetUsage, ctx);
    // No client counts as not connected, so "expect net connected false" passes then. Hosting
    // depends on the local server alone.
    const bool is = what == "connected" ? mp && mp->connected() : local_room_server() != nullptr;
    if (is == *wanted) return {};
    return eng::script_fail(fmt::format("net {} {}", what, ctx.arg(3)), describe_connection());
  }
  if (what == "ping" && ctx.arg_count() == 4) {
    const auto low = eng::parse_number(ctx.arg(3));
    const auto high = eng::parse_number(ctx.arg(4));
    if (!low || !high) return fail_usage(kExpectNetUsage, ctx);
    // Without a client the ping is -1, the same as before the first answer, so a range starting at
    // 0 fails in both cases. Both ends of the range are included.
    const double ping = mp ? mp->ping_ms() : -1;
    if (ping >= *low && ping <= *high) return {};
    return eng::script_fail(fmt::format("a ping from {} to {} ms", *low, *high), describe_connection());
  }
  if (what == "online" && ctx.arg_count() == 3) {
    const auto wanted = eng::parse_int32(ctx.arg(3));
    if (!wanted) return fail_usage(kExpectNetUsage, ctx);
    // Needs a client: "expect net online 0" fails when there is none.
    if (mp && mp->players_online() == static_cast<std::uint32_t>(*wanted)) return {};
    return eng::script_fail(fmt::format("{} players online", *wanted), describe_connection());
  }
  return fail_usage(kExpectNetUsage, ctx);
}

eng::ScriptResult print_net(eng::ScriptContext& ctx) {
  if (ctx.arg_count() != 1) return fail_usage("print net", ctx);
  ctx.print("net " + describe_connection());
  return {};
}

}  // namespace

eng::ScriptResult room_net_command(eng::ScriptContext& ctx) {
  const std::string& what = ctx.arg(1);
  if (what == "latency")
    return set_condition(ctx, 10000, [](protocol::NetConditions& c, double v) { c.latency_ms = v; });
  if (what == "jitter") return set_condition(ctx, 10000, [](protocol::NetConditions& c, double v) { c.jitter_ms = v; });
  // The script gives a percentage and the simulator takes a fraction: "net loss 5" stores 0.05.
  if (what == "loss") return set_condition(ctx, 100, [](protocol::NetConditions& c, double v) { c.loss = v / 100; });
  if (what == "connect" && ctx.arg_count() <= 2) {
    const std::string nickname = ctx.arg_count() == 2 ? ctx.arg(2) : "harness";
    // Success means only that the attempt began; being welcomed or refused comes later as an
    // event.
    if (connect_room_service(app_version(), nickname)) return {};
    return eng::script_fail("a connection started", "the client could not start one (see the log)");
  }
  if (what == "disconnect" && ctx.arg_count() == 1) {
    room_service().disconnect();
    return {};
  }
  if (what == "lobby" && ctx.arg_count() == 1) {
    room_service().join_lobby();
    return {};
  }
  if (what == "until") return net_until(ctx);
  return fail_usage(kNetUsage, ctx);
}

// Registers the "expect" and "print" forms only; room_net_command() is left for the handler of
// "net" to call.
void add_net_script_commands() {
  eng::ScriptCommands::add_expect("net", kExpectNetUsage, expect_net);
  eng::ScriptCommands::add_print("net", "print net", print_net);
}

}  // namespace platform
