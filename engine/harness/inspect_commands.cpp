// Harness commands that read the screen as a tester looks at it: what can be
// pressed where, and what looks broken. The game crawler builds on them (it
// presses every control `print controls` lists and records `print problems`).
#include <fmt/format.h>

#include <algorithm>
#include <memory>

#include "engine/core/world.h"
#include "engine/harness/runner.h"
#include "engine/harness/targets.h"
#include "engine/input/input.h"
#include "engine/render/font.h"
#include "engine/render/text_layout.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_events.h"

namespace eng {
namespace {

// A full-screen, see-through element that takes the pointer: the dimmed
// backdrop a modal card stands on. Nearly opaque full-screen pictures are
// screens of their own (a background, an advert's or the games service's
// screen) that hide what lies under them, and faint ones only tint.
constexpr float kDimmerMinAlpha = 0.2f;
constexpr float kDimmerMaxAlpha = 0.9f;
constexpr float kDimmerMinCover = 0.98f;
// A text box is one line high when it could not hold two lines of its font.
constexpr float kOneLineHeights = 2.0f;
// Pixels of slack before a text counts as running out of its box (anti-aliased
// edges and rounding of the layout).
constexpr float kOverflowSlack = 2.0f;

const UiEvents& hit_tester(World& world) { return harness_ui_events(world); }

std::string in_quotes(std::string_view s) {
  std::string out = "\"";
  for (char c : s) out += (c == '"' || c == '\n' || c == '\r') ? '\'' : c;
  return out + "\"";
}

template <class Visit>
void walk_active(GameObject& o, const Visit& visit) {
  if (!o.active_in_hierarchy()) return;
  visit(o);
  for (GameObject* child : o.children()) walk_active(*child, visit);
}

template <class Visit>
void walk_canvases(World& world, const Visit& visit) {
  for (Canvas* canvas : hit_tester(world).canvases_in_draw_order()) walk_active(canvas->game_object(), visit);
}

// The first text on or under a control: what a player reads on it.
std::string label_of(const GameObject& o) {
  if (const Text* t = o.get<Text>(); t && !t->text.empty()) return t->text;
  for (GameObject* child : o.children()) {
    if (!child->active_in_hierarchy()) continue;
    if (std::string l = label_of(*child); !l.empty()) return l;
  }
  return {};
}

const char* kind_of(const Selectable& s) {
  if (dynamic_cast<const InputField*>(&s)) return "field";
  if (dynamic_cast<const Slider*>(&s) || dynamic_cast<const Scrollbar*>(&s)) return "slider";
  return "button";
}

// A control a player can use now: interactable, and the pointer at its centre
// reaches it (nothing covers it).
bool usable(World& world, Selectable& s) {
  if (!s.is_interactable()) return false;
  Rect r = screen_rect_of(s.game_object());
  if (r.width <= 0 || r.height <= 0) return false;
  return hit_tester(world).handler_at(r.center()) == &s;
}

ScriptResult print_controls(ScriptContext& ctx) {
  if (auto bad = check_word_count(ctx, "print controls", 1, 1)) return bad;
  World& world = *ctx.world;
  Vec2 screen = Input::instance().screen_size();
  ctx.print(fmt::format("screen scene={} size={}x{}", world.active_scene_build_index(), screen.x, screen.y));
  walk_canvases(world, [&](GameObject& o) {
    for (Selectable* s : o.get_all<Selectable>()) {
      if (!usable(world, *s)) continue;
      Rect r = screen_rect_of(o);
      ctx.print(fmt::format("control {} {:.0f} {:.0f} {:.0f} {:.0f} {} {}", kind_of(*s), r.x, r.y, r.width, r.height,
                            in_quotes(o.path()), in_quotes(label_of(o))));
    }
  });
  return {};
}

Font* ui_font() {
  static std::unique_ptr<Font> font;
  static bool tried = false;
  if (!tried) {
    tried = true;
    auto f = std::make_unique<Font>();
    std::string error;
    if (f->load_file(ui_font_file(), &error)) font = std::move(f);
  }
  return font.get();
}

using Problems = std::vector<std::string>;

void text_problems(Problems& out, Font& font, GameObject& o) {
  for (Text* t : o.get_all<Text>()) {
    if (!t->is_active_and_enabled() || t->text.empty() || t->text.find('\n') != std::string::npos) continue;
    if (t->draw_color().a <= 0.01f) continue;
    const Rect box = screen_rect_of(o);
    const int px = drawn_pixel_size(font, *t, box);
    if (px <= 0) continue;
    if (box.height >= kOneLineHeights * font.metrics(px).line_height) continue;
    float width = line_width(font, decode_utf8(t->text), px);
    if (width <= box.width + kOverflowSlack) continue;
    out.push_back(fmt::format("problem text-overflow {} {} needs {:.0f} px, its box {:.0f} px", in_quotes(o.path()),
                              in_quotes(t->text), width, box.width));
  }
}

bool is_dimmer(const GameObject& o, Vec2 screen) {
  for (const Graphic* g : o.get_all<Graphic>()) {
    if (!g->is_active_and_enabled() || !g->raycast_target) continue;
    float a = g->draw_color().a;
    if (a < kDimmerMinAlpha || a > kDimmerMaxAlpha) continue;
    Rect r = g->screen_rect();
    float cover_x = (std::min(r.x + r.width, screen.x) - std::max(r.x, 0.0f)) / screen.x;
    float cover_y = (std::min(r.y + r.height, screen.y) - std::max(r.y, 0.0f)) / screen.y;
    if (cover_x >= kDimmerMinCover && cover_y >= kDimmerMinCover) return true;
  }
  return false;
}

// A card on a dimmer holds its buttons close together; a whole screen laid
// over the last one (a level list, a mode panel) spreads them over the screen.
constexpr float kCardMostOfScreen = 0.7f;

// Whether the dimmed element carries a card: its interactable controls
// (covered or not: a card under another card still holds its buttons) lie
// within a card-sized part of the screen.
bool carries_card(GameObject& o, Vec2 screen) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  walk_active(o, [&](GameObject& c) {
    for (Selectable* s : c.get_all<Selectable>()) {
      if (!s->is_interactable()) continue;
      Rect r = screen_rect_of(c);
      x0 = std::min(x0, r.x), y0 = std::min(y0, r.y);
      x1 = std::max(x1, r.x + r.width), y1 = std::max(y1, r.y + r.height);
    }
  });
  if (x1 < x0) return false;
  return x1 - x0 < kCardMostOfScreen * screen.x && y1 - y0 < kCardMostOfScreen * screen.y;
}

void control_problems(Problems& out, World& world, GameObject& o, Vec2 screen) {
  for (Selectable* s : o.get_all<Selectable>()) {
    if (!usable(world, *s)) continue;
    Rect r = screen_rect_of(o);
    if (r.x >= -1 && r.y >= -1 && r.x + r.width <= screen.x + 1 && r.y + r.height <= screen.y + 1) continue;
    out.push_back(fmt::format("problem control-off-screen {} at {:.0f} {:.0f} {:.0f} {:.0f}", in_quotes(o.path()), r.x,
                              r.y, r.width, r.height));
  }
}

// Every problem the screen shows now, one line each.
Problems screen_problems(World& world) {
  Problems out;
  const Vec2 screen = Input::instance().screen_size();
  Font* font = ui_font();
  if (!font) out.push_back(fmt::format("problem no-font {}", in_quotes(ui_font_file().string())));
  std::vector<std::string> modal;
  walk_canvases(world, [&](GameObject& o) {
    if (font) text_problems(out, *font, o);
    control_problems(out, world, o, screen);
    // A dimmer with a card of buttons on it is a modal card.
    if (is_dimmer(o, screen) && carries_card(o, screen)) modal.push_back(o.path());
  });
  if (modal.size() > 1) {
    std::string list;
    for (const std::string& m : modal) list += " " + in_quotes(m);
    out.push_back("problem modal-stack" + list);
  }
  return out;
}

ScriptResult print_problems(ScriptContext& ctx) {
  if (auto bad = check_word_count(ctx, "print problems", 1, 1)) return bad;
  for (const std::string& line : screen_problems(*ctx.world)) ctx.print(line);
  return {};
}

ScriptResult expect_no_problems(ScriptContext& ctx) {
  if (auto bad = check_word_count(ctx, "expect problems none", 2, 2)) return bad;
  if (ctx.arg(2) != "none") return script_fail("expect problems none", ctx.arg(2));
  const Problems found = screen_problems(*ctx.world);
  if (found.empty()) return {};
  const std::string more = found.size() > 1 ? fmt::format(" (and {} more)", found.size() - 1) : "";
  return script_fail("no problem on the screen", found.front() + more);
}

}  // namespace

void add_inspect_script_commands() {
  ScriptCommands::add_print("controls", "print controls", print_controls);
  ScriptCommands::add_print("problems", "print problems", print_problems);
  ScriptCommands::add_expect("problems", "expect problems none", expect_no_problems);
}

}  // namespace eng
