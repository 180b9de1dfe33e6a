/*
 * Builds the race's canvas and connects it to the AiManager in both directions: each builder
 * stores the objects it makes in the manager's fields, and most buttons send the manager a word
 * through btns. Panels are built hidden and wait to be shown. The order in build_race_hud matters,
 * because the entrance looks up the track name made by the top bar, and the countdown takes the
 * controls group stored earlier. The finished countdown is returned still hidden, so the caller
 * decides when it begins. The pedals are also used by the free drive.
 */
#include "game/scenes/race_hud.h"

#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/animator.h"
#include "engine/media/animator_controller.h"
#include "engine/media/audio_source.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_builder.h"
#include "game/ai/ai_manager.h"
#include "game/art/art.h"
#include "game/art/canvas.h"
#include "game/effects/back_key.h"
#include "game/effects/pop_in.h"
#include "game/menu/race_music.h"
#include "game/online/race_props.h"
#include "game/online/race_start.h"
#include "game/profile/session_state.h"
#include "game/scenes/driving_rig.h"
#include "game/scenes/gear_lever.h"
#include "game/scenes/race_palette.h"
#include "game/scenes/scene_decorations.h"
#include "game/scenes/xp_widgets.h"
#include "game/tutorial/sliderlogic.h"

namespace game {
namespace {

using A = eng::ui::Anchors;
using eng::Color;

using namespace race_palette;

// Each panel is hidden as soon as it exists and its contents are added afterwards, so a builder
// has to pass on a reference if the panel is ever to be shown.
eng::GameObject& panel(eng::GameObject& canvas, const std::string& name, eng::Vec2 size) {
  eng::GameObject& p = eng::ui::image(canvas, name, A::center(), {0, 0}, size, kPanel).game_object();
  p.set_active(false);
  return p;
}

// The word in `what` is all the manager learns about the press, so it has to match a word btns
// knows; the label can change freely. Rows of three use x = -290, 0 and 290, which leaves 40
// between buttons 250 wide.
eng::Button& manager_button(eng::GameObject& parent, const std::string& name, const std::string& label, eng::Vec2 pos,
                            AiManager& m, const std::string& what, Color color = kGold) {
  auto& b = eng::ui::button(parent, name, label, A::bottom(), pos, {250, 90}, color);
  eng::ui::bind(b, m, &AiManager::btns, what);
  return b;
}

void build_top_bar(eng::GameObject& canvas, AiManager& m) {
  auto& clock = eng::ui::image(canvas, "clock", A::top(), {0, -60}, {260, 90}, kPanel).game_object();
  m.clock_onscreen = eng::Ref<eng::GameObject>(clock);
  m.time_on_screen = eng::ui::text(clock, "time", "00:00", A::stretch(), {}, {}, 60);
  m.trackno = eng::ui::text(canvas, "track_name", "", A::top_left(), {250, -60}, {460, 60}, 36,
                            eng::TextAlignment::middle_left);
  auto& ladder = eng::ui::rect(canvas, "ladder_buttons", A::stretch(), {}, {});
  auto& pause = eng::ui::button(ladder, "pause_btn", "II", A::top_right(), {-80, -60}, {110, 90}, kGrey);
  eng::ui::bind(pause, m, &AiManager::btns, std::string("pause"));
  // The race for a stake has no pause (the opponent would not wait): LEAVE gives the race up and goes back to
  // the lobby, the stake already gone, as leaving an online race does.
  auto& fallback = eng::ui::rect(canvas, "fallback_buttons", A::stretch(), {}, {});
  auto& leave = eng::ui::button(fallback, "leave_btn", "LEAVE", A::top_right(), {-100, -60}, {170, 90}, kGrey);
  eng::ui::bind(leave, m, &AiManager::btns, std::string("home"));
  // Position counts in this list: the ladder group is entry 0 and the fallback group entry 1.
  // Their buttons overlap in the corner (II covers x from -135 to -25, LEAVE from -185 to -15), so
  // only one group should be shown at a time. Neither is hidden here.
  m.buttons_list = {eng::Ref<eng::GameObject>(ladder), eng::Ref<eng::GameObject>(fallback)};
}

void build_win_panel(eng::GameObject& canvas, AiManager& m) {
  eng::GameObject& p = panel(canvas, "win_panel", {900, 560});
  add_title_gradient(eng::ui::text(p, "title", "LEVEL COMPLETE", A::top(), {0, -70}, {800, 90}, 64,
                                   eng::TextAlignment::middle_center, kGold));
  add_win_sparkles(p, {0, -70});
  m.track_name_onpanel = eng::ui::text(p, "track", "", A::top(), {0, -140}, {800, 50}, 36);
  // The amounts are plain text and are not read from the manager, so a change to the rewards has
  // to be repeated in this line.
  eng::ui::text(p, "rewards", "+300 CASH   +3 GOLD   +30 XP", A::center(), {0, 30}, {800, 70}, 44);
  build_xp_bar_panel(p, {0, -60});
  manager_button(p, "next_btn", "NEXT", {290, 80}, m, "next", kGreen);
  manager_button(p, "restart_btn", "REPLAY", {0, 80}, m, "restart");
  manager_button(p, "exit_btn", "MENU", {-290, 80}, m, "exit", kGrey);
  m.win_panel = eng::Ref<eng::GameObject>(p);
}

void build_fail_panel(eng::GameObject& canvas, AiManager& m) {
  eng::GameObject& p = panel(canvas, "fail_panel", {900, 520});
  eng::ui::text(p, "title", "LEVEL FAILED", A::top(), {0, -70}, {800, 90}, 64, eng::TextAlignment::middle_center,
                eng::ui::rgb(230, 70, 60));
  // The shadow is a second text 3 to the right and 3 below the statement ({3, 17} against {0,
  // 20}). Both start empty and need the same words, which is why the manager gets a reference to
  // each.
  m.fail_statement_shadow = eng::ui::text(p, "statement_shadow", "", A::center(), {3, 17}, {800, 80}, 56,
                                          eng::TextAlignment::middle_center, eng::ui::rgb(0, 0, 0, 0.6f));
  m.fail_statement = eng::ui::text(p, "statement", "", A::center(), {0, 20}, {800, 80}, 56);
  m.remaning_time_onscreen = eng::ui::text(p, "time_left", "", A::center(), {0, -50}, {800, 50}, 36);
  manager_button(p, "restart_btn", "RETRY", {150, 80}, m, "restart", kGreen);
  manager_button(p, "exit_btn", "MENU", {-150, 80}, m, "exit", kGrey);
  add_failure_shake(p);
  m.fail_panel = eng::Ref<eng::GameObject>(p);
}

void build_pause_panel(eng::GameObject& canvas, AiManager& m) {
  eng::GameObject& p = panel(canvas, "pause_panel", {900, 420});
  eng::ui::text(p, "title", "PAUSED", A::top(), {0, -80}, {800, 90}, 64);
  manager_button(p, "resume_btn", "RESUME", {290, 80}, m, "resume", kGreen);
  manager_button(p, "restart_btn", "RESTART", {0, 80}, m, "restart");
  manager_button(p, "exit_btn", "MENU", {-290, 80}, m, "exit", kGrey);
  m.pause_panel = eng::Ref<eng::GameObject>(p);
}

// A one-time offer: what it offers, a button to it and a button to close it.
eng::GameObject& promotion(eng::GameObject& canvas, const std::string& name, const std::string& line, AiManager& m,
                           bool to_garage) {
  eng::GameObject& p = panel(canvas, name, {760, 380});
  auto& text = eng::ui::text(p, "label", line, A::top(), {0, -110}, {700, 140}, 44);
  auto& go =
      eng::ui::button(p, "go_btn", to_garage ? "GARAGE" : "PLAY ONLINE", A::bottom(), {150, 80}, {260, 90}, kGreen);
  // The flag picks the caption and the destination together, so GARAGE always goes with the garage
  // move and PLAY ONLINE with the mode panel move.
  if (to_garage) {
    eng::ui::bind(go, m, &AiManager::_panel_move_garage);
  } else {
    eng::ui::bind(go, m, &AiManager::_panel_move_mode_panel);
  }
  auto& later = eng::ui::button(p, "later_btn", "LATER", A::bottom(), {-150, 80}, {260, 90}, kGrey);
  eng::ui::bind(later, p.add<noti_destroyer>(), &noti_destroyer::Destruct);
  // Only the decal offer hands its text to the manager. The test is on the object's name, so
  // renaming that panel in build_promotions would leave m.label unset.
  if (name == "vinylpanel") m.label = text;
  return p;
}

void build_promotions(eng::GameObject& canvas, AiManager& m) {
  m.paintpanel = promotion(canvas, "paintpanel", "New paints wait in the garage", m, true);
  m.vinylpanel = promotion(canvas, "vinylpanel", "New decals wait in the garage", m, true);
  m.carpanel = promotion(canvas, "carpanel", "A faster car makes it easier", m, true);
  m.multiplayerpanel = promotion(canvas, "multiplayerpanel", "Race other drivers online", m, false);
  // The icon goes inside the decal offer, so this has to come after m.vinylpanel is filled above.
  m.icon = eng::ui::image(*m.vinylpanel, "icon", A::top_left(), {80, -80}, {100, 100}, Color::white());
}

// How to drive, on two pages: "?" opens it, NEXT turns the page, GOT IT closes it.
void build_help(eng::GameObject& canvas) {
  eng::GameObject& help = panel(canvas, "help_panel", {900, 460});
  // The written return type is needed: without it the lambda would deduce a GameObject by value,
  // while the links set below must reach the page itself.
  auto page = [&](const std::string& name, const std::string& title, const std::string& body, const std::string& button,
                  bool last) -> eng::GameObject& {
    // Both pages stretch over the same panel, so one has to be inactive while the other is read;
    // page 2 is switched off below.
    auto& p = eng::ui::rect(help, name, A::stretch(), {}, {});
    eng::ui::text(p, "title", title, A::top(), {0, -70}, {800, 80}, 56, eng::TextAlignment::middle_center, kGold);
    eng::ui::text(p, "body", body, A::center(), {0, 10}, {820, 200}, 36);
    auto& b = eng::ui::button(p, "page_btn", button, A::bottom(), {0, 80}, {260, 90}, last ? kGreen : kGold);
    auto& turn = p.add<setgamebobjecton>();
    // The same handler serves NEXT and GOT IT. What differs is this flag and the link each page
    // receives below: page 1 gets nextobj, page 2 gets slider.
    turn.isend = last;
    eng::ui::bind(b, turn, &setgamebobjecton::Onme);
    return p;
  };
  eng::GameObject& first =
      page("page_1", "DRIVING", "GAS and BRAKE on the right, the arrows on the left,\nHAND for the handbrake.", "NEXT",
           false);
  eng::GameObject& second =
      page("page_2", "RACING", "Arrows at the top warn of the next corner.\nCross the finish gate first to win.",
           "GOT IT", true);
  second.set_active(false);
  first.get<setgamebobjecton>()->nextobj = eng::Ref<eng::GameObject>(second);
  second.get<setgamebobjecton>()->slider = eng::Ref<eng::GameObject>(first);  // the next visit starts at page 1
  // Centred at -250 and 110 wide, the button ends at x = -195, just 10 short of LEAVE, which
  // starts at -185. Widening either one would make them touch.
  auto& open = eng::ui::button(canvas, "help_btn", "?", A::top_right(), {-250, -60}, {110, 90}, kGrey);
  auto& show_help = open.game_object().add<setmeactive>();
  show_help.gc = eng::Ref<eng::GameObject>(help);
  eng::ui::bind(open, show_help, &setmeactive::activegc);
}

// A HUD element grows in from nothing.
std::shared_ptr<const eng::AnimatorController> grow_in() {
  // Built on the first call and then shared by both HUD elements, so a change to these numbers
  // alters both entrances.
  static auto controller = pop_in_controller(0.2f, 1.08f, 0.35f);
  return controller;
}

// The countdown's first frame ends the opening shot of the grid: the track's
// name and the race's caption come in (setcimematicfalse).
std::shared_ptr<const eng::AnimatorController> countdown_opening() {
  static auto controller = [] {
    auto c = std::make_shared<eng::AnimatorController>();
    // This state has no tracks and moves nothing; it is there to carry the event at time 0. The
    // event is aimed at a setcimematicfalse component, which hud_entrance puts on the same object
    // as the animator.
    eng::AnimatorState open{.name = "open", .length = 0.1f};
    eng::add_event<setcimematicfalse>(open, 0, &setcimematicfalse::setfalse);
    c->add_state(std::move(open));
    return c;
  }();
  return controller;
}

// Under the track's name: the career level, or what the race is played for.
eng::GameObject& race_caption(eng::GameObject& canvas) {
  // The text is chosen once, while the HUD is being built, so the session's mode and level must be
  // set before that. Offline with ai_level_no at 7 it reads "CAREER LEVEL 7".
  const std::string caption = SessionState::isofflinemode ? "CAREER LEVEL " + std::to_string(SessionState::ai_level_no)
                                                          : std::string("RACE FOR THE STAKE");
  return eng::ui::text(canvas, "race_caption", caption, A::top_left(), {250, -105}, {460, 36}, 26,
                       eng::TextAlignment::middle_left, kGold)
      .game_object();
}

// Prepares the track name and the caption to come in when the countdown opens. Needs build_top_bar
// first, since the track name is looked up on the canvas; if it is not found, it is skipped and
// the caption still gets its entrance.
void hud_entrance(eng::GameObject& canvas, eng::GameObject& countdown) {
  auto& reveal = countdown.add<setcimematicfalse>();
  eng::GameObject* comers[2] = {canvas.find("track_name"), &race_caption(canvas)};
  for (int i = 0; i < 2; ++i) {
    if (!comers[i]) continue;
    eng::Animator& a = comers[i]->add<eng::Animator>(grow_in());
    // The animator is held off and the element hidden, so nothing grows in during the opening
    // shot. The reveal component gets both the animator and the object: entry 0 fills anim1 and
    // mypanel, entry 1 fills anim2 and nextpanel.
    a.set_enabled(false);
    (i == 0 ? reveal.anim1 : reveal.anim2) = a;
    (i == 0 ? reveal.mypanel : reveal.nextpanel) = *comers[i];
    comers[i]->set_active(false);
  }
  countdown.add<eng::Animator>(countdown_opening());
}

}  // namespace

// REV is a second accelerator pedal with the same place and size as GAS, so exactly one of the two
// should be visible. The lever gets both and starts in D.
void driving_pedals(eng::GameObject& parent) {
  pedal(parent, "accelerator_btn", "GAS", eng::DriveButtonKind::accelerator, A::bottom_right(), {-120, 160},
        {150, 240});
  pedal(parent, "brake_btn", "BRAKE", eng::DriveButtonKind::brake, A::bottom_right(), {-300, 130}, {150, 180});
  pedal(parent, "handbrake_btn", "HAND", eng::DriveButtonKind::handbrake, A::bottom_right(), {-480, 110}, {140, 140});
  pedal(parent, "left_btn", "<", eng::DriveButtonKind::left, A::bottom_left(), {120, 120}, {170, 170});
  pedal(parent, "right_btn", ">", eng::DriveButtonKind::right, A::bottom_left(), {320, 120}, {170, 170});
  // The gear lever: in R the accelerator gives way to REV, which drives backwards.
  eng::GameObject& reverse = pedal(parent, "reverse_btn", "REV", eng::DriveButtonKind::accelerator, A::bottom_right(),
                                   {-120, 160}, {150, 240});
  // Hidden to agree with the lever's starting value below; if the lever started in R, GAS would
  // have to be the hidden one.
  reverse.set_active(false);
  sliderlogic& lever = gear_lever(parent, A::right(), {-100, 150}, sliderlogic::kDriveValue);
  lever.race = parent.find("accelerator_btn");
  // Despite its name, this field receives the REV pedal and not the brake.
  lever.breaks = reverse;
}

// Draws the sign for one step: 0, 1 and 2 give the digits 3, 2 and 1 on red, and 3 gives a
// chequered flag on green. The step must not be negative, since it indexes the digit table;
// anything above 2 draws the flag.
std::shared_ptr<eng::Sprite> countdown_picture(int step) {
  art::Canvas c(256, 256);
  const Color plate = step < 3 ? eng::ui::rgb(200, 40, 40) : kGreen;
  c.circle(128, 128, 120, eng::ui::rgb(255, 255, 255));
  // The plate is drawn over a white disc whose radius is 10 larger, which leaves a white rim 10
  // wide.
  c.circle(128, 128, 110, plate);
  const Color ink = eng::ui::rgb(255, 255, 255);
  if (step < 3) {
    // Segments a..g of 3, 2 and 1.
    static const bool kLit[3][7] = {{true, true, true, true, false, false, true},
                                    {true, true, false, true, true, false, true},
                                    {false, true, true, false, false, false, false}};
    const float l = 88, r = 168, t = 58, m = 128, b = 198, w = 18;
    // The rows run in the order of the columns in kLit: top, upper right, lower right, bottom,
    // lower left, upper left, middle. For step 2 only the second and third are lit, so two strokes
    // run down x = 168 from y = 58 to 198 and form the 1.
    const float seg[7][4] = {{l, t, r, t}, {r, t, r, m}, {r, m, r, b}, {l, b, r, b},
                             {l, m, l, b}, {l, t, l, m}, {l, m, r, m}};
    for (int s = 0; s < 7; ++s)
      if (kLit[step][s]) c.line(seg[s][0], seg[s][1], seg[s][2], seg[s][3], w, ink);
  } else {
    // Five by four squares of 24 cover x from 68 to 188 and y from 78 to 174. The pole drawn
    // afterwards runs along the left edge down to 200, so it sticks out 26 below the cloth.
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 5; ++col)
        c.rect(68.0f + col * 24.0f, 78.0f + row * 24.0f, 92.0f + col * 24.0f, 102.0f + row * 24.0f,
               (row + col) % 2 == 0 ? ink : eng::ui::rgb(20, 20, 20));
    c.line(68, 78, 68, 200, 8, ink);
  }
  return eng::Sprite::whole(c.take_shared("countdown_" + std::to_string(step)));
}

