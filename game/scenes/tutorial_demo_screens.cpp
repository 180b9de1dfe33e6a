// The guided drive's screens: the driving controls with the gear lever (the
// pedals and arrows appear as the hints reach them), the tutorial canvas with
// its hint pop-ups, and the result panel.
#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/animator.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_builder.h"
#include "game/garage/camera_switcher.h"
#include "game/scenes/driving_rig.h"
#include "game/scenes/gear_lever.h"
#include "game/scenes/main_menu_style.h"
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
  d.race = pulsing_pedal(controls, "accelerator_btn", "GAS", eng::DriveButtonKind::accelerator, {-120, 160},
                         {150, 240}, &d.raceanim);
  eng::GameObject& reverse =
      pulsing_pedal(controls, "reverse_btn", "REV", eng::DriveButtonKind::accelerator, {-120, 160}, {150, 240}, nullptr);
  reverse.set_active(false);
  d.breaks = pulsing_pedal(controls, "brake_btn", "BRAKE", eng::DriveButtonKind::brake, {-300, 130}, {150, 180},
                           &d.breakanim);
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
  eng::Button& skip = big_button(canvas, "skip_typing", "SHOW ALL TEXT", A::top_left(), {190, -60}, {320, 80}, kGrey,
                                 30);
  s.full = &skip.game_object().add<TextFull>();
  eng::ui::bind(skip, *s.full, &TextFull::filltext);

  eng::GameObject& welcome = popup(s, canvas, "welcome", A::center(), {0, 40}, {1100, 480}, true);
  eng::ui::text(welcome, "title", "YOUR FIRST DRIVE", A::top(), {0, -80}, {1000, 90}, 64,
                eng::TextAlignment::middle_center, kHintInk);
  d.seattext = typed(s, welcome, "seattext", "Belt on? The car stands in P, parked.", A::center(), {0, 30},
                     {1000, 60}, 42);
  eng::ui::text(welcome, "line2", "Do what the yellow hints say, one step at a time.", A::center(), {0, -40},
                {1000, 50}, 34, eng::TextAlignment::middle_center, kSubtle);
  eng::Button& ok = big_button(welcome, "ok_btn", "GOT IT", A::bottom(), {0, 90}, {340, 110}, kGreen, 44);
  eng::ui::bind(ok, d, &tutorialdemo::TurnAnimoff);

  d.RacePanel = popup(s, canvas, "race_hint", A::bottom_right(), {-480, 430}, {620, 130}, false);
  d.racetext = typed(s, *d.RacePanel, "racetext", "Hold GAS to drive off", A::stretch(), {}, {}, 40, kHintInk);

  d.geartext = popup(s, canvas, "gear_hint", A::right(), {-680, 150}, {560, 130}, false);
  typed(s, *d.geartext, "text", "Slide the lever down to D", A::stretch(), {}, {}, 40, kHintInk);
  // The lever's hint comes up once the welcome is read.
  eng::ui::bind(ok, d, &tutorialdemo::turnon, eng::Ref<eng::GameObject>(*d.geartext));
  if (s.lever) eng::ui::bind(ok, d, &tutorialdemo::turnon, s.lever->imageslide);

  d.BrakePanel = popup(s, canvas, "brake_hint", A::center(), {0, 200}, {860, 260}, false);
  d.breaktext = typed(s, *d.BrakePanel, "breaktext", "BRAKE slows you down and stops the car", A::bottom(),
                      {0, 60}, {800, 60}, 36);
  braking_point.TEXTOFBRAKE = eng::ui::text(*d.BrakePanel, "stop", "STOP!", A::top(), {0, -80}, {800, 110}, 96,
                                            eng::TextAlignment::middle_center, rgb(235, 70, 60))
                                  .game_object();
  braking_point.TEXTOFBRAKE->set_active(false);

  d.lastPanel = popup(s, canvas, "lesson_bar", A::top(), {0, -60}, {900, 80}, true);
  eng::ui::text(*d.lastPanel, "steps", "GEAR   >   GAS   >   BRAKE   >   STEER   >   FINISH", A::stretch(), {}, {},
                30, eng::TextAlignment::middle_center, kSubtle);

  d.steerPanel = popup(s, canvas, "steer_hint", A::bottom_left(), {560, 430}, {700, 130}, false);
  d.steertext = typed(s, *d.steerPanel, "steertext", "Steer round the bend with < and >", A::stretch(), {}, {}, 40,
                      kHintInk);
}

// The brake hint lets the car go again 3 s after it comes up.
void time_the_brake_hint(tutorialdemo& d) {
  eng::GameObject& hint = *d.BrakePanel;
  hint.add<setevent>();
  eng::Operations::ensure_registered<setevent>();
  const eng::Operation* op = eng::Operations::table(setevent::static_type_name()).find_method(&setevent::setsteeringanim);
  hint.get<eng::Animator>()->set_controller(hint_popup_moves(3, setevent::static_type_name(), op));
}

void build_result(Screens& s) {
  eng::GameObject& canvas = eng::ui::canvas(s.world, "ResultCanvas", 2);
  eng::Image& veil = eng::ui::image(canvas, "result", A::stretch(), {}, {}, kDim);
  eng::GameObject& card = panel(veil.game_object(), "card", A::center(), {}, {1000, 560}).game_object();
  eng::ui::text(card, "title", "FIRST DRIVE DONE!", A::top(), {0, -80}, {900, 90}, 68,
                eng::TextAlignment::middle_center, kGold);
  eng::ui::text(card, "rewards", "+8000 CASH      +1000 XP", A::center(), {0, 40}, {900, 70}, 50);
  eng::ui::text(card, "next", "Jess is waiting for you with your first car.", A::center(), {0, -40}, {900, 50}, 32,
                eng::TextAlignment::middle_center, kSubtle);
  eng::Button& exit = big_button(card, "menu_btn", "BACK TO THE MENU", A::bottom(), {0, 90}, {520, 110}, kGreen, 42);
  eng::ui::bind(exit, s.demo, &tutorialdemo::load_menu);
  veil.game_object().set_active(false);
  s.demo.result = veil.game_object();
}

}  // namespace

void build_demo_screens(eng::World& world, tutorialdemo& demo, const DemoRoad& road) {
  Screens s{world, demo};
  auto& braking = road.braking_point->add<breakevent>();
  auto& steering = road.steering_point->add<steerevent>();
  road.finish->add<demofinish>();
  build_driving_screen(s, steering);
  build_hints(s, braking);
  time_the_brake_hint(demo);
  build_result(s);
  demo.steeringobj1 = road.chevrons[0];
  demo.steeringobj2 = road.chevrons[1];
}

}  // namespace game
