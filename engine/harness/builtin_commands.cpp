// The harness's built-in commands. Each reads its words, acts the way a player
// or a developer console would, and reports {expected, found} on failure.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/harness/device_events.h"
#include "engine/harness/runner.h"
#include "engine/harness/targets.h"
#include "engine/input/input.h"
#include "engine/input/input_names.h"
#include "engine/prefs/prefs.h"

namespace eng {
namespace {

// Script commands work as handlers over a ScriptContext: word 0 is the command, ctx.arg(1) the
// first word after it, and an empty ScriptResult means success. Handlers that take a fixed form
// count their words first and pass on the failure check_word_count returns. They then act on the
// World, the preference store or the input state, or run frames, and build a failure from what was
// wanted and what was seen. expect and print only pick a second handler by word 1 and pass on the
// same context, so those handlers find their own words from arg(2) on.
// add_builtin_script_commands() at the end ties names to handlers.
ScriptResult usage_error(const ScriptContext& ctx, const std::string& found) {
  return script_fail(ScriptCommands::usage(ctx.words[0]), found);
}

// The quotes keep an empty word visible in a report, as "".
std::string in_quotes(std::string_view word) { return fmt::format("\"{}\"", word); }

// Zero is accepted; a negative number or a word that is no number is refused before a frame runs.
ScriptResult cmd_wait(ScriptContext& ctx) {
  if (auto bad = check_word_count(ctx, ScriptCommands::usage("wait"), 1, 1)) return bad;
  auto s = parse_number(ctx.arg(1));
  if (!s || *s < 0) return usage_error(ctx, in_quotes(ctx.arg(1)));
  // The empty condition gives the run nothing to stop on early, so only the time ends it.
  ctx.run_frames(*s, {});
  return {};
}

// Frames from 1/500 s to 1/5 s: a run played at another frame rate must drive the same.
ScriptResult cmd_frame_time(ScriptContext& ctx) {
  if (auto bad = check_word_count(ctx, ScriptCommands::usage("frame-time"), 1, 1)) return bad;
  auto s = parse_number(ctx.arg(1));
  // The setter is tested too, since a context may come without one; the command then fails here
  // instead of calling something empty.
  if (!s || *s < 0.002 || *s > 0.2 || !ctx.set_frame_seconds) return usage_error(ctx, in_quotes(ctx.arg(1)));
  ctx.set_frame_seconds(*s);
  return {};
}

// Runs frames until the condition holds or the time is up, 60 s unless the script gives another
// limit. Reaching the limit is a failure that reports the state found then.
ScriptResult cmd_until(ScriptContext& ctx) {
  if (auto bad = check_word_count(ctx, ScriptCommands::usage("until"), 2, 4)) return bad;
  const bool scene = ctx.arg(1) == "scene";
  if (!scene && ctx.arg(1) != "active") return usage_error(ctx, in_quotes(ctx.arg(1)));
  double within = 60;
  if (ctx.arg_count() >= 3) {
    // Word 3 must be exactly "within" before word 4 is read as a number, so "until scene 2 soon 5"
    // fails and reports "soon 5" instead of quietly using the default limit.
    auto w = ctx.arg(3) == "within" ? parse_number(ctx.arg(4)) : std::nullopt;
    if (!w || *w < 0) return usage_error(ctx, fmt::format("\"{} {}\"", ctx.arg(3), ctx.arg(4)));
    within = *w;
  }
  World& w = *ctx.world;
  if (!scene) {
    // The object may not exist yet (its scene still to load): looked up each frame.
    const std::string& path = ctx.arg(2);
    auto shown = [&] {
      GameObject* o = resolve_target(w, path).object;
      return o && o->active_in_hierarchy();
    };
    if (ctx.run_frames(within, shown)) return {};
    // Resolved again after the time ran out, so the report can tell an object that exists but is
    // inactive from a path that leads to nothing, for which the resolver's own reason is given.
    ResolvedTarget t = resolve_target(w, path);
    return script_fail(fmt::format("{} active within {} s", path, within), t.object ? std::string("inactive") : t.why);
  }
  auto index = parse_int32(ctx.arg(2));
  if (!index) return usage_error(ctx, in_quotes(ctx.arg(2)));
  int want = *index;
  if (ctx.run_frames(within, [&] { return w.active_scene_build_index() == want; })) return {};
  return script_fail(fmt::format("scene {} within {} s", want, within),
                     fmt::format("scene {}", w.active_scene_build_index()));
}

constexpr const char* int_range = "a whole number from -2147483648 to 2147483647";

// Stores a value under exactly the type the script names. Numbers are checked before the store is
// touched, so a refused value leaves the old one in place. Text is stored as given.
ScriptResult write_pref(std::string_view key, std::string_view type, const std::string& value) {
  if (type == "string") {
    prefs().set_string(key, value);
  } else if (type == "int") {
    auto n = parse_int32(value);
    if (!n) return script_fail(fmt::format("{} for {}", int_range, key), in_quotes(value));
    prefs().set_int(key, *n);
  } else if (type == "float") {
    auto n = parse_number(value);
    // The test is on the narrowed value: 10 to the power 39 is a finite double but too large for a
    // float, and would otherwise be stored as infinity.
    if (!n || !std::isfinite(static_cast<float>(*n))) {
      return script_fail(fmt::format("a finite float for {}", key), in_quotes(value));
    }
    prefs().set_float(key, static_cast<float>(*n));
  } else {
    return script_fail("int, float or string", in_quotes(type));
  }
  return {};
}

ScriptResult cmd_pref(ScriptContext& ctx) {
  if (auto bad = check_word_count(ctx, ScriptCommands::usage("pref"), 3, 3)) return bad;
  return write_pref(ctx.arg(1), ctx.arg(2), ctx.arg(3));
}

// Exactly one of the two flags given to post_key is true, and its result becomes the command's
// own, so a failure to post fails the script line. A key stays down until a separate "key NAME up"
// unless something else releases it.
ScriptResult cmd_key(ScriptContext& ctx) {
  if (auto bad = check_word_count(ctx, ScriptCommands::usage("key"), 2, 2)) return bad;
  const std::string& state = ctx.arg(2);
  if (!is_known_key_name(ctx.arg(1))) {
    return script_fail("a key name (Escape, Space, A..Z, 0..9, F1..F12, Left...)", in_quotes(ctx.arg(1)));
  }
  if (state != "down" && state != "up") return usage_error(ctx, in_quotes(state));
  // As the keyboard sends it; the game reads it from the next frame on.
  return post_key(ctx.arg(1), state == "down", state == "up");
}

ScriptResult cmd_axis(ScriptContext& ctx) {
  if (auto bad = check_word_count(ctx, ScriptCommands::usage("axis"), 2, 2)) return bad;
  if (!is_known_axis_name(ctx.arg(1))) {
    return script_fail("an axis name (Horizontal, Vertical, Mouse X, Mouse Y, Gamepad Steer...)",
                       in_quotes(ctx.arg(1)));
  }
  auto v = parse_number(ctx.arg(2));
  if (!v) return usage_error(ctx, in_quotes(ctx.arg(2)));
  // Written to Input directly, where cmd_key posts an event. The number is narrowed to float and
  // no range is applied here.
  Input::instance().set_axis(ctx.arg(1), static_cast<float>(*v));
  return {};
}

// Drops the first word of a dump line, the key, for reports that have already named it. With no
// space in the line, find() gives npos, adding 1 wraps to 0, and the whole line is returned.
std::string type_and_value(const PrefEntry& e) {
  std::string line = PrefStore::dump_line(e);
  return line.substr(line.find(' ') + 1);
}

// The value word of `expect pref` as the number or text it names.
bool same_as_stored(std::string_view key, std::string_view type, const std::string& value, bool& well_formed) {
  // Tells the caller why the result is false: a value that cannot be read as the type, or a
  // readable one that differs. Text is never malformed.
  well_formed = true;
  if (type == "int") {
    auto n = parse_int32(value);
    well_formed = n.has_value();
    return n && prefs().get_int(key) == *n;
  }
  if (type == "float") {
    auto n = parse_number(value);
    well_formed = n.has_value();
    // The tolerance grows with the expected value but never drops below 0.00001: expecting 0.5
    // allows a difference of 0.00001, expecting 2000 allows 0.02.
    return n && std::abs(prefs().get_float(key) - static_cast<float>(*n)) <= 1e-5f * std::max(1.0, std::abs(*n));
  }
  return prefs().get_string(key) == value;
}

ScriptResult expect_pref(ScriptContext& ctx) {
  constexpr const char* usage = "expect pref KEY int|float|string VALUE";
  if (auto bad = check_word_count(ctx, usage, 4, 4)) return bad;
  const std::string& key = ctx.arg(2);
  const std::string& type = ctx.arg(3);
  const std::string& value = ctx.arg(4);
  if (type != "int" && type != "float" && type != "string")
    return script_fail(usage, fmt::format("type {}", in_quotes(type)));
  std::string want = fmt::format("pref {} {} {}", key, type, value);
  if (!prefs().has_key(key)) {
    // An absent key reads as its type's default, as the game sees it.
    bool is_default = (type == "string" && value.empty()) || (type != "string" && parse_number(value) == 0.0);
    // So "expect pref coins int 0" passes on a store without coins. A value that is no number does
    // not compare equal to 0.0 and falls through to the absent report.
    if (is_default) return {};
    return script_fail(want, fmt::format("pref {} absent", key));
  }
  const PrefEntry* stored = nullptr;
  // A named local copy, because stored points into it and is still read in the reports after the
  // loop.
  const std::vector<PrefEntry> all = prefs().entries();
  for (const PrefEntry& e : all) {
    if (e.key == key) stored = &e;
  }
  bool well_formed = true;
  // The type is part of what is expected: a float check must not pass on an int.
  if (stored && pref_type_name(stored->type()) == type && same_as_stored(key, type, value, well_formed)) return {};
  // Only a comparison that took place can clear well_formed. When the stored type differs, the &&
  // stops before it, and the report below shows the stored type and value instead.
  if (!well_formed) return script_fail(usage, fmt::format("value {}", in_quotes(value)));
  return script_fail(want, fmt::format("pref {} {}", key, stored ? type_and_value(*stored) : "absent"));
}

// Checks the present moment and runs no frames; until is the command that waits. Before any scene
// is loaded the index is -1.
ScriptResult expect_scene(ScriptContext& ctx) {
  if (auto bad = check_word_count(ctx, "expect scene N", 2, 2)) return bad;
  auto n = parse_int32(ctx.arg(2));
  if (!n) return script_fail("expect scene N", in_quotes(ctx.arg(2)));
  int now = ctx.world->active_scene_build_index();
  if (now == *n) return {};
  return script_fail(fmt::format("scene {}", *n), fmt::format("scene {}", now));
}

// Only these two exact spellings count; "True" or "1" gives no value, which callers must keep
// apart from false.
std::optional<bool> parse_bool(const std::string& s) {
  if (s == "true") return true;
  if (s == "false") return false;
  return std::nullopt;
}

ScriptResult expect_active(ScriptContext& ctx) {
  if (auto bad = check_word_count(ctx, "expect active PATH true|false", 3, 3)) return bad;
  auto want = parse_bool(ctx.arg(3));
  if (!want) return usage_error(ctx, fmt::format("\"{}\"", ctx.arg(3)));
  auto target = resolve_target(*ctx.world, ctx.arg(2));
  if (!target.object) {
    // Tag lookup is satisfied by absence when false is expected. A plain path that leads nowhere
    // fails even then, so a misspelt path cannot pass as inactive.
    if (!*want && ctx.arg(2).rfind("tag:", 0) == 0) return {};  // no active object with that tag
    return script_fail(fmt::format("an object at {}", ctx.arg(2)), target.why);
  }
  // Active in the hierarchy, so an object under an inactive parent counts as inactive.
  bool active = target.object->active_in_hierarchy();
  if (active == *want) return {};
  return script_fail(fmt::format("{} active {}", ctx.arg(2), ctx.arg(3)), fmt::format("active {}", active));
}

std::string format_vec(Vec3 v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); }

ScriptResult print_target(ScriptContext& ctx, const std::string& what) {
  auto target = resolve_target(*ctx.world, what);
  if (!target.object) return script_fail(fmt::format("an object at {}", what), target.why);
  GameObject& o = *target.object;
  ctx.print(fmt::format("{} active={} position={} euler={}", o.path(), o.active_in_hierarchy(),
                        format_vec(o.transform().position()), format_vec(o.transform().euler_angles())));
  return {};
}

ScriptResult cmd_print(ScriptContext& ctx) {
  const std::string& what = ctx.arg(1);
  if (what.empty()) return usage_error(ctx, "nothing to print");
  // Named prints come before targets, so "print pref" never means an object called pref. The word
  // count is checked after this, as a named print takes its own number of words.
  if (const ScriptHandler* h = ScriptCommands::find_print(what)) return (*h)(ctx);
  if (auto bad = check_word_count(ctx, "print TARGET", 1, 1)) return bad;
  return print_target(ctx, what);
}

ScriptResult print_pref(ScriptContext& ctx) {
  if (auto bad = check_word_count(ctx, "print pref KEY", 2, 2)) return bad;
  const std::string& key = ctx.arg(2);
  for (const PrefEntry& e : prefs().entries()) {
    if (e.key == key) {
      ctx.print(PrefStore::dump_line(e));
      return {};
    }
  }
  // An absent key is an answer here, not a failure, so the script goes on.
  ctx.print(fmt::format("{} absent", key));
  return {};
}

ScriptResult cmd_expect(ScriptContext& ctx) {
  const ScriptHandler* h = ScriptCommands::find_expect(ctx.arg(1));
  if (!h)
    return script_fail("expect scene|pref|active|text|interactable|...", fmt::format("expect \"{}\"", ctx.arg(1)));
  return (*h)(ctx);
}

// Calls one operation on the first live component of a type, in creation order, whether or not its
// object is active.
ScriptResult cmd_call(ScriptContext& ctx) {
  if (auto bad = check_word_count(ctx, ScriptCommands::usage("call"), 1, 2)) return bad;
  const std::string& spec = ctx.arg(1);
  std::size_t dot = spec.find('.');
  // Both sides of the first dot must have text: "Door", ".open" and "Door." are refused.
  if (dot == std::string::npos || dot == 0 || dot + 1 == spec.size())
    return usage_error(ctx, fmt::format("\"{}\"", spec));
  std::string type = spec.substr(0, dot);
  std::string op = spec.substr(dot + 1);
  const OperationTable* table = Operations::find_table(type);
  Component* target = nullptr;
  for (Component* c : ctx.world->components()) {
    // Tables are compared by address. An unknown type gives a null table, which no component's
    // table can equal, so the search ends without a target and table is not used below.
    if (!c->is_destroying() && &c->operation_table() == table) {
      target = c;
      break;
    }
  }
  if (!target) return script_fail(fmt::format("a live {} component", type), "none");
  const Operation* operation = table->find(op);
  if (!operation) return script_fail(fmt::format("operation {}.{}", type, op), "no such operation");
  // The last argument says whether a word was given at all, which an empty string alone could not
  // show.
  auto arg = parse_operation_arg(*ctx.world, operation->kind, ctx.arg(2), ctx.arg_count() >= 2);
  if (!arg) {
    return script_fail(fmt::format("an argument of kind {}", arg_kind_name(operation->kind)),
                       fmt::format("\"{}\"", ctx.arg(2)));
  }
  Operations::call(*target, op, *arg);
  return {};
}

// Fails even when the word count is right, so a script cannot carry on as if an image had been
// written.
ScriptResult cmd_screenshot(ScriptContext& ctx) {
  if (auto bad = check_word_count(ctx, ScriptCommands::usage("screenshot"), 1, 1)) return bad;
  return script_fail("a renderer to take the screenshot", "a headless run, which draws nothing");
}

}  // namespace

