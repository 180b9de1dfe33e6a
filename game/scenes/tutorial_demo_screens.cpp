// The guided drive's screens: the driving controls with the gear lever (the
// pedals and arrows appear as the hints reach them), the tutorial canvas with
// its hint pop-ups, and the result panel.
#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/animator.h"
#include "engine/media/animator_controller.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_builder.h"
#include "game/art/canvas.h"
#include "game/effects/animation_events.h"
#include "game/effects/back_key.h"
#include "game/effects/pop_in.h"
#include "game/effects/ui_effects.h"
#include "game/effects/ui_switches.h"
#include "game/garage/camera_switcher.h"
#include "game/garage/car_appearance.h"
#include "game/garage_screen/garage_builders.h"
#include "game/menu/car_showcase.h"
#include "game/scenes/driving_rig.h"
#include "game/scenes/gear_lever.h"
#include "game/scenes/main_menu_style.h"
#include "game/scenes/playground_screens.h"
#include "game/scenes/race_hud.h"
#include "game/scenes/tutorial_demo_parts.h"
#include "game/tutorial/demo_triggers.h"
#include "game/tutorial/sliderlogic.h"
#include "game/tutorial/text_full.h"
#include "game/tutorial/tutorialdemo.h"

namespace game {
namespace {

using A = eng::ui::Anchors;
using eng::Vec2;
using namespace menu_style;

constexpr eng::Color kHint = rgb(14, 18, 28, 0.9f);
constexpr eng::Color kHintInk = rgb(255, 214, 80);

struct Screens {
  eng::World& world;
  tutorialdemo& demo;
  TextFull* full = nullptr;
  sliderlogic* lever = nullptr;
  activefade* intro = nullptr;
};

// A text that types itself out, which the skip control completes.
eng::GameObject& typed(Screens& s, eng::GameObject& parent, const std::string& name, const std::string& line, A at,
                       Vec2 pos, Vec2 size, int font, eng::Color color = kText) {
  eng::Text& t = eng::ui::text(parent, name, "", at, pos, size, font, eng::TextAlignment::middle_center, color);
  auto& anim = t.game_object().add<TypeText>();
  anim.textstring = line;
  anim.thistext = t;
  if (s.full) s.full->textanims.emplace_back(anim);
  return t.game_object();
}

// A hint card that grows in, and shrinks away on "Exit".
eng::GameObject& popup(Screens& s, eng::GameObject& parent, const std::string& name, A at, Vec2 pos, Vec2 size,
                       bool shown) {
  eng::GameObject& card = panel(parent, name, at, pos, size, kHint, 26).game_object();
  card.add<eng::CanvasGroup>();
  card.add<democorrection>();
  s.demo.popUps.emplace_back(card.add<eng::Animator>(hint_popup_moves()));
  card.set_active(shown);
  return card;
}

eng::GameObject& pulsing_pedal(eng::GameObject& parent, const std::string& name, const std::string& label,
                               eng::DriveButtonKind kind, Vec2 pos, Vec2 size, eng::Ref<eng::Animator>* pulse) {
  eng::GameObject& o = pedal(parent, name, label, kind, A::bottom_right(), pos, size);
  if (pulse) {
    eng::Animator& a = o.add<eng::Animator>(press_me_pulse());
    a.set_enabled(false);
    *pulse = a;
  }
  return o;
}

// GAS (or REV in reverse), BRAKE and HAND bottom right, the arrows bottom
// left with their caption, the lever on the right, the camera button top right.
void build_driving_screen(Screens& s, steerevent& steering_point) {
  tutorialdemo& d = s.demo;
  eng::GameObject& canvas = eng::ui::canvas(s.world, "Canvas");
  eng::GameObject& controls = eng::ui::rect(canvas, "driving_controls", A::stretch(), {}, {});
  d.race = pulsing_pedal(controls, "accelerator_btn", "GAS", eng::DriveButtonKind::accelerator, {-120, 160}, {150, 240},
                         &d.raceanim);
  eng::GameObject& reverse = pulsing_pedal(controls, "reverse_btn", "REV", eng::DriveButtonKind::accelerator,
                                           {-120, 160}, {150, 240}, nullptr);
  reverse.set_active(false);
  d.breaks =
      pulsing_pedal(controls, "brake_btn", "BRAKE", eng::DriveButtonKind::brake, {-300, 130}, {150, 180}, &d.breakanim);
  d.handbrake = pulsing_pedal(controls, "handbrake_btn", "HAND", eng::DriveButtonKind::handbrake, {-480, 110},
                              {140, 140}, nullptr);

  eng::GameObject& arrows = eng::ui::rect(controls, "steer_buttons", A::stretch(), {}, {});
  pedal(arrows, "left_btn", "<", eng::DriveButtonKind::left, A::bottom_left(), {120, 120}, {170, 170});
  pedal(arrows, "right_btn", ">", eng::DriveButtonKind::right, A::bottom_left(), {320, 120}, {170, 170});
  steering_point.steer = eng::ui::text(arrows, "caption", "STEER", A::bottom_left(), {220, 250}, {300, 50}, 34,
                                       eng::TextAlignment::middle_center, kSubtle)
                             .game_object();
  eng::GameObject& rings = eng::ui::rect(arrows, "steer_hint", A::stretch(), {}, {});
  for (float x : {120.0f, 320.0f}) {
    eng::Image& ring = eng::ui::image(rings, "ring", A::bottom_left(), {x, 120}, {200, 200}, rgb(255, 214, 80, 0.35f));
    ring.raycast_target = false;
    ring.game_object().add<eng::Animator>(press_me_pulse());
  }
  rings.set_active(false);
  steering_point.steeranim = rings;
  d.steer = arrows;

  sliderlogic& lever = gear_lever(canvas, A::right(), {-100, 150}, sliderlogic::kParkValue);
  s.lever = &lever;
  lever.race = d.race;
  lever.breaks = reverse;
  d.gear = lever.game_object();

  eng::GameObject& top = eng::ui::rect(canvas, "view_buttons", A::stretch(), {}, {});
  eng::Button& view = eng::ui::button(top, "view_btn", "VIEW", A::top_right(), {-110, -60}, {160, 90}, kGrey);
  if (eng::GameObject* cam = s.world.find("Main Camera")) {
    if (auto* views = cam->get<CameraSwitcher>()) eng::ui::bind(view, *views, &CameraSwitcher::next_camera);
  }
  d.gearparent = top;
}

void build_hints(Screens& s, breakevent& braking_point) {
  tutorialdemo& d = s.demo;
  eng::GameObject& canvas = eng::ui::canvas(s.world, "TutorialCanvas", 1);
  d.parentpanel = canvas;
  eng::Button& skip =
      big_button(canvas, "skip_typing", "SHOW ALL TEXT", A::top_left(), {190, -60}, {320, 80}, kGrey, 30);
  s.full = &skip.game_object().add<TextFull>();
  eng::ui::bind(skip, *s.full, &TextFull::filltext);

  // The welcome comes up a moment after the road, so it pops in over the scene.
  eng::GameObject& welcome = popup(s, canvas, "welcome", A::center(), {0, 40}, {1100, 480}, false);
  canvas.add<SetFirstAnimation>().firstanimation = welcome;
  eng::ui::text(welcome, "title", "YOUR FIRST DRIVE", A::top(), {0, -80}, {1000, 90}, 64,
                eng::TextAlignment::middle_center, kHintInk);
  d.seattext =
      typed(s, welcome, "seattext", "Belt on? The car stands in P, parked.", A::center(), {0, 30}, {1000, 60}, 42);
  eng::ui::text(welcome, "line2", "Do what the yellow hints say, one step at a time.", A::center(), {0, -40},
                {1000, 50}, 34, eng::TextAlignment::middle_center, kSubtle);
  eng::Button& ok = big_button(welcome, "ok_btn", "GOT IT", A::bottom(), {0, 90}, {340, 110}, kGreen, 44);
  eng::ui::bind(ok, d, &tutorialdemo::TurnAnimoff);
  if (s.intro) eng::ui::bind(ok, *s.intro, &activefade::activefadeobj);

  d.RacePanel = popup(s, canvas, "race_hint", A::bottom_right(), {-480, 430}, {620, 130}, false);
  d.racetext = typed(s, *d.RacePanel, "racetext", "Hold GAS to drive off", A::stretch(), {}, {}, 40, kHintInk);

  d.geartext = popup(s, canvas, "gear_hint", A::right(), {-680, 150}, {560, 130}, false);
  typed(s, *d.geartext, "text", "Slide the lever down to D", A::stretch(), {}, {}, 40, kHintInk);
  // The lever's hint comes up once the welcome is read.
  eng::ui::bind(ok, d, &tutorialdemo::turnon, eng::Ref<eng::GameObject>(*d.geartext));
  if (s.lever) eng::ui::bind(ok, d, &tutorialdemo::turnon, s.lever->imageslide);

  d.BrakePanel = popup(s, canvas, "brake_hint", A::center(), {0, 200}, {860, 260}, false);
  d.breaktext = typed(s, *d.BrakePanel, "breaktext", "BRAKE slows you down and stops the car", A::bottom(), {0, 60},
                      {800, 60}, 36);
  braking_point.TEXTOFBRAKE = eng::ui::text(*d.BrakePanel, "stop", "STOP!", A::top(), {0, -80}, {800, 110}, 96,
                                            eng::TextAlignment::middle_center, rgb(235, 70, 60))
                                  .game_object();
  braking_point.TEXTOFBRAKE->set_active(false);

  d.lastPanel = popup(s, canvas, "lesson_bar", A::top(), {0, -60}, {900, 80}, true);
  eng::ui::text(*d.lastPanel, "steps", "GEAR   >   GAS   >   BRAKE   >   STEER   >   FINISH", A::stretch(), {}, {}, 30,
                eng::TextAlignment::middle_center, kSubtle);

  d.steerPanel = popup(s, canvas, "steer_hint", A::bottom_left(), {560, 430}, {700, 130}, false);
  d.steertext =
      typed(s, *d.steerPanel, "steertext", "Steer round the bend with < and >", A::stretch(), {}, {}, 40, kHintInk);
}

// The brake hint lets the car go again 3 s after it comes up.
void time_the_brake_hint(tutorialdemo& d) {
  eng::GameObject& hint = *d.BrakePanel;
  hint.add<setevent>();
  const eng::Operation* op = eng::Operations::table_of<setevent>().find_method(&setevent::setsteeringanim);
  hint.get<eng::Animator>()->set_controller(hint_popup_moves(3, setevent::static_type_name(), op));
}

// A button grows in from nothing.
std::shared_ptr<const eng::AnimatorController> button_grow_in() {
  static auto controller = pop_in_controller(0.2f, 1.06f, 0.3f);
  return controller;
}

// Black fading out in a third of a second.
std::shared_ptr<const eng::AnimatorController> fade_from_black() {
  static auto controller = [] {
    auto c = std::make_shared<eng::AnimatorController>();
    eng::AnimatorState fade{.name = "fade", .length = 0.35f};
    fade.tracks.push_back({"", "graphic_alpha", {{0, 1.0f}, {0.35f, 0.0f}}});
    c->add_state(std::move(fade));
    return c;
  }();
  return controller;
}

// The result's opening: the showcase camera on, and the driving screen off as
// the card starts popping in.
std::shared_ptr<const eng::AnimatorController> result_opening() {
  static auto controller = [] {
    auto c = std::make_shared<eng::AnimatorController>();
    eng::AnimatorState open{.name = "open", .length = 0.1f};
    eng::add_event<setpanel>(open, 0, &setpanel::activepanel);
    eng::add_event<barset>(open, 0, &barset::setcanvason);
    c->add_state(std::move(open));
    return c;
  }();
  return controller;
}

// The card grows in; as it starts it hides the tutorial's canvas, as it
// settles its prize and car lines show, and last of all its RACE button.
std::shared_ptr<const eng::AnimatorController> card_pop_in() {
  static auto controller = [] {
    auto c = std::make_shared<eng::AnimatorController>();
    eng::AnimatorState pop = pop_in_state("pop", 0.7f, 1.03f, 0.3f);
    eng::add_event<barset>(pop, 0, &barset::setcanvason);
    eng::add_event<AnimationEvents>(pop, 0.25f, &AnimationEvents::twoobjs);
    eng::add_event<animation_start>(pop, 0.28f, &animation_start::start_canvas);
    c->add_state(std::move(pop));
    return c;
  }();
  return controller;
}

// A garage door under its roof: the showcase's badge for a car to buy.
std::shared_ptr<eng::Sprite> garage_picture() {
  static auto sprite = [] {
    art::Canvas c(128, 128);
    const eng::Color ink = eng::Color::white();
    c.polygon({{10, 58}, {64, 14}, {118, 58}}, ink);
    c.rect(20, 56, 108, 116, ink);
    for (int slat = 0; slat < 4; ++slat) {
      const float y = 66.0f + 12.0f * static_cast<float>(slat);
      c.rect(32, y, 96, y + 8, rgb(40, 120, 215));
    }
    return eng::Sprite::whole(c.take_shared("ui/garage_badge"));
  }();
  return sprite;
}

// The result: the card on the left and, beside it, the car that drove on the
// showcase stand past the finish, seen by the showcase camera. The card's GO
// takes the driver straight into the first race (the showcase's own rule).
void build_result(Screens& s, const DemoRoad& road, int car_index) {
  eng::GameObject& canvas = eng::ui::canvas(s.world, "ResultCanvas", 2);
  eng::Image& veil = eng::ui::image(canvas, "result", A::stretch(), {}, {}, rgb(6, 8, 12, 0.2f));
  veil.game_object().add<IgnoreUiRaycastWhenInactive>();
  eng::GameObject& card = panel(veil.game_object(), "card", A::left(), {520, 0}, {880, 640}).game_object();
  eng::ui::text(card, "title", "FIRST DRIVE DONE!", A::top(), {0, -80}, {820, 90}, 64,
                eng::TextAlignment::middle_center, kGold);
  // The prize and the car's line come in together as the card settles.
  auto& lines = card.add<AnimationEvents>();
  lines.isline = true;
  lines.AnimationEventson =
      eng::ui::text(card, "rewards", "+8000 CASH      +1000 XP", A::top(), {0, -170}, {820, 70}, 48).game_object();
  lines.AnimationEventson1 =
      eng::ui::text(card, "car", std::string("You drove the ") + car_display_name(car_index), A::top(), {0, -240},
                    {820, 50}, 32, eng::TextAlignment::middle_center, kSubtle)
          .game_object();
  lines.AnimationEventson->set_active(false);
  lines.AnimationEventson1->set_active(false);
  eng::ui::text(card, "next", "Jess is waiting for you with your first car.", A::center(), {0, -20}, {820, 50}, 32);
  eng::Button& exit = big_button(card, "menu_btn", "BACK TO THE MENU", A::bottom(), {0, 210}, {560, 110}, kGreen, 42);
  eng::ui::bind(exit, s.demo, &tutorialdemo::load_menu);

  eng::ui::text(card, "or", "or try the first career race now", A::bottom(), {0, 130}, {820, 40}, 26,
                eng::TextAlignment::middle_center, kSubtle);
  eng::Button& go = big_button(card, "go_btn", "", A::bottom(), {0, 65}, {360, 90}, kBlue, 36);
  auto& showcase = card.add<videoalert>();
  showcase.cars = {std::string(garage::car_name(car_index))};
  if (road.showcase_spot) showcase.car_pos = {eng::Ref<eng::GameObject>(*road.showcase_spot)};
  showcase.icon = eng::ui::image(go.game_object(), "icon", A::left(), {60, 0}, {64, 64}, eng::Color::white());
  showcase.icon->sprite = countdown_picture(3);
  showcase.icon->raycast_target = false;
  showcase.garage = garage_picture();
  // The button's own label, moved right of the icon.
  eng::Text* label = &go.game_object().find_required<eng::Text>("label");
  label->set_text("RACE");
  label->game_object().get<eng::RectTransform>()->anchored_position = {36, 0};
  showcase.icon_text = label;
  eng::ui::bind(go, s.demo, &tutorialdemo::resume_audio);
  eng::ui::bind(go, showcase, &videoalert::where_to_go);
  // The way on comes last: RACE grows in once the card has settled.
  auto& last = card.add<animation_start>();
  last.isend = true;
  last.canavas_render = go.game_object();
  go.game_object().add<eng::Animator>(button_grow_in()).set_enabled(false);
  go.game_object().set_active(false);

  // As the result opens the showcase camera takes the view, the driving screen
  // goes and the card pops in, which takes the tutorial's hints away too.
  auto& camera_on = veil.game_object().add<setpanel>();
  if (road.showcase_camera) camera_on.panel = *road.showcase_camera;
  auto& card_in = veil.game_object().add<barset>();
  card_in.parent = s.world.find("Canvas");
  auto& pop = card.add<eng::Animator>(card_pop_in());
  pop.set_enabled(false);
  card_in.anim = pop;
  card.add<barset>().parent = s.demo.parentpanel;
  veil.game_object().add<eng::Animator>(result_opening());
  veil.game_object().set_active(false);
  s.demo.result = veil.game_object();
}

// Where back_to_road() puts the car: the start, and the road at the braking and
// steering points at the start's height, facing along the road as the start does.
void hint_places(tutorialdemo& d, const DemoRoad& road) {
  eng::GameObject& start = *road.start;
  d.hint_places = {eng::Ref<eng::GameObject>(start)};
  for (eng::GameObject* point : {road.braking_point, road.steering_point}) {
    eng::GameObject& place = start.world().create(point->name() + "_place", road.root);
    const eng::Vec3 at = point->transform().position();
    place.transform().set_position_and_rotation({at.x, start.transform().position().y, at.z},
                                                start.transform().rotation());
    d.hint_places.emplace_back(place);
  }
}

// II (beside VIEW) pauses the drive under a veil that holds the clock: RESUME,
// BACK TO THE ROAD (the car at the last hint's place) and LEAVE (the menu).
// The pause control goes with the driving screen when the result opens; the
// back key presses RESUME, else II.
void build_pause(Screens& s) {
  tutorialdemo& d = s.demo;
  eng::GameObject& driving = s.world.find_required("Canvas");
  eng::Button& pause_btn = big_button(driving, "pause_btn", "II", A::top_right(), {-270, -60}, {120, 90}, kGrey, 40);
  eng::GameObject& canvas = eng::ui::canvas(s.world, "PauseCanvas", 2);
  eng::Image& veil = eng::ui::image(canvas, "pause_panel", A::stretch(), {}, {}, rgb(6, 8, 12, 0.7f));
  veil.game_object().add<IgnoreUiRaycastWhenInactive>();
  eng::GameObject& card = panel(veil.game_object(), "card", A::center(), {}, {1000, 520}).game_object();
  eng::ui::text(card, "title", "PAUSED", A::top(), {0, -80}, {900, 90}, 64);
  eng::ui::text(card, "note", "Off the road? Go back to the last hint and carry on.", A::top(), {0, -150}, {900, 44},
                30, eng::TextAlignment::middle_center, kSubtle);
  auto& shut = veil.game_object().add<openit>();
  shut.childs = veil.game_object();
  eng::Button& road = big_button(card, "road_btn", "BACK TO THE ROAD", A::center(), {0, -10}, {560, 100}, kBlue, 40);
  eng::ui::bind(road, d, &tutorialdemo::back_to_road);
  eng::ui::bind(road, shut, &openit::close);
  eng::Button& leave = big_button(card, "leave_btn", "LEAVE", A::bottom(), {-200, 90}, {320, 100}, kGrey, 40);
  eng::ui::bind(leave, d, &tutorialdemo::load_menu);
  eng::Button& resume = big_button(card, "resume_btn", "RESUME", A::bottom(), {200, 90}, {320, 100}, kGreen, 40);
  eng::ui::bind(resume, shut, &openit::close);
  veil.game_object().add<FreezeWhileShown>();
  veil.game_object().set_active(false);
  auto& open = pause_btn.game_object().add<openit>();
  open.childs = veil.game_object();
  eng::ui::bind(pause_btn, open, &openit::open);
  auto& keys = canvas.add<BackKeySteps>();
  keys.steps = {eng::Ref<eng::Button>(resume), eng::Ref<eng::Button>(pause_btn)};
}

}  // namespace

// GOT IT cuts from the opening shot to the driving camera through a short
// fade from black (activefade; the veil hides itself once faded, disbaleimage).
activefade* opening_cut(eng::World& world, const DemoRoad& road) {
  if (!road.intro_camera) return nullptr;
  eng::GameObject& canvas = eng::ui::canvas(world, "FadeCanvas", 3);
  eng::Image& veil = eng::ui::image(canvas, "fade", A::stretch(), {}, {}, rgb(0, 0, 0));
  veil.raycast_target = false;
  register_alpha_properties();
  veil.game_object().add<eng::Animator>(fade_from_black());
  veil.game_object().add<disbaleimage>();
  veil.game_object().set_active(false);
  auto& cut = road.intro_camera->add<activefade>();
  cut.fade = veil.game_object();
  if (eng::GameObject* cam = world.find("Main Camera")) cut.cameragameplay = *cam;
  return &cut;
}

void build_demo_screens(eng::World& world, tutorialdemo& demo, const DemoRoad& road, int car_index) {
  Screens s{world, demo};
  s.intro = opening_cut(world, road);
  auto& braking = road.braking_point->add<breakevent>();
  auto& steering = road.steering_point->add<steerevent>();
  road.finish->add<demofinish>();
  build_driving_screen(s, steering);
  build_hints(s, braking);
  time_the_brake_hint(demo);
  build_result(s, road, car_index);
  build_pause(s);
  hint_places(demo, road);
  demo.steeringobj1 = road.chevrons[0];
  demo.steeringobj2 = road.chevrons[1];
}

}  // namespace game
