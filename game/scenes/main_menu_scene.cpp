// Build index 2: the main menu. The showroom with the car on display behind
// the menu's panels; the entrance fades the menu in, slides the top bar down
// and opens the first-run panel until the first drive is done.
#include "engine/media/animator.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas_group.h"
#include "game/menu/camera_rig.h"
#include "game/profile/pref_keys.h"
#include "game/scenes/main_menu_parts.h"
#include "game/scenes/main_menu_style.h"
#include "game/scenes/main_menu_widgets.h"
#include "game/scenes/scenes.h"

namespace game {
namespace {

using main_menu::Parts;

std::shared_ptr<const eng::AnimatorController> entrance_animation() {
  static auto controller = [] {
    auto c = std::make_shared<eng::AnimatorController>();
    eng::AnimatorState in{.name = "entrance", .length = 1.2f};
    void (Helper::*steps[])() = {&Helper::canvas_state_0, &Helper::canvas_state_1, &Helper::canvas_state_2,
                                 &Helper::canvas_state_3, &Helper::canvas_state_4, &Helper::canvas_state_5};
    for (int i = 0; i < 6; ++i) eng::add_event<Helper>(in, 0.02f + 0.12f * static_cast<float>(i), steps[i]);
    eng::add_event<Helper>(in, 0.3f, &Helper::top_bar_anim);
    eng::add_event<Helper>(in, 1.1f, &Helper::enternace_done);
    c->add_state(std::move(in));
    c->add_state({.name = "shown", .length = 1, .loop = true});
    c->add_transition({.from = "entrance", .to = "shown", .has_exit_time = true});
    return c;
  }();
  return controller;
}

// The showroom camera's two framings: in the menu the car sits small in the
// gap between the side panels; in the garage it is centred, nearer and a
// little low, under the car switcher's arrows.
void add_camera_rig(eng::World& world, eng::GameObject& cam, Helper& helper) {
  eng::GameObject& rig = world.create("camera_rig");
  helper.camera_pos = &rig.add<eng::Animator>(camera_moves());
  CameraRig& moves = rig.add<CameraRig>();
  moves.camera = cam.get<eng::Camera>();
  moves.menu_framing = {.closer = 0, .shift = {0.25f, 0}};
  moves.garage_framing = {.closer = 5, .shift = {0, 0.9f}};
}

// Overlays the menu tutorial fills in; empty until then.
void add_tutorial_overlays(Parts& p) {
  for (auto [field, name] : {std::pair{&p.menu.menu_tutorial_panel, "menu_tutorial_panel"},
                             {&p.menu.garage_tutorial_panel, "garage_tutorial_panel"},
                             {&p.menu.mode_panel_tutorial, "mode_panel_tutorial"},
                             {&p.menu.level_selection_tutorial, "level_selection_tutorial"}}) {
    eng::GameObject& o = eng::ui::rect(p.canvas, name, eng::ui::Anchors::stretch(), {}, {});
    o.set_active(false);
    *field = &o;
  }
  eng::GameObject& scriptable = eng::ui::rect(p.canvas, "scriptable", eng::ui::Anchors::stretch(), {}, {});
  scriptable.set_active(false);
  p.helper.scriptable = &scriptable;
}

// Every control clicks; back controls and the drive buttons have their own sounds.
void add_click_sounds(Parts& p) {
  for (eng::Button* b : p.canvas.get_all_in_children<eng::Button>(true)) {
    const std::string& name = b->game_object().name();
    const char* click = name == "back_btn" || name == "no_btn" || name == "later_btn" ? "backbtn"
                        : name == "drive_btn" || name.starts_with("level_")           ? "startbtn"
                                                                                      : "btnclick";
    eng::ui::bind(*b, p.setting, &Setting::sfx_click, std::string(click));
  }
}

// Texts that show what the menu's creation step stores.
void add_driver_marks(eng::GameObject& canvas) {
  DriverMarks& marks = canvas.add<DriverMarks>();
  for (auto [path, prefix] :
       {std::pair{"menu_panel/licence_btn/class", ""}, {"license_panel/licence_card/front/class", "CLASS  "}}) {
    if (eng::GameObject* o = canvas.find(path)) {
      marks.licence.push_back(o->get<eng::Text>());
      marks.licence_prefix.push_back(prefix);
    }
  }
  if (eng::GameObject* o = canvas.find("license_panel/licence_card/front/rank")) marks.rank = o->get<eng::Text>();
}

}  // namespace

void build_main_menu_scene(eng::World& world) {
  eng::GameObject& controller = world.create("MenuManager");
  MenuManager& menu = controller.add<MenuManager>();
  Setting& setting = world.create("Setting", &controller).add<Setting>();
  Helper& helper = world.create("Helper", &controller).add<Helper>();
  helper.game_object().add<eng::Animator>(entrance_animation());

  eng::GameObject& cam = main_menu::build_backdrop(world);
  menu.garage_camera = cam.get<eng::Camera>();
  helper.menu_garage_camera = cam.get<eng::Camera>();
  add_camera_rig(world, cam, helper);

  eng::GameObject& canvas = eng::ui::canvas(world);
  eng::CanvasGroup& group = canvas.add<eng::CanvasGroup>();
  group.alpha = 0;
  group.interactable = false;
  helper.main_canvas = &group;

  Parts parts{world, canvas, menu, helper, setting};
  main_menu::build_main_panel(parts);
  main_menu::build_garage_panel(parts);
  main_menu::build_mode_panel(parts);
  main_menu::build_level_list(parts);
  main_menu::build_settings(parts);
  main_menu::build_top_bar(parts);
  main_menu::build_licence(parts);
  main_menu::build_dialogs(parts);
  main_menu::build_games_panel(parts);
  main_menu::build_loading_panel(parts);
  main_menu::build_promotion(parts);
  main_menu::build_menu_decorations(parts);
  main_menu::build_first_run(parts);
  add_tutorial_overlays(parts);
  main_menu::build_menu_sound(parts);
  add_click_sounds(parts);

  add_driver_marks(canvas);
}

}  // namespace game
