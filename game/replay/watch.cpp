/*
 * Puts a WATCH button on the result panels when a run starts and a control bar on the screen when
 * a playback starts; add_watching registers both handlers. The button ends the recording and plays
 * the last run, and the bar then switches cameras, sets the pace and leaves for the main menu. The
 * bar keeps the chosen view and speed as indexes; update turns the speed into the world's time
 * scale, and on_destroy puts that back to 1.
 */
#include "game/replay/watch.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "engine/vehicle/touch_controls.h"
#include "game/garage/camera_follow.h"
#include "game/garage/camera_switcher.h"
#include "game/garage/hold_button.h"
#include "game/replay/replay_session.h"
#include "game/scenes/gear_lever.h"
#include "game/session/build_index.h"

namespace game::replay {
namespace {

using A = eng::ui::Anchors;
constexpr eng::Color kBar = eng::ui::rgb(18, 22, 30, 0.88f);
constexpr eng::Color kOff = eng::ui::rgb(90, 100, 120);
constexpr eng::Color kOn = eng::ui::rgb(240, 150, 30);
constexpr int kOverResults = 2;                     // canvas order: the result canvas is 1
constexpr eng::Vec3 kSideOffset{5.5f, 1.6f, 0.8f};  // right, up, forward of the car

// Where a result panel's WATCH goes: inside a parking panel's card, or on a career panel.
constexpr const char* kResultPanels[][2] = {{"ResultCanvas/win_panel/card/inner", "Canvas/win_panel"},
                                            {"ResultCanvas/loose_panel/card/inner", "Canvas/fail_panel"}};

// Splits the seconds into whole minutes and a remainder padded to four characters: 75.5 s gives
// 1:15.5, and 5 s gives 0:05.0.
std::string clock_of(std::uint32_t steps) {
  const float s = static_cast<float>(steps) / static_cast<float>(kStepsPerSecond);
  const int minutes = static_cast<int>(s / 60);
  return fmt::format("{}:{:04.1f}", minutes, s - 60.0f * static_cast<float>(minutes));
}

void add_watch_buttons(eng::World& world) {
  for (const auto& [inner, outer] : kResultPanels) {
    // The path inside a card is tried first and the plain panel only when that is absent. A panel
    // that already has its button is passed over, so a second call adds nothing.
    eng::GameObject* panel = world.find(inner);
    if (!panel) panel = world.find(outer);
    if (!panel || panel->find("watch_btn")) continue;
    // In the card's corner, clear of its title.
    eng::Button& b = eng::ui::button(*panel, "watch_btn", "WATCH", A::top_right(), {-80, -36}, {130, 48}, kOff);
    if (eng::GameObject* label = b.game_object().find("label"))
      if (auto* t = label->get<eng::Text>()) t->font_size = 24;
    auto& w = b.game_object().add<WatchButton>();
    eng::ui::bind(b, w, &WatchButton::watch);
  }
}

// The driving controls would only puzzle someone watching: the pedals and pads
// are cleared and let go (left in place, as the level shows and hides them on
// its own), the steering wheel and the gear lever hidden.
void hide_driving_controls(eng::World& world) {
  for (HoldButton* b : world.find_all<HoldButton>(true)) {
    b->set_interactable(false);
    // Only the alpha is cleared, so the object itself stays active. Its children draw on their own
    // and have to be switched off separately.
    if (auto* image = b->game_object().get<eng::Image>()) image->color.a = 0;
    for (eng::GameObject* child : b->game_object().children()) child->set_active(false);
  }
  for (eng::SteeringWheelControl* s : world.find_all<eng::SteeringWheelControl>()) s->game_object().set_active(false);
  for (GearLeverLook* g : world.find_all<GearLeverLook>()) g->game_object().set_active(false);
}

// op is a WatchBar method taking an int and arg is the value bound to it, so one method serves a
// whole row of buttons.
eng::GameObject* bar_button(eng::GameObject& bar, WatchBar& w, const std::string& name, const std::string& label,
                            float x, float width, void (WatchBar::*op)(int), int arg) {
  eng::Button& b = eng::ui::button(bar, name, label, A::center(), {x, 0}, {width, 84}, kOff);
  eng::ui::bind(b, w, op, arg);
  return &b.game_object();
}

void build_watch_bar(eng::World& world) {
  // The canvas doubles as the mark that a bar is up: another playback start in the same world
  // finds it and builds nothing.
  if (world.find("WatchCanvas")) return;
  hide_driving_controls(world);
  // Over the level's own result panel, which the run ends on.
  eng::GameObject& canvas = eng::ui::canvas(world, "WatchCanvas", kOverResults);
  eng::Image& strip = eng::ui::image(canvas, "watch_bar", A::bottom(), {0, 80}, {1560, 120}, kBar);
  eng::GameObject& bar = strip.game_object();
  auto& w = bar.add<WatchBar>();
  // The loop index is passed to camera as a View and is also the button's place in view_buttons,
  // so this table must keep the order of View.
  const std::pair<const char*, const char*> views[] = {
      {"chase_btn", "CHASE"}, {"side_btn", "SIDE"}, {"orbit_btn", "ORBIT"}};
  for (int i = 0; i < 3; ++i)
    w.view_buttons.emplace_back(*bar_button(bar, w, views[i].first, views[i].second,
                                            -640.0f + 200.0f * static_cast<float>(i), 180, &WatchBar::camera, i));
  // Here the index selects from kSpeeds: entry 1, 1/2x, gives 0.5. The centres run from 20 to 470,
  // so the last button ends at 540, short of EXIT, which begins at 570.
  const std::pair<const char*, const char*> speeds[] = {
      {"pause_btn", "PAUSE"}, {"half_btn", "1/2x"}, {"normal_btn", "1x"}, {"double_btn", "2x"}};
  for (int i = 0; i < 4; ++i)
    w.speed_buttons.emplace_back(*bar_button(bar, w, speeds[i].first, speeds[i].second,
                                             20.0f + 150.0f * static_cast<float>(i), 140, &WatchBar::speed, i));
  eng::Button& exit = eng::ui::button(bar, "exit_btn", "EXIT", A::center(), {660, 0}, {180, 84}, kOff);
  eng::ui::bind(exit, w, &WatchBar::exit);
  w.clock = eng::ui::text(bar, "clock", "", A::top(), {0, 36}, {700, 50}, 36, eng::TextAlignment::middle_center,
                          eng::Color::white());
}

}  // namespace

void WatchButton::register_operations(eng::OperationTable& ops) { ops.add("watch", &WatchButton::watch); }

void WatchButton::watch() {
  // Ended before last_run is asked, so that the run still being recorded can be the one played.
  end_recording();
  const LastRun* run = last_run();
  std::string error;
  // The short circuit keeps play from being reached without a run. Only play fills error, hence
  // the separate text for a missing run.
  if (!run || !play(run->replay, error)) eng::log::warning("watch: {}", run ? error : "no run to watch");
}

void WatchBar::register_operations(eng::OperationTable& ops) {
  ops.add("camera", &WatchBar::camera);
  ops.add("speed", &WatchBar::speed);
  ops.add("exit", &WatchBar::exit);
}

// Only the highlights are set here, CHASE and 1x by default; the camera stays as the scene has it.
void WatchBar::start() {
  light(view_buttons, view_);
  light(speed_buttons, speed_);
}

// Recolours the whole row, so the button lit before goes back to kOff without being remembered.
void WatchBar::light(const std::vector<eng::Ref<eng::GameObject>>& buttons, int lit) {
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (eng::GameObject* b = buttons[i].get())
      if (auto* image = b->get<eng::Image>()) image->color = static_cast<int>(i) == lit ? kOn : kOff;
  }
}

