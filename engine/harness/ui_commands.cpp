// Harness commands that act on the UI as a player's pointer would: through the
// same routing, so inactive, non-interactable and covered elements do not react.
#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/harness/runner.h"
#include "engine/harness/targets.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_events.h"

namespace eng {
namespace {

// One router for the harness, made on first use for the current World.
UiEvents& router(World& world) {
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

// press, down and up differ only in what the pointer does over the element.
using PointerAction = void (*)(UiEvents&, const GameObject&);

ScriptHandler pointer_command(PointerAction action) {
  return [action](ScriptContext& ctx) {
    return with_target(ctx, [&](GameObject& o) -> ScriptResult {
      action(router(*ctx.world), o);
      return {};
    });
  };
}

ScriptResult cmd_type(ScriptContext& ctx) {
  return with_target(ctx, [&](GameObject& o) -> ScriptResult {
    InputField* field = o.get<InputField>();
    if (!field) return script_fail(fmt::format("an input field at {}", ctx.arg(1)), "an object without one");
    router(*ctx.world).click_object(o);   // a player taps the field first
    if (!field->is_editing()) return {};  // it could not be reached; as for a player, nothing happens
    field->set_text("");
    field->type_text(ctx.arg(2));
    field->submit();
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

}  // namespace

void add_ui_script_commands() {
  ScriptCommands::add("press", "press PATH",
                      pointer_command([](UiEvents& e, const GameObject& o) { e.click_object(o); }));
  ScriptCommands::add("down", "down PATH", pointer_command([](UiEvents& e, const GameObject& o) { e.down_object(o); }));
  ScriptCommands::add("up", "up PATH", pointer_command([](UiEvents& e, const GameObject& o) { e.up_object(o); }));
  ScriptCommands::add("type", "type PATH \"text\"", cmd_type);
  ScriptCommands::add("slide", "slide PATH VALUE", cmd_slide);
  ScriptCommands::add_expect("text", "expect text PATH \"text\"", expect_text);
  ScriptCommands::add_expect("interactable", "expect interactable PATH true|false", expect_interactable);
}

}  // namespace eng
