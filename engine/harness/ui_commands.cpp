// Harness commands that act on the UI as a player's mouse and keyboard would:
// a click is the left button going down and up over the centre of the
// control's place on screen, typing is a click into the field and the keys a
// player types with, all sent as device events (device_events.h) and run for
// a frame, so they take the window's input code and the UI's routing, and
// inactive, non-interactable and covered elements do not react.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/harness/device_events.h"
#include "engine/harness/runner.h"
#include "engine/harness/targets.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_events.h"
#include "engine/window/device_input.h"

namespace eng {
namespace {

UiEvents& router(World& world) { return harness_ui_events(world); }

// The words each UI command takes after its name.
std::size_t words_of(std::string_view command) { return command == "type" || command == "slide" ? 2 : 1; }

ScriptResult with_target(ScriptContext& ctx, const std::function<ScriptResult(GameObject&)>& act) {
  const std::size_t words = words_of(ctx.words[0]);
  if (auto bad = check_word_count(ctx, ScriptCommands::usage(ctx.words[0]), words, words)) return bad;
  const std::string& path = ctx.arg(1);
  if (path.empty()) return script_fail(ScriptCommands::usage(ctx.words[0]), "no PATH");
  ResolvedTarget t = resolve_target(*ctx.world, path);
  if (!t.object) return script_fail(fmt::format("an object at {}", path), t.why);
  return act(*t.object);
}

// press, down and up differ only in what the mouse button does over the element.
// A frame runs first, as a player sees the screen before clicking: what the
// last command changed is laid out (a panel that grew, a button that moved)
// before the click is aimed at where the control is drawn.
ScriptHandler pointer_command(bool down, bool up) {
  return [down, up](ScriptContext& ctx) {
    ctx.run_frame();
    return with_target(ctx, [&](GameObject& o) -> ScriptResult {
      if (auto bad = post_mouse(screen_rect_of(o).center(), down, up)) return bad;
      ctx.run_frame();
      return {};
    });
  };
}

std::size_t code_points(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A player clicks into the field, clears what is there (End, then Backspace
// once per character), types the text and presses Enter.
ScriptResult cmd_type(ScriptContext& ctx) {
  ctx.run_frame();
  return with_target(ctx, [&](GameObject& o) -> ScriptResult {
    InputField* field = o.get<InputField>();
    if (!field) return script_fail(fmt::format("an input field at {}", ctx.arg(1)), "an object without one");
    if (auto bad = post_mouse(screen_rect_of(o).center(), true, true)) return bad;
    ctx.run_frame();
    if (!field->is_editing()) return {};  // it could not be reached; as for a player, nothing happens
    ctx.run_frame();                      // the window turns its text input on
    ScriptResult bad = post_key("End", true, true);
    for (std::size_t i = code_points(field->text()); i > 0 && !bad; --i) bad = post_key("Backspace", true, true);
    if (!bad) bad = post_typed_text(ctx.arg(2));
    if (!bad) bad = post_key("Return", true, true);
    if (bad) return bad;
    ctx.run_frame();
    return {};
  });
}

ScriptResult cmd_slide(ScriptContext& ctx) {
  if (auto bad = check_word_count(ctx, ScriptCommands::usage("slide"), 2, 2)) return bad;
  auto v = parse_number(ctx.arg(2));
  if (!v) return script_fail(ScriptCommands::usage("slide"), fmt::format("\"{}\"", ctx.arg(2)));
  return with_target(ctx, [&](GameObject& o) -> ScriptResult {
    // A slider, or a scroll bar such as the gear lever.
    Slider* slider = o.get<Slider>();
    Scrollbar* bar = slider ? nullptr : o.get<Scrollbar>();
    Selectable* control = slider ? static_cast<Selectable*>(slider) : bar;
    if (!control) return script_fail(fmt::format("a slider at {}", ctx.arg(1)), "an object without one");
    // As a finger would: only a control the pointer can reach at its centre moves.
    bool reachable = o.active_in_hierarchy() && router(*ctx.world).handler_at(screen_rect_of(o).center()) == control;
    if (!reachable || !control->is_interactable()) return {};
    if (slider) slider->set_value(static_cast<float>(*v));
    if (bar) bar->set_value(static_cast<float>(*v));
    return {};
  });
}

ScriptResult expect_text(ScriptContext& ctx) {
  if (auto bad = check_word_count(ctx, "expect text PATH \"text\"", 3, 3)) return bad;
  const std::string& path = ctx.arg(2);
  ResolvedTarget t = resolve_target(*ctx.world, path);
  if (!t.object) return script_fail(fmt::format("an object at {}", path), t.why);
  std::string found;
  if (Text* text = t.object->get<Text>()) {
    found = text->text;
  } else if (InputField* field = t.object->get<InputField>()) {
    found = field->text();
  } else {
    return script_fail(fmt::format("a text at {}", path), "an object without one");
  }
  if (found == ctx.arg(3)) return {};
  return script_fail(fmt::format("text \"{}\"", ctx.arg(3)), fmt::format("text \"{}\"", found));
}

ScriptResult expect_interactable(ScriptContext& ctx) {
  if (auto bad = check_word_count(ctx, "expect interactable PATH true|false", 3, 3)) return bad;
  const std::string& path = ctx.arg(2);
  const std::string& want = ctx.arg(3);
  if (want != "true" && want != "false") return script_fail(ScriptCommands::usage("interactable"), want);
  ResolvedTarget t = resolve_target(*ctx.world, path);
  if (!t.object) return script_fail(fmt::format("an object at {}", path), t.why);
  Selectable* s = t.object->get<Selectable>();
  if (!s) return script_fail(fmt::format("a control at {}", path), "an object without one");
  bool now = s->is_interactable();
  if (now == (want == "true")) return {};
  return script_fail(fmt::format("{} interactable {}", path, want), fmt::format("interactable {}", now));
}

// Where a player would click the element: its centre in the window's
// coordinates (origin top-left), for tools that drive a real window from
// outside, such as xdotool.
ScriptResult print_place(ScriptContext& ctx) {
  if (auto bad = check_word_count(ctx, "print place PATH", 2, 2)) return bad;
  ResolvedTarget t = resolve_target(*ctx.world, ctx.arg(2));
  if (!t.object) return script_fail(fmt::format("an object at {}", ctx.arg(2)), t.why);
  DeviceInput* devices = DeviceInput::attached();
  if (!devices) return script_fail("the game's input devices to map the place", "no device input attached");
  const Vec2 at = devices->to_window(screen_rect_of(*t.object).center());
  ctx.print(fmt::format("place {} {} {}", ctx.arg(2), std::lround(at.x), std::lround(at.y)));
  return {};
}

}  // namespace

UiEvents& harness_ui_events(World& world) {
  if (UiEvents* attached = UiEvents::attached(); attached && World::current() == &world) return *attached;
  static std::uint64_t owner = 0;
  static std::unique_ptr<UiEvents> events;
  if (owner != world.serial() || !events) {
    // The old router never attached a hook, so dropping it touches no World.
    events = std::make_unique<UiEvents>(world);
    owner = world.serial();
  }
  return *events;
}

void add_ui_script_commands() {
  ScriptCommands::add("press", "press PATH", pointer_command(true, true));
  ScriptCommands::add("down", "down PATH", pointer_command(true, false));
  ScriptCommands::add("up", "up PATH", pointer_command(false, true));
  ScriptCommands::add("type", "type PATH \"text\"", cmd_type);
  ScriptCommands::add("slide", "slide PATH VALUE", cmd_slide);
  ScriptCommands::add_expect("text", "expect text PATH \"text\"", expect_text);
  ScriptCommands::add_print("place", "print place PATH", print_place);
  ScriptCommands::add_expect("interactable", "expect interactable PATH true|false", expect_interactable);
}

}  // namespace eng