void WatchBar::camera(int view) {
  CameraSwitcher* views = world().find_first<CameraSwitcher>();
  // Returns before view_ changes, so the highlight never names a view that was not asked of the
  // switcher.
  if (!views || view < chase || view > orbit) return;
  view_ = view;
  if (view == side) {
    if (auto* follow = views->game_object().get<Camera_follow>()) follow->offset = kSideOffset;
  }
  // driving_camera lists its views as chase, orbit, follow, while View counts side before orbit.
  // The last two therefore swap: side (1) shows entry 2, the follow camera moved beside the car,
  // and orbit (2) shows entry 1.
  views->show(view == chase ? 0 : view == orbit ? 1 : 2);
  light(view_buttons, view_);
}

void WatchBar::speed(int index) {
  // This check keeps speed_ a valid index for time_scale(), which reads kSpeeds unchecked.
  if (index < 0 || index >= static_cast<int>(std::size(kSpeeds))) return;
  speed_ = index;
  light(speed_buttons, speed_);
}

void WatchBar::exit() { load_scene(world(), BuildIndex::main_menu); }

void WatchBar::update() {
  // Written on each update, so a new speed_ takes effect here and not in speed().
  world().time().time_scale = time_scale();
  // The minimum holds the clock at the run's length if the played steps go past it.
  if (eng::Text* t = clock.get())
    t->set_text(fmt::format("REPLAY  {} / {}", clock_of(std::min(played_steps(), playback_steps())),
                            clock_of(playback_steps())));
}

// Without this the scale of a removed bar, 0 after PAUSE, would stay on the world's clock.
void WatchBar::on_destroy() { world().time().time_scale = 1; }

// The handlers capture nothing and ask for the current world when called, so one registration
// serves later scenes too.
void add_watching() {
  on_run_started([](const RunSetup&, eng::GameObject&) {
    if (eng::World* w = eng::World::current()) add_watch_buttons(*w);
  });
  on_playback_started([](const Replay&, eng::GameObject&) {
    if (eng::World* w = eng::World::current()) build_watch_bar(*w);
  });
}

}  // namespace game::replay