void add_ui_script_commands();
void add_inspect_script_commands();

void add_builtin_script_commands() {
  // Later calls return at once, so several start-up paths may call this without adding the
  // commands twice.
  static bool done = false;
  if (done) return;
  done = true;
  ScriptCommands::add("wait", "wait SECONDS", cmd_wait);
  ScriptCommands::add("frame-time", "frame-time SECONDS", cmd_frame_time);
  ScriptCommands::add("until", "until scene N | active PATH [within SECONDS]", cmd_until);
  ScriptCommands::add("pref", "pref KEY int|float|string VALUE", cmd_pref);
  ScriptCommands::add("key", "key NAME down|up", cmd_key);
  ScriptCommands::add("axis", "axis NAME VALUE", cmd_axis);
  ScriptCommands::add("call", "call Type.operation [ARG]", cmd_call);
  ScriptCommands::add("print", "print TARGET | print pref KEY", cmd_print);
  ScriptCommands::add("expect", "expect scene|pref|active|text|interactable ...", cmd_expect);
  ScriptCommands::add("screenshot", "screenshot FILE.png", cmd_screenshot);
  // Expectations and prints are registered apart from commands, so "pref" can name one of each
  // without a clash.
  ScriptCommands::add_expect("scene", "expect scene N", expect_scene);
  ScriptCommands::add_expect("pref", "expect pref KEY int|float|string VALUE", expect_pref);
  ScriptCommands::add_expect("active", "expect active PATH true|false", expect_active);
  ScriptCommands::add_print("pref", "print pref KEY", print_pref);
  add_ui_script_commands();
  add_inspect_script_commands();
}

}  // namespace eng
