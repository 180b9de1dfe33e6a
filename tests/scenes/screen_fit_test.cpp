// Every screen a player meets, on every shape of screen from 4:3 to 21:9: each
// control the player can see lies wholly on screen and no two controls overlap,
// no text is cut by the screen's edge, and the parts a narrow screen once pushed
// together keep apart. The screens are reached the way a player reaches them, by
// clicks at the controls' places at that screen size.
#include <fmt/format.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/harness/runner.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_events.h"
#include "engine/window/device_input.h"
#include "game/career/parking_autodrive.h"
#include "game/session/build_index.h"
#include "tests/scenes/scene_world.h"

namespace {

struct ScreenShape {
  const char* name;
  float width, height;
};

// The four shapes players have: a 1080p monitor, most laptops, old monitors and tablets, ultrawide.
constexpr ScreenShape kShapes[] = {
    {"16_9", 1920, 1080}, {"16_10", 1280, 800}, {"4_3", 1024, 768}, {"21_9", 2560, 1080}};

constexpr const char* kReturningDriver = R"(pref racedemo int 2
pref tutorial int 1
pref car1 int 1
pref carmodels int 1
pref enter_in_game int 1
pref avatar_name string "Maximilian Lange"
pref xp int 2000
pref xplevel int 5
pref cash int 50000
)";

struct PlayerScreen {
  const char* name;
  bool returning;          // a driver past the first run, or a new installation
  game::BuildIndex scene;  // where the run starts
  const char* script;      // the clicks that open the screen from there
};

const PlayerScreen kScreens[] = {
    {"main_menu", true, game::BuildIndex::main_menu, "wait 2\n"},
    {"first_run", false, game::BuildIndex::main_menu, "wait 2.5\nexpect active Canvas/character_tutorial_panel true\n"},
    {"settings", true, game::BuildIndex::main_menu, "wait 2\npress Canvas/menu_panel/settings_btn\nwait 0.5\n"},
    {"mode_panel", true, game::BuildIndex::main_menu, "wait 2\npress Canvas/menu_panel/drive_btn\nwait 0.5\n"},
    {"level_list", true, game::BuildIndex::main_menu,
     "wait 2\npress Canvas/menu_panel/drive_btn\nwait 0.5\npress Canvas/mode_panel/career_btn\nwait 0.5\n"},
    {"garage", true, game::BuildIndex::main_menu, "wait 2\npress Canvas/menu_panel/garage_btn\nwait 1.5\n"},
    {"garage_paint", true, game::BuildIndex::main_menu,
     "wait 2\npress Canvas/menu_panel/garage_btn\nwait 1.5\npress Canvas/garage_panel/paint_btn\nwait 0.5\n"},
    {"lobby", true, game::BuildIndex::online_lobby, "wait 3\n"},
    {"race_result", true, game::BuildIndex::ai_result, "wait 4\n"},
    {"online_result", true, game::BuildIndex::online_result, "wait 4\n"},
    {"parking_hud", true, game::BuildIndex::main_menu, "wait 1\nparking open 11 1\nuntil scene 11 within 10\nwait 8\n"},
    {"race_hud", true, game::BuildIndex::ai_race, "wait 6\n"},
};

// Parts of a screen that are not controls but must keep apart, each of which
// a narrow screen once pushed into the other.
struct KeptApart {
  const char* screen;
  const char* a;
  const char* b;
};

const KeptApart kKeptApart[] = {
    {"main_menu", "Canvas/top_bar/bar/avatar_name", "Canvas/top_bar/bar/fuel"},
    {"garage", "Canvas/top_bar/bar/avatar_name", "Canvas/top_bar/bar/fuel"},
    {"parking_hud", "Canvas/gameplay/hits", "Canvas/gameplay/camera_view_btn"},
    {"parking_hud", "Canvas/gameplay/hits", "Canvas/gameplay/pause_btn"},
    {"parking_hud", "Canvas/gameplay/route", "Canvas/gameplay/clock"},
    {"lobby", "Canvas/main/top_bar/cash_icon", "Canvas/main/top_bar/title"},
};

struct Case {
  PlayerScreen screen;
  ScreenShape shape;
};

std::vector<Case> all_cases() {
  std::vector<Case> cases;
  for (const PlayerScreen& s : kScreens) {
    for (const ScreenShape& shape : kShapes) cases.push_back({s, shape});
  }
  return cases;
}

// A control the player sees: on an active object, on a canvas that is drawn,
// neither faded out nor let through to what lies under it.
bool seen(const eng::Selectable& control) {
  if (!control.is_active_and_enabled()) return false;
  const eng::GameObject& o = control.game_object();
  const eng::Canvas* canvas = eng::root_canvas_of(o);
  return canvas && canvas->is_drawn() && eng::group_alpha(o) > 0.01f && eng::groups_block_raycasts(o);
}

struct Control {
  std::string path;
  eng::Rect rect;
  const eng::GameObject* object;
};

bool is_under(const eng::GameObject& o, const eng::GameObject& ancestor) {
  for (const eng::GameObject* p = o.parent(); p; p = p->parent()) {
    if (p == &ancestor) return true;
  }
  return false;
}

bool within(const eng::GameObject& o, const eng::GameObject& root) { return &o == &root || is_under(o, root); }

