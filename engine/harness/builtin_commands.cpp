// The harness's built-in commands. Each reads its words, acts the way a player
// or a developer console would, and reports {expected, found} on failure.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/harness/runner.h"
#include "engine/harness/targets.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"

namespace eng {
namespace {

ScriptResult usage_error(const ScriptContext& ctx, const std::string& found) {
  return script_fail(ScriptCommands::usage(ctx.words[0]), found);
}

ScriptResult cmd_wait(ScriptContext& ctx) {
  auto s = parse_number(ctx.arg(1));
  if (!s || *s < 0) return usage_error(ctx, fmt::format("\"{}\"", ctx.arg(1)));
  ctx.run_frames(*s, {});
  return {};
}

ScriptResult cmd_until(ScriptContext& ctx) {
  if (ctx.arg(1) != "scene") return usage_error(ctx, fmt::format("\"{}\"", ctx.arg(1)));
  auto index = parse_number(ctx.arg(2));
  double within = 60;
  if (ctx.arg_count() >= 4) {
    auto w = ctx.arg(3) == "within" ? parse_number(ctx.arg(4)) : std::nullopt;
    if (!w) return usage_error(ctx, fmt::format("\"{} {}\"", ctx.arg(3), ctx.arg(4)));
    within = *w;
  }
  if (!index) return usage_error(ctx, fmt::format("\"{}\"", ctx.arg(2)));
  World& w = *ctx.world;
  int want = static_cast<int>(*index);
  if (ctx.run_frames(within, [&] { return w.active_scene_build_index() == want; })) return {};
  return script_fail(fmt::format("scene {} within {} s", want, within),
                     fmt::format("scene {}", w.active_scene_build_index()));
}

ScriptResult write_pref(std::string_view key, std::string_view type, const std::string& value) {
  if (type == "string") {
    prefs().set_string(key, value);
    return {};
  }
  auto n = parse_number(value);
  if (!n) return script_fail(fmt::format("a number for {}", key), fmt::format("\"{}\"", value));
  if (type == "int") {
    prefs().set_int(key, static_cast<std::int32_t>(*n));
  } else if (type == "float") {
    prefs().set_float(key, static_cast<float>(*n));
  } else {
    return script_fail("int, float or string", fmt::format("\"{}\"", type));
  }
  return {};
}

ScriptResult cmd_pref(ScriptContext& ctx) {
  if (ctx.arg_count() != 3) return usage_error(ctx, fmt::format("{} words", ctx.arg_count()));
  return write_pref(ctx.arg(1), ctx.arg(2), ctx.arg(3));
}

ScriptResult cmd_key(ScriptContext& ctx) {
  const std::string& state = ctx.arg(2);
  if (ctx.arg(1).empty() || (state != "down" && state != "up")) return usage_error(ctx, fmt::format("\"{}\"", state));
  Input::instance().set_key(ctx.arg(1), state == "down");
  return {};
}

ScriptResult cmd_axis(ScriptContext& ctx) {
  auto v = parse_number(ctx.arg(2));
  if (ctx.arg(1).empty() || !v) return usage_error(ctx, fmt::format("\"{}\"", ctx.arg(2)));
  Input::instance().set_axis(ctx.arg(1), static_cast<float>(*v));
  return {};
}

std::string type_and_value(const PrefEntry& e) {
  std::string line = PrefStore::dump_line(e);
  return line.substr(line.find(' ') + 1);
}

ScriptResult expect_pref(ScriptContext& ctx) {
  if (ctx.arg_count() != 4) return usage_error(ctx, fmt::format("{} words", ctx.arg_count()));
  const std::string& key = ctx.arg(2);
  const std::string& type = ctx.arg(3);
  const std::string& value = ctx.arg(4);
  std::string want = fmt::format("pref {} {} {}", key, type, value);
  if (!prefs().has_key(key)) {
    // An absent key reads as its type's default, as the game sees it.
    bool is_default =
        (type == "string" && value.empty()) || ((type == "int" || type == "float") && parse_number(value) == 0.0);
    if (is_default) return {};
    return script_fail(want, fmt::format("pref {} absent", key));
  }
  std::string found;
  bool same = false;
  if (type == "int") {
    auto n = parse_number(value);
    same = n && prefs().get_int(key) == static_cast<std::int32_t>(*n);
    found = fmt::format("{}", prefs().get_int(key));
  } else if (type == "float") {
    auto n = parse_number(value);
    same = n && std::abs(prefs().get_float(key) - static_cast<float>(*n)) <= 1e-5f * std::max(1.0, std::abs(*n));
    found = fmt::format("{}", prefs().get_float(key));
  } else if (type == "string") {
    same = prefs().get_string(key) == value;
    found = fmt::format("\"{}\"", prefs().get_string(key));
  } else {
    return usage_error(ctx, fmt::format("type \"{}\"", type));
  }
  if (same) return {};
  for (const PrefEntry& e : prefs().entries()) {
    if (e.key == key) found = type_and_value(e);
  }
  return script_fail(want, fmt::format("pref {} {}", key, found));
}

ScriptResult expect_scene(ScriptContext& ctx) {
  auto n = parse_number(ctx.arg(2));
  if (!n) return usage_error(ctx, fmt::format("\"{}\"", ctx.arg(2)));
  int now = ctx.world->active_scene_build_index();
  if (now == static_cast<int>(*n)) return {};
  return script_fail(fmt::format("scene {}", static_cast<int>(*n)), fmt::format("scene {}", now));
}

std::optional<bool> parse_bool(const std::string& s) {
  if (s == "true") return true;
  if (s == "false") return false;
  return std::nullopt;
}

ScriptResult expect_active(ScriptContext& ctx) {
  auto want = parse_bool(ctx.arg(3));
  if (!want) return usage_error(ctx, fmt::format("\"{}\"", ctx.arg(3)));
  auto target = resolve_target(*ctx.world, ctx.arg(2));
  if (!target.object) {
    if (!*want && ctx.arg(2).rfind("tag:", 0) == 0) return {};  // no active object with that tag
    return script_fail(fmt::format("an object at {}", ctx.arg(2)), target.why);
  }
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
  if (const ScriptHandler* h = ScriptCommands::find_print(what)) return (*h)(ctx);
  return print_target(ctx, what);
}

ScriptResult print_pref(ScriptContext& ctx) {
  const std::string& key = ctx.arg(2);
  for (const PrefEntry& e : prefs().entries()) {
    if (e.key == key) {
      ctx.print(PrefStore::dump_line(e));
      return {};
    }
  }
  ctx.print(fmt::format("{} absent", key));
  return {};
}

ScriptResult cmd_expect(ScriptContext& ctx) {
  const ScriptHandler* h = ScriptCommands::find_expect(ctx.arg(1));
  if (!h)
    return script_fail("expect scene|pref|active|text|interactable|...", fmt::format("expect \"{}\"", ctx.arg(1)));
  return (*h)(ctx);
}

ScriptResult cmd_call(ScriptContext& ctx) {
  const std::string& spec = ctx.arg(1);
  std::size_t dot = spec.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == spec.size())
    return usage_error(ctx, fmt::format("\"{}\"", spec));
  std::string type = spec.substr(0, dot);
  std::string op = spec.substr(dot + 1);
  Component* target = nullptr;
  for (Component* c : ctx.world->components()) {
    if (!c->is_destroying() && c->type_name() == type) {
      target = c;
      break;
    }
  }
  if (!target) return script_fail(fmt::format("a live {} component", type), "none");
  const OperationTable* table = Operations::find_table(type);
  const Operation* operation = table ? table->find(op) : nullptr;
  if (!operation) return script_fail(fmt::format("operation {}.{}", type, op), "no such operation");
  auto arg = parse_operation_arg(*ctx.world, operation->kind, ctx.arg(2), ctx.arg_count() >= 2);
  if (!arg) {
    return script_fail(fmt::format("an argument of kind {}", arg_kind_name(operation->kind)),
                       fmt::format("\"{}\"", ctx.arg(2)));
  }
  Operations::call(*target, op, *arg);
  return {};
}

ScriptResult cmd_screenshot(ScriptContext&) {
  return script_fail("a renderer to take the screenshot", "a headless run, which draws nothing");
}

}  // namespace