// The countdown's beeps cut through the engine at this level without
// jumping out of the race's mix.
constexpr float kCountdownLevel = 0.3f;

// Puts together the countdown: picture, beeps, music and, if there is one, the starter figure. The
// starter reference is read right here, so it has to be filled before this call; one set later
// would not be noticed.
eng::GameObject& countdown_panel(eng::World& world, eng::GameObject& canvas, const std::string& name,
                                 const std::string& music_clip, const eng::Ref<eng::GameObject>& starter) {
  auto& p = eng::ui::rect(canvas, name, A::stretch(), {}, {});
  auto& picture = eng::ui::image(p, "count_image", A::center(), {0, 80}, {300, 300}, Color::white());
  auto& count = p.add<script321>();
  count._image_123 = picture;
  // The pictures go in as 3, 2, 1, flag, so the position in the list is the step of the count.
  for (int i = 0; i < 4; ++i) count.countdown.push_back(countdown_picture(i));
  auto& beeps = p.add<eng::AudioSource>();
  beeps.play_on_awake = false;
  beeps.volume = kCountdownLevel;
  count.sound_321 = beeps;
  count.clip_321 = {art::clip("count_beep"), art::clip("count_start")};
  // The music gets an object of its own in the world, not under the panel, so hiding the panel
  // again does not switch it off. The source is disabled here and handed to the countdown script.
  auto& music = world.create("race_music").add<eng::AudioSource>();
  music.clip = art::clip(music_clip);
  music.loop = true;
  music.game_object().add<RaceMusic>().music = music;
  music.set_enabled(false);
  count.music_player = music;
  // A race without a starter figure is allowed: the field then stays empty.
  if (eng::GameObject* figure = starter.get()) count.girlsexy = eng::Ref<eng::Animator>(figure->get<eng::Animator>());
  p.set_active(false);
  return p;
}