// Whether a panel drawn over the control hides it: with every other control
// let through, the pointer at its centre lands on something else. (One control
// over another is not hidden: that is an overlap, reported as one.)
bool hidden_by_a_panel(eng::World& world, const eng::GameObject& control,
                       const std::vector<const eng::GameObject*>& controls) {
  std::vector<eng::Graphic*> let_through;
  for (eng::Component* c : world.components()) {
    auto* g = dynamic_cast<eng::Graphic*>(c);
    if (!g || !g->raycast_target || within(g->game_object(), control)) continue;
    for (const eng::GameObject* other : controls) {
      if (within(g->game_object(), *other)) {
        let_through.push_back(g);
        break;
      }
    }
  }
  for (eng::Graphic* g : let_through) g->raycast_target = false;
  const eng::Graphic* hit = eng::UiEvents(world).raycast(eng::screen_rect_of(control).center());
  for (eng::Graphic* g : let_through) g->raycast_target = true;
  return hit && !within(hit->game_object(), control);
}

std::vector<Control> seen_controls(eng::World& world) {
  std::vector<const eng::GameObject*> candidates;
  for (eng::Component* c : world.components()) {
    auto* control = dynamic_cast<eng::Selectable*>(c);
    if (control && !c->is_destroying() && seen(*control)) candidates.push_back(&control->game_object());
  }
  std::vector<Control> found;
  for (const eng::GameObject* o : candidates) {
    if (!hidden_by_a_panel(world, *o, candidates)) found.push_back({o->path(), eng::screen_rect_of(*o), o});
  }
  return found;
}

// Half a pixel of slack: edges that meet do not overlap, and rounding does not push a control off.
constexpr float kSlack = 0.5f;

// The texts shown: every label, title and counter on a drawn canvas.
std::vector<Control> shown_texts(eng::World& world) {
  std::vector<Control> found;
  for (eng::Component* c : world.components()) {
    auto* t = dynamic_cast<eng::Text*>(c);
    if (!t || c->is_destroying() || !t->is_active_and_enabled() || t->text.empty()) continue;
    const eng::GameObject& o = t->game_object();
    const eng::Canvas* canvas = eng::root_canvas_of(o);
    if (!canvas || !canvas->is_drawn() || eng::group_alpha(o) <= 0.01f || t->color.a <= 0.01f) continue;
    found.push_back({o.path(), eng::screen_rect_of(o), &o});
  }
  return found;
}

bool overlap(const eng::Rect& a, const eng::Rect& b) {
  return std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x) > kSlack &&
         std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y) > kSlack;
}

bool on_screen(const eng::Rect& r, float width, float height) {
  return r.x >= -kSlack && r.y >= -kSlack && r.x + r.width <= width + kSlack && r.y + r.height <= height + kSlack;
}

std::string describe(const eng::Rect& r) {
  return fmt::format("({:.0f}, {:.0f}) {:.0f}x{:.0f}", r.x, r.y, r.width, r.height);
}

class ScreenFit : public test::SceneWorld, public ::testing::WithParamInterface<Case> {
 protected:
  ScreenFit() {
    eng::add_builtin_script_commands();
    game::add_parking_script_commands();
    eng::Input::instance().set_screen_size(GetParam().shape.width, GetParam().shape.height);
    devices.attach();
  }
  ~ScreenFit() override { eng::Input::instance().reset(); }
  eng::DeviceInput devices;  // no window: the harness's clicks come in here, as a player's would
};

TEST_P(ScreenFit, EveryControlIsWhollyOnScreenAndNoneOverlaps) {
  const auto& [screen, shape] = GetParam();
  std::string script = screen.returning ? kReturningDriver : "";
  script += screen.script;
  world.load_scene_now(game::index_of(screen.scene));
  eng::ScriptRunner runner(world, [this] {
    eng::Input::instance().begin_frame();
    devices.pump();
    world.tick(1.0 / 60);
  });
  std::ostringstream out;
  const eng::ScriptOutcome outcome = runner.run_text(script, out);
  ASSERT_TRUE(outcome.ok) << outcome.message;

  const std::vector<Control> controls = seen_controls(world);
  EXPECT_FALSE(controls.empty()) << "no control on the " << screen.name << " screen";
  for (const Control& c : controls) {
    EXPECT_TRUE(on_screen(c.rect, shape.width, shape.height))
        << c.path << " at " << describe(c.rect) << " is not wholly on a " << shape.width << "x" << shape.height
        << " screen";
  }
  for (const Control& t : shown_texts(world)) {
    EXPECT_TRUE(on_screen(t.rect, shape.width, shape.height))
        << "the text " << t.path << " at " << describe(t.rect) << " is cut by the edge of a " << shape.width << "x"
        << shape.height << " screen";
  }
  for (const KeptApart& k : kKeptApart) {
    if (std::string(k.screen) != screen.name) continue;
    const eng::GameObject* a = world.find(k.a);
    const eng::GameObject* b = world.find(k.b);
    ASSERT_TRUE(a && b) << "no " << (a ? k.b : k.a) << " on the " << screen.name << " screen";
    EXPECT_FALSE(overlap(eng::screen_rect_of(*a), eng::screen_rect_of(*b)))
        << k.a << " at " << describe(eng::screen_rect_of(*a)) << " runs into " << k.b << " at "
        << describe(eng::screen_rect_of(*b));
  }
  for (std::size_t i = 0; i < controls.size(); ++i) {
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      const Control& a = controls[i];
      const Control& b = controls[j];
      if (is_under(*a.object, *b.object) || is_under(*b.object, *a.object)) continue;
      EXPECT_FALSE(overlap(a.rect, b.rect))
          << a.path << " at " << describe(a.rect) << " overlaps " << b.path << " at " << describe(b.rect);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, ScreenFit, ::testing::ValuesIn(all_cases()), [](const auto& info) {
  return std::string(info.param.screen.name) + "_" + info.param.shape.name;
});

}  // namespace
