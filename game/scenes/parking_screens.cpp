// The parking level's screens: the driving interface with its clock, counter,
// objectives and controls, the objective banner at the start, and the pause,
// win, failure and loading panels, all wired to the level's GameController.
#include <memory>
#include <string>
#include <tuple>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/animator.h"
#include "engine/media/animator_controller.h"
#include "engine/media/audio_listener.h"
#include "engine/media/audio_source.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_builder.h"
#include "engine/vehicle/touch_controls.h"
#include "game/art/art.h"
#include "game/art/canvas.h"
#include "game/career/hazards.h"
#include "game/career/parking_game_controller.h"
#include "game/career/parking_panels.h"
#include "game/career/parking_progress.h"
#include "game/effects/back_key.h"
#include "game/garage/camera_switcher.h"
#include "game/garage/hold_button.h"
#include "game/menu/load_scene.h"
#include "game/scenes/driving_rig.h"
#include "game/scenes/gear_lever.h"
#include "game/scenes/parking_world.h"
#include "game/scenes/scene_decorations.h"
#include "game/tutorial/sliderlogic.h"

namespace game {
namespace {

using A = eng::ui::Anchors;
using eng::Color;
using eng::Vec2;
using eng::ui::rgb;

// rgb takes channels from 0 to 255 and alpha from 0 to 1, whereas the braced Color values in
// wheel_sprite take all four from 0 to 1.
constexpr Color kPanel = rgb(16, 20, 30, 0.94f);
constexpr Color kPanelEdge = rgb(242, 158, 26);
constexpr Color kChip = rgb(16, 20, 30, 0.72f);
constexpr Color kMuted = rgb(170, 178, 196);
constexpr Color kGold = rgb(255, 214, 51);
constexpr Color kGreen = rgb(90, 230, 102);
constexpr Color kRedText = rgb(255, 92, 80);
constexpr Color kButtonGo = rgb(242, 158, 26);
constexpr Color kButtonCalm = rgb(52, 112, 200);
constexpr Color kButtonQuiet = rgb(70, 78, 96);
constexpr Color kPedal = rgb(40, 44, 56, 0.7f);

// Draws a square sprite once through the given function, passing the side length so that shapes
// can be sized as fractions of it. The parameter is a plain function pointer, so a lambda passed
// here may not capture anything. The name labels both the texture and the sprite.
std::shared_ptr<eng::Sprite> picture(const std::string& name, int size, void (*draw)(art::Canvas&, float)) {
  auto sprite = std::make_shared<eng::Sprite>();
  art::Canvas c(size, size);
  draw(c, static_cast<float>(size));
  sprite->texture = c.take_shared(name);
  sprite->name = name;
  return sprite;
}

// Drawn on the first call and kept in a function-local static, so every star image shares one
// texture. The star is white because its colour comes from the image that uses it: build_stars
// shows the same sprite in grey for the socket and in gold for the earned star.
const std::shared_ptr<eng::Sprite>& star_sprite() {
  // The outer radius is 0.48 of the side, about 61 of 128 pixels, which leaves a thin margin
  // inside the 64-pixel half-width so the points are not cut off.
  static auto s = picture("parking/star", 128,
                          [](art::Canvas& c, float n) { c.star(n / 2, n / 2, n * 0.48f, Color::white(), 5, 0.45f); });
  return s;
}

// Built once and shared by the left and right wheels. Unlike the star it carries its own colours,
// so steering_wheel shows it with a white image colour.
const std::shared_ptr<eng::Sprite>& wheel_sprite() {
  static auto s = picture("parking/wheel", 256, [](art::Canvas& c, float n) {
    const Color rim{0.12f, 0.12f, 0.14f, 0.92f}, spoke{0.3f, 0.3f, 0.34f, 0.92f};
    // The order matters: the hub is drawn after the spokes to cover the point where they meet, and
    // the orange dot after the rim so that it stays visible on top.
    c.ring(n / 2, n / 2, n * 0.44f, n * 0.09f, rim);
    c.line(n * 0.1f, n / 2, n * 0.9f, n / 2, n * 0.07f, spoke);
    c.line(n / 2, n / 2, n / 2, n * 0.9f, n * 0.07f, spoke);
    c.circle(n / 2, n / 2, n * 0.12f, rim);
    // The dot sits 0.4 of the side from the centre, opposite the single vertical spoke, so the
    // picture has one distinct upright position and a turned wheel can be read.
    c.circle(n / 2, n * 0.1f, n * 0.04f, Color{0.95f, 0.62f, 0.1f, 1});
  });
  return s;
}

// Puts the arguments in the order used throughout these screens, with colour and alignment last so
// that plain white, centred text can leave both out.
eng::Text& label(eng::GameObject& parent, const std::string& name, const std::string& s, A at, Vec2 pos, Vec2 size,
                 int font, Color color = Color::white(), eng::TextAlignment align = eng::TextAlignment::middle_center) {
  return eng::ui::text(parent, name, s, at, pos, size, font, align, color);
}

// A template because the bound GameController methods differ in type: some are bound with an
// argument, such as levelloader with 0, and others with the empty default. The button is returned
// so a caller can bind a second operation to it, as the retry buttons do.
template <class Method>
eng::Button& action(eng::GameObject& parent, const std::string& name, const std::string& text, Vec2 pos, Color color,
                    GameController& gc, Method op, eng::OpArg arg = {}) {
  auto& b = eng::ui::button(parent, name, text, A::center(), pos, {250, 92}, color);
  eng::ui::bind(b, gc, op, std::move(arg));
  return b;
}

// Builds three nested images: a full-screen shade, a card in the edge colour and an inner card in
// the panel colour. The edge card is 8 units larger each way, so a 900 by 760 panel gets a 908 by
// 768 backing and a border 4 units wide on each side. The shade is returned already hidden, and
// showing it shows everything inside.
eng::GameObject& panel(eng::GameObject& parent, const std::string& name, Vec2 size) {
  auto& shade = eng::ui::image(parent, name, A::stretch(), {}, {}, rgb(0, 0, 0, 0.55f));
  auto& card = eng::ui::image(shade.game_object(), "card", A::center(), {0, 0}, size + Vec2{8, 8}, kPanelEdge);
  eng::ui::image(card.game_object(), "inner", A::center(), {}, size, kPanel);
  shade.game_object().set_active(false);
  return shade.game_object();
}

// Returns the inner card, where panel contents belong, by taking the first child twice: shade to
// edge card, then edge card to inner. It works only on something built by panel(), and both must
// remain first among their siblings. Either step on an object without children would be undefined
// behaviour.
eng::GameObject& card_of(eng::GameObject& panel) { return *panel.children().front()->children().front(); }

// A chip with a caption over a figure, for the driving screen's top bar.
eng::Text& chip(eng::GameObject& parent, const std::string& name, const std::string& caption, A at, Vec2 pos, Vec2 size,
                const std::string& value) {
  auto& bg = eng::ui::image(parent, name, at, pos, size, kChip);
  label(bg.game_object(), "caption", caption, A::top(), {0, -22}, {size.x, 30}, 22, kMuted);
  // The figure is returned, not the background, so components that callers add through it land on
  // the text object itself.
  return label(bg.game_object(), "value", value, A::bottom(), {0, 36}, {size.x, 56}, 44);
}

// --- driving screen -------------------------------------------------------

eng::GameObject& steering_wheel(eng::GameObject& parent, const std::string& name, A at, Vec2 pos) {
  auto& img = eng::ui::image(parent, name, at, pos, {300, 300}, Color::white());
  img.sprite = wheel_sprite();
  img.game_object().add<eng::SteeringWheelControl>();
  img.game_object().add<WheelDrag>();
  return img.game_object();
}

// The pedals stand in the bottom corner, the accelerator outermost; `dir` is
// +1 from the left edge, -1 from the right.
eng::GameObject& pedal_pair(eng::GameObject& parent, const std::string& name, A at, float dir) {
  // The group fills its parent, so the pedal keeps its corner anchor while the group can be
  // switched on or off as one. The accelerator is alone here; brake and handbrake have their own
  // group in brake_pair, which lets the controller handle the two separately.
  eng::GameObject& group = eng::ui::fill(parent, name);
  pedal(group, "gas", "GAS", eng::DriveButtonKind::accelerator, at, {dir * 120, 170}, {170, 260}, kPedal);
  return group;
}

// Continues the row inward from the accelerator: with dir at -1 the offsets are -120 for gas, -320
// for the brake and -500 for the handbrake, all from the right edge. Changing a width or offset
// here means checking it against pedal_pair.
eng::GameObject& brake_pair(eng::GameObject& parent, const std::string& name, A at, float dir) {
  eng::GameObject& group = eng::ui::fill(parent, name);
  pedal(group, "brake", "BRAKE", eng::DriveButtonKind::brake, at, {dir * 320, 130}, {180, 180}, kPedal);
  pedal(group, "hand", "HAND", eng::DriveButtonKind::handbrake, at, {dir * 500, 105}, {140, 130}, kPedal);
  return group;
}

eng::GameObject& arrow(eng::GameObject& parent, const std::string& name, const std::string& text,
                       eng::DriveButtonKind kind, A at, Vec2 pos) {
  return pedal(parent, name, text, kind, at, pos, {170, 170}, kPedal);
}

// Builds the controls for both sides of the screen and hides none of them. The left wheel is
// centred on x 230, midway between the left arrows at 130 and 330, so wheel and arrows occupy the
// same place and are alternatives. The controller's references are the means of choosing between
// them.
void driving_controls(eng::GameObject& hud, GameController& gc) {
  gc.steeringleft = &steering_wheel(hud, "steering_left", A::bottom_left(), {230, 220});
  gc.steeringright = &steering_wheel(hud, "steering_right", A::bottom_right(), {-230, 220});
  // In the arrow names the first word is the steering direction and the second the side of the
  // screen: left_right steers left and stands in the right corner.
  gc.left_left = &arrow(hud, "left_left", "<", eng::DriveButtonKind::left, A::bottom_left(), {130, 130});
  gc.right_left = &arrow(hud, "right_left", ">", eng::DriveButtonKind::right, A::bottom_left(), {330, 130});
  gc.left_right = &arrow(hud, "left_right", "<", eng::DriveButtonKind::left, A::bottom_right(), {-330, 130});
  gc.right_right = &arrow(hud, "right_right", ">", eng::DriveButtonKind::right, A::bottom_right(), {-130, 130});
  gc.race_right = &pedal_pair(hud, "race_right", A::bottom_right(), -1);
  gc.race_left = &pedal_pair(hud, "race_left", A::bottom_left(), 1);
  gc.break_right = &brake_pair(hud, "break_right", A::bottom_right(), -1);
  gc.break_left = &brake_pair(hud, "break_left", A::bottom_left(), 1);
  // The drive selector, on the right whatever side the pedals take; it clicks
  // into each gear.
  gear_lever(hud, A::right(), {-100, 170}, sliderlogic::kDriveValue).offline = true;
}

void top_bar(eng::GameObject& hud, GameController& gc) {
  auto& level_bg = eng::ui::image(hud, "level", A::top_left(), {150, -70}, {260, 100}, kChip);
  label(level_bg.game_object(), "caption", "LEVEL", A::top(), {0, -22}, {260, 30}, 22, kMuted);
  // The starting text stays on screen until something writes to it through Level_Text, which sits
  // on the chip's background and is handed this label.
  auto& number = label(level_bg.game_object(), "number", "-01", A::bottom(), {0, 36}, {260, 56}, 44, kGold);
  level_bg.game_object().add<Level_Text>().levelText = &number;

  auto& clock = chip(hud, "clock", "TIME", A::top(), {60, -70}, {260, 100}, "00 : 00");
  clock.game_object().add<Timer>().TimeText = &clock;
  auto& hits = chip(hud, "hits", "COLLISIONS", A::top(), {340, -70}, {260, 100}, "00");
  // No component is attached to this figure, unlike the clock and the route; it is reached through
  // the controller's counter reference.
  gc.counter = &hits;

  auto& goal_bg = eng::ui::image(hud, "goals", A::top_left(), {430, -70}, {280, 100}, kChip);
  label(goal_bg.game_object(), "caption", "TARGET", A::top(), {0, -22}, {280, 30}, 22, kMuted);
  auto& goal_time = label(goal_bg.game_object(), "time", "", A::bottom_left(), {70, 36}, {120, 56}, 40, kGreen);
  // The target's two figures start empty and use the same component. The seconds flag marks the
  // one for the time limit, while the hit limit below keeps the default. The objective banner
  // pairs them the same way.
  goal_time.game_object().add<sethit>().seconds = true;
  label(goal_bg.game_object(), "s", "s", A::bottom_left(), {122, 32}, {30, 40}, 26, kMuted);
  auto& goal_hits = label(goal_bg.game_object(), "hits", "", A::bottom_right(), {-80, 36}, {80, 56}, 40, kGreen);
  goal_hits.game_object().add<sethit>();
  label(goal_bg.game_object(), "x", "hits", A::bottom_right(), {-30, 32}, {60, 40}, 22, kMuted);

  auto& route = chip(hud, "route", "ROUTE", A::top_left(), {690, -70}, {200, 100}, "0%");
  route.game_object().add<Progress>().Txt = &route;
}

// The camera passed in must already carry a CameraSwitcher, because the result of the lookup is
// dereferenced at once to bind the view button.
void corner_buttons(eng::GameObject& hud, GameController& gc, eng::GameObject& cam) {
  auto& pause = eng::ui::button(hud, "pause_btn", "II  PAUSE", A::top_right(), {-140, -70}, {240, 96}, kButtonQuiet);
  eng::ui::bind(pause, gc, &GameController::pauseme);
  // This is the pause button itself, not the panel it opens, which is stored in pausepanel.
  gc.pausegameplay = &pause.game_object();
  auto& view = eng::ui::button(hud, "camera_view_btn", "VIEW", A::top_right(), {-380, -70}, {200, 96}, kButtonQuiet);
  eng::ui::bind(view, *cam.get<CameraSwitcher>(), &CameraSwitcher::next_camera);
}

// Shows the level's objectives for a few seconds, then goes.
void objective_banner(eng::GameObject& hud, ParkingSetting setting) {
  auto& bg = eng::ui::image(hud, "objective", A::center(), {0, 250}, {760, 230}, kPanel);
  eng::GameObject& o = bg.game_object();
  label(o, "setting", setting_name(setting), A::top(), {0, -34}, {720, 40}, 28, kMuted);
  label(o, "title", "PARK IN THE MARKED BAY", A::top(), {0, -84}, {720, 56}, 44, kGold);
  label(o, "time_caption", "within", A::bottom_left(), {150, 70}, {160, 36}, 28, kMuted);
  auto& t = label(o, "time", "", A::bottom_left(), {280, 70}, {100, 60}, 48, kGreen);
  t.game_object().add<sethit>().seconds = true;
  label(o, "time_unit", "seconds,", A::bottom_left(), {400, 70}, {160, 36}, 28, kMuted);
  auto& h = label(o, "hits", "", A::bottom_right(), {-230, 70}, {70, 60}, 48, kGreen);
  h.game_object().add<sethit>();
  label(o, "hits_unit", "hits at most", A::bottom_right(), {-105, 70}, {190, 36}, 28, kMuted);
  o.add<Disableme>();
  auto c = std::make_shared<eng::AnimatorController>();
  // The state lasts 3 seconds and its event fires at 3 seconds, so the banner is switched off just
  // as the state ends. The two numbers belong together: an event later than the length would fall
  // outside the state.
  eng::AnimatorState show{.name = "show", .length = 3.0f};
  eng::add_event<Disableme>(show, 3.0f, &Disableme::disactiveme);
  // The event has to be added before this move, since the state's contents belong to the
  // controller afterwards.
  c->add_state(std::move(show));
  o.add<eng::Animator>(c);
}

// --- result panels --------------------------------------------------------

struct Figure {
  // Plain pointers to objects that live under the card; a Figure owns nothing and only serves to
  // pass a new row's parts back to the panel being built.
  eng::Text* value;
  eng::GameObject* tick;
};

// Adds a caption, an empty figure and an "OK" tick at height y. The tick starts visible, so each
// caller has to deal with it: the win panel gives it a TickLogic, while the failure and pause
// panels hide it.
Figure figure_row(eng::GameObject& card, const std::string& name, const std::string& caption, float y) {
  label(card, name + "_caption", caption, A::center(), {-210, y}, {300, 50}, 32, kMuted,
        eng::TextAlignment::middle_left);
  auto& value =
      label(card, name, "", A::center(), {110, y}, {240, 56}, 42, Color::white(), eng::TextAlignment::middle_right);
  auto& tick = label(card, name + "_tick", "OK", A::center(), {290, y}, {80, 50}, 30, kGreen);
  return {&value, &tick.game_object()};
}

// The three references are outputs: each is pointed at the figure of a newly built chip, so the
// caller's controller fields can be used to fill in the amounts, which read "0" until then.
void reward_row(eng::GameObject& card, eng::Ref<eng::Text>& gold, eng::Ref<eng::Text>& cash, eng::Ref<eng::Text>& xp,
                float y) {
  struct Item {
    const char* caption;
    eng::Ref<eng::Text>* slot;
    Color color;
    float x;
  };
  // Slots are held as pointers so the loop can assign through them to the caller's fields. The
  // chips are 200 wide and their centres 220 apart, leaving 20 between neighbours.
  const Item items[] = {{"GOLD", &gold, kGold, -220}, {"CASH", &cash, kGreen, 0}, {"XP", &xp, kButtonCalm, 220}};
  for (const Item& i : items) {
    auto& bg = eng::ui::image(card, std::string("reward_") + i.caption, A::center(), {i.x, y}, {200, 110}, kChip);
    label(bg.game_object(), "caption", i.caption, A::top(), {0, -22}, {200, 30}, 22, kMuted);
    *i.slot = &label(bg.game_object(), "value", "0", A::bottom(), {0, 38}, {200, 60}, 46, i.color);
  }
}

// Appends to wonstars from left to right, so index 0 is the leftmost star. It appends without
// clearing, so a second call for the same controller would leave six entries for three places.
void build_stars(eng::GameObject& card, GameController& gc) {
  for (int i = 0; i < 3; ++i) {
    // Gives -150, 0 and 150 for the three stars, centred on the card.
    const float x = -150.0f + 150.0f * static_cast<float>(i);
    auto& socket =
        eng::ui::image(card, "star_socket" + std::to_string(i), A::top(), {x, -175}, {120, 120}, rgb(60, 64, 80));
    socket.sprite = star_sprite();
    // The gold star shares its socket's centre and is 10 units larger, so it covers the socket
    // once shown. It starts hidden, leaving the grey socket as the sign of a star not earned.
    auto& star = eng::ui::image(card, "star" + std::to_string(i), A::top(), {x, -175}, {130, 130}, kGold);
    star.sprite = star_sprite();
    star.game_object().set_active(false);
    gc.wonstars.emplace_back(&star.game_object());
  }
}

void win_panel(eng::GameObject& canvas, GameController& gc) {
  eng::GameObject& p = panel(canvas, "win_panel", {900, 760});
  eng::GameObject& card = card_of(p);
  add_title_gradient(label(card, "title", "PARKED!", A::top(), {0, -66}, {860, 80}, 64, kGold));
  // Uses the same offset as the title above; moving one without the other would separate the
  // sparkles from the text.
  add_win_sparkles(card, {0, -66});
  build_stars(card, gc);
  const Figure time = figure_row(card, "time", "Time", 90);
  // The flag tells the tick which result it stands for: this one the time, the one below the
  // collisions.
  time.tick->add<TickLogic>().GameTime = true;
  const Figure hits = figure_row(card, "collisions", "Collisions", 30);
  hits.tick->add<TickLogic>().collisionTick = true;
  gc.wintimetext = time.value;
  gc.wincoltext = hits.value;
  reward_row(card, gc.wingold, gc.wincash, gc.winxp, -90);
  eng::GameObject& buttons = eng::ui::rect(card, "buttons", A::bottom(), {0, 90}, {860, 110});
  action(buttons, "home_btn", "HOME", {-280, 0}, kButtonQuiet, gc, &GameController::load_home);
  // Retry carries two operations, LoadScene and then levelloader, both with 0, as does the failure
  // panel's button. Restart on the pause panel is bound to levelloader alone.
  auto& retry = action(buttons, "retry_btn", "RETRY", {0, 0}, kButtonCalm, gc, &GameController::LoadScene, 0);
  eng::ui::bind(retry, gc, &GameController::levelloader, 0);
  action(buttons, "next_btn", "NEXT LEVEL", {280, 0}, kButtonGo, gc, &GameController::_level, 0);
  buttons.set_active(false);
  // The field holds the button row, which starts hidden, so the panel can appear before its
  // buttons can be pressed. The failure and pause panels do the same through failButtons and
  // pausebuttons.
  gc.flarePanel = &buttons;
  card.add<SetTime>();
  build_video_offer(p);
  gc.win_panel = &p;
}

void fail_panel(eng::GameObject& canvas, GameController& gc) {
  eng::GameObject& p = panel(canvas, "loose_panel", {900, 720});
  eng::GameObject& card = card_of(p);
  label(card, "title", "LEVEL FAILED", A::top(), {0, -66}, {860, 80}, 60, kRedText);
  label(card, "reason", "Three collisions: the car is out of the level.", A::top(), {0, -136}, {860, 44}, 30, kMuted);
  const Figure time = figure_row(card, "time", "Time", 110);
  // figure_row leaves its tick visible, and an "OK" beside the figures would be wrong on a failed
  // level, so both rows hide it.
  time.tick->set_active(false);
  const Figure hits = figure_row(card, "collisions", "Collisions", 50);
  hits.tick->set_active(false);
  gc.loosetimetext = time.value;
  gc.loosecoltext = hits.value;
  reward_row(card, gc.loosegold, gc.loosecash, gc.loosexp, -80);
  // Fixed wording only; nothing in this function takes any fuel.
  label(card, "fuel", "-5 FUEL", A::bottom(), {0, 190}, {400, 40}, 30, kRedText);
  eng::GameObject& buttons = eng::ui::rect(card, "buttons", A::bottom(), {0, 90}, {860, 110});
  action(buttons, "home_btn", "HOME", {-170, 0}, kButtonQuiet, gc, &GameController::load_home);
  auto& retry = action(buttons, "retry_btn", "TRY AGAIN", {170, 0}, kButtonGo, gc, &GameController::LoadScene, 0);
  eng::ui::bind(retry, gc, &GameController::levelloader, 0);
  buttons.set_active(false);
  gc.failButtons = &buttons;
  // The same component as on the win card, with the flag marking this as the losing side.
  card.add<SetTime>().isloose = true;
  add_failure_shake(*p.children().front());  // the edged card with everything on it
  gc.loose_panel = &p;
}

void pause_panel(eng::GameObject& canvas, GameController& gc) {
  eng::GameObject& p = panel(canvas, "pause_panel", {860, 520});
  eng::GameObject& card = card_of(p);
  label(card, "title", "PAUSED", A::top(), {0, -66}, {780, 80}, 64, Color::white());
  label(card, "note", "The clock is stopped.", A::top(), {0, -130}, {780, 40}, 28, kMuted);
  // The braced list needs tuples of one type, so both controller fields must have the same type
  // and the heights must stay float literals. Each tuple holds the field's address, which lets the
  // loop body store the new figure in the controller.
  for (auto [slot, name, caption, y] : {std::tuple{&gc.pausetime, "time", "Time", 90.0f},
                                        std::tuple{&gc.pausecollide, "collisions", "Collisions", 30.0f}}) {
    const Figure f = figure_row(card, name, caption, y);
    *slot = f.value;
    f.tick->set_active(false);
  }
  eng::GameObject& buttons = eng::ui::rect(card, "buttons", A::bottom(), {0, 90}, {820, 110});
  action(buttons, "home_btn", "HOME", {-270, 0}, kButtonQuiet, gc, &GameController::load_home);
  action(buttons, "restart_btn", "RESTART", {0, 0}, kButtonCalm, gc, &GameController::levelloader, 0);
  action(buttons, "resume_btn", "RESUME", {270, 0}, kButtonGo, gc, &GameController::unpauseme);
  buttons.set_active(false);
  gc.pausebuttons = &buttons;
  p.add<PauseEndEvents>();
  // pause_card reads this field, so it can be called only once this panel has been built.
  gc.pausepanel = &p;
}

// Covers the whole screen and starts hidden. The LoadScene component sits on the panel's own
// object, so it is switched on and off together with the picture.
void loading_panel(eng::GameObject& canvas, GameController& gc) {
  auto& bg = eng::ui::image(canvas, "loading_panel", A::stretch(), {}, {}, rgb(10, 12, 18));
  label(bg.game_object(), "text", "LOADING THE NEXT LEVEL...", A::center(), {0, 0}, {1200, 80}, 52, kGold);
  bg.game_object().add<game::LoadScene>(currenscene::menu_to_gameplay);
  bg.game_object().set_active(false);
  gc.loading_panel = &bg.game_object();
}

// A light shade of 0.35 alpha that leaves the parked car visible behind the message. It belongs to
// the driving canvas, so the CanvasGroup over the result panels does not include it.
void finish_fade(eng::GameObject& canvas, GameController& gc) {
  auto& bg = eng::ui::image(canvas, "fade", A::stretch(), {}, {}, rgb(0, 0, 0, 0.35f));
  label(bg.game_object(), "text", "IN THE BAY!", A::center(), {0, 120}, {1200, 120}, 96, kGold);
  bg.game_object().set_active(false);
  gc.fade = &bg.game_object();
}

// --- sounds ---------------------------------------------------------------

// The hit, failure and win stings sit at this level, so a crash with the
// failure sting on top keeps its headroom over the engine.
constexpr float kResultSoundLevel = 0.45f;

// Gives the clip its own child object and source, so one sound can play over another. The clip
// name doubles as the object's name. Sources are set not to play on awake, so they wait for an
// explicit start unless the caller changes that.
eng::Ref<eng::AudioSource> sound(eng::GameObject& parent, const std::string& clip, float volume = 1,
                                 bool loop = false) {
  eng::GameObject& o = parent.world().create(clip, &parent);
  auto& s = o.add<eng::AudioSource>();
  s.clip = art::clip(clip);
  s.volume = volume;
  s.loop = loop;
  s.play_on_awake = false;
  return &s;
}

void level_sounds(eng::World& world, GameController& gc) {
  // Created at the root of the world rather than under a canvas, so hiding a screen does not
  // switch its sounds off.
  eng::GameObject& root = world.create("level_sounds");
  gc.hitsound = sound(root, "hit", kResultSoundLevel);
  gc.gearsound = sound(root, "gear_shift");
  gc.gamefinish = sound(root, "fail", kResultSoundLevel);
  gc.winsound = sound(root, "win", kResultSoundLevel);
  gc.ambiencesound = sound(root, "ambience", 0.3f, true);
  // Has to follow the call above, because sound() sets this flag to false. The ambience is the one
  // source here that starts by itself.
  gc.ambiencesound->play_on_awake = true;
  // Looped, so once started it goes on until something stops it; the other effects, apart from the
  // ambience, end by themselves.
  gc.countStats = sound(root, "count_stats", 1, true);
  gc.panelOffSound = sound(root, "panel_off");
  // In these hazard pairs the field ending in u takes the clip ending in _up, and the one ending
  // in d the clip ending in _down.
  gc.carbarrieru = sound(root, "hazard/barrier_up");
  gc.carbarrierd = sound(root, "hazard/barrier_down");
  gc.carlifteru = sound(root, "hazard/lifter_up");
  gc.carlifterd = sound(root, "hazard/lifter_down");
  gc.carhydrau = sound(root, "hazard/hydra_up");
  gc.carhydrad = sound(root, "hazard/hydra_down");
  gc.carspikeu = sound(root, "hazard/spike_up");
  gc.carspiked = sound(root, "hazard/spike_down");
  gc.carhalfu = sound(root, "hazard/half_up");
  gc.carhalfd = sound(root, "hazard/half_down");
}

}  // namespace

// Valid only after build_parking_screens has run, since the panel pointer is dereferenced
// unchecked. It returns the inner card, so anything placed there is shown and hidden with the
// pause panel.
eng::GameObject& pause_card(GameController& gc) { return card_of(*gc.pausepanel.get()); }

// Needs gc.maincam set beforehand, with a CameraSwitcher on it, because corner_buttons receives it
// dereferenced. The scene builder therefore creates the cameras first, and asks for the pause card
// only after this returns.
void build_parking_screens(eng::World& world, GameController& gc, ParkingSetting setting) {
  level_sounds(world, gc);
  eng::GameObject& canvas = eng::ui::canvas(world, "Canvas");
  gc.uiListener = &canvas.add<eng::AudioListener>();
  // The camera has a listener of its own, kept in camListener, so this one starts disabled to
  // leave a single active pair of ears.
  gc.uiListener->set_enabled(false);
  // The pause panel and the fade are siblings of this object, not children, so the driving
  // controls can be hidden while either of them stays on screen.
  eng::GameObject& hud = eng::ui::fill(canvas, "gameplay");
  gc.gameplaypanel = &hud;
  driving_controls(hud, gc);
  top_bar(hud, gc);
  corner_buttons(hud, gc, *gc.maincam);
  objective_banner(hud, setting);
  finish_fade(canvas, gc);
  pause_panel(canvas, gc);
  // The paths are made of object names, including the "card" and "inner" levels that panel()
  // creates. Renaming or re-nesting any of these must be matched here. Resume is listed ahead of
  // the pause button.
  back_key_steps(canvas, {"pause_panel/card/inner/buttons/resume_btn", "gameplay/pause_btn"});
  eng::GameObject& results = eng::ui::canvas(world, "ResultCanvas", 1);
  // The group sits on the canvas that holds the win, failure and loading panels, so it affects
  // those three together and leaves the driving and pause screens alone.
  gc.cangroup = &results.add<eng::CanvasGroup>();
  win_panel(results, gc);
  fail_panel(results, gc);
  loading_panel(results, gc);
}

}  // namespace game