void add_ui_script_commands();

void add_builtin_script_commands() {
  static bool done = false;
  if (done) return;
  done = true;
  ScriptCommands::add("wait", "wait SECONDS", cmd_wait);
  ScriptCommands::add("until", "until scene N [within SECONDS]", cmd_until);
  ScriptCommands::add("pref", "pref KEY int|float|string VALUE", cmd_pref);
  ScriptCommands::add("key", "key NAME down|up", cmd_key);
  ScriptCommands::add("axis", "axis NAME VALUE", cmd_axis);
  ScriptCommands::add("call", "call Type.operation [ARG]", cmd_call);
  ScriptCommands::add("print", "print TARGET | print pref KEY", cmd_print);
  ScriptCommands::add("expect", "expect scene|pref|active|text|interactable ...", cmd_expect);
  ScriptCommands::add("screenshot", "screenshot FILE.png", cmd_screenshot);
  ScriptCommands::add_expect("scene", "expect scene N", expect_scene);
  ScriptCommands::add_expect("pref", "expect pref KEY int|float|string VALUE", expect_pref);
  ScriptCommands::add_expect("active", "expect active PATH true|false", expect_active);
  ScriptCommands::add_print("pref", "print pref KEY", print_pref);
  add_ui_script_commands();
}

}  // namespace eng