eng::GameObject& build_race_hud(eng::World& world, AiManager& m) {
  auto& canvas = eng::ui::canvas(world, "Canvas");
  auto& controls = eng::ui::rect(canvas, "driving_controls", A::stretch(), {}, {});
  // The group sits above all the pedals, so one component governs the whole set. The manager and
  // the countdown script both hold it, which is why it is made before the countdown.
  m.controls_group = controls.add<eng::CanvasGroup>();
  auto& buttons = eng::ui::rect(controls, "controlbuttons", A::stretch(), {}, {});
  driving_pedals(buttons);
  m.controlbuttons = eng::Ref<eng::GameObject>(buttons);
  build_top_bar(canvas, m);
  eng::GameObject& countdown = countdown_panel(world, canvas, "countdown_panel", "music/1", m.girl_parent);
  // Reads the group back from the manager, so m.controls_group must already be set at this point.
  countdown.get<script321>()->gfc = eng::Ref<eng::Component>(m.controls_group.get());
  // Comes after the top bar, whose track name it looks up, and after the countdown, to which it
  // adds the reveal and its animator.
  hud_entrance(canvas, countdown);
  build_win_panel(canvas, m);
  build_fail_panel(canvas, m);
  build_pause_panel(canvas, m);
  build_promotions(canvas, m);
  build_help(canvas);
  // The paths must match the names given in build_pause_panel and build_top_bar. LEAVE is not in
  // the list, so no step here gives up a race for a stake.
  back_key_steps(canvas, {"pause_panel/resume_btn", "ladder_buttons/pause_btn"});
  m.internetpanel = eng::Ref<eng::GameObject>(internet_notice(canvas));
  return countdown;
}

eng::GameObject& internet_notice(eng::GameObject& canvas) {
  auto& notice = eng::ui::image(canvas, "internetpanel", A::top(), {0, -170}, {760, 110}, kPanel).game_object();
  // Centred at x = 8 and 16 wide, the stripe lies flush with the notice's left edge and fills its
  // height of 110.
  eng::ui::image(notice, "stripe", A::left(), {8, 0}, {16, 110}, eng::ui::rgb(230, 70, 60)).raycast_target = false;
  eng::ui::text(notice, "title", "NO INTERNET CONNECTION", A::top(), {10, -30}, {700, 44}, 36,
                eng::TextAlignment::middle_center, eng::ui::rgb(230, 70, 60));
  eng::ui::text(notice, "body", "The race goes on; check the network", A::bottom(), {10, 30}, {700, 40}, 28);
  notice.get<eng::Image>()->raycast_target = false;  // a notice, not a wall: the controls under it still work
  notice.set_active(false);
  return notice;
}

}  // namespace game
