// The settings panel (sound levels, driving controls, the music track) and
// the menu's ten sound sources.
#include <algorithm>

#include <fmt/format.h>

#include "engine/media/audio_source.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/slider.h"
#include "game/art/art.h"
#include "game/garage/car_templates.h"
#include "game/profile/pref_keys.h"
#include "game/scenes/main_menu_parts.h"
#include "game/scenes/main_menu_style.h"
#include "game/scenes/main_menu_widgets.h"

namespace game::main_menu {
namespace {

using namespace menu_style;
using eng::TextAlignment;
using eng::ui::text;

// Horizontal centres of the two columns, measured from the middle of the screen: sound rows on the
// left, driving and track rows on the right.
constexpr float kLeft = -440, kRight = 440;

// The sign of x picks the column's label offset. The left column puts the label's centre at -440 -
// 260 = -700, the right one at 440 - 330 = 110, so a new column centre must keep its sign
// meaningful.
void row_label(eng::GameObject& root, const std::string& name, const std::string& label, float x, float y) {
  text(root, name, label, Anchors::center(), {x - (x < 0 ? 260.0f : 330.0f), y}, {300, 60}, 36,
       TextAlignment::middle_left, kSubtle);
}

// "-", twenty-one bars (bar 0 a thin mark for the silent level), "+".
void stepped_row(Parts& p, eng::GameObject& root, const std::string& name, const std::string& label, float y,
                 std::vector<eng::Ref<eng::Image>>& bars, void (Setting::*add)(int), void (Setting::*minus)(int)) {
  row_label(root, name + "_label", label, kLeft, y);
  // Both step buttons pass 1 to their Setting method; the direction lies in which method is bound,
  // not in the argument.
  eng::ui::bind(big_button(root, name + "_minus", "-", Anchors::center(), {kLeft - 100, y}, {70, 70}, kGrey, 50),
                p.setting, minus, 1);
  // The bound is inclusive because level 0 has a bar of its own. Bars are appended in ascending
  // order, so a bar's index in the vector is its level.
  for (int i = 0; i <= kLevelSteps; ++i) {
    // Bar 1 is 16 high and bar 20 is 54. Adding h / 2 to y - 25 below stands all of them on one
    // baseline whatever their height.
    const float h = i == 0 ? 10 : 14 + 2.0f * static_cast<float>(i);
    const float x = kLeft - 40 + 16 * static_cast<float>(i);
    eng::ui::image(root, fmt::format("{}_slot{}", name, i), Anchors::center(), {x, y - 25 + h / 2}, {11, h},
                   rgb(50, 54, 66))
        .raycast_target = false;
    // The orange bar has the same place and size as its dark slot, so the slot shows wherever the
    // bar is disabled. All bars start disabled here, and Setting receives them through the vector
    // to light them.
    eng::Image& bar = eng::ui::image(root, fmt::format("{}_bar{}", name, i), Anchors::center(), {x, y - 25 + h / 2},
                                     {11, h}, kOrange);
    bar.raycast_target = false;
    bar.set_enabled(false);
    bars.push_back(&bar);
  }
  eng::ui::bind(big_button(root, name + "_plus", "+", Anchors::center(), {kLeft + 330, y}, {70, 70}, kGrey, 50),
                p.setting, add, 1);
}

// Builds the track, fill and handle and returns the slider so that the caller can store it in
// Setting. No starting value is set here.
eng::Slider& slider_row(Parts& p, eng::GameObject& root, const std::string& name, const std::string& label, float y,
                        void (Setting::*op)()) {
  row_label(root, name + "_label", label, kLeft, y);
  constexpr float kWidth = 400;
  eng::Image& track =
      eng::ui::image(root, name + "_slider", Anchors::center(), {kLeft + 115, y}, {kWidth, 24}, rgb(50, 54, 66));
  eng::Slider& s = track.game_object().add<eng::Slider>();
  eng::Image& fill = eng::ui::image(track.game_object(), "fill", Anchors::stretch(), {}, {}, kOrange);
  fill.fill_method = eng::FillMethod::horizontal;
  fill.raycast_target = false;
  eng::Image& handle = panel(track.game_object(), "handle", Anchors::center(), {}, {44, 44}, kText, 22);
  handle.raycast_target = false;
  // SliderLook gets the same width as the track; changing one without the other would put the
  // handle and fill out of step with the track.
  SliderLook& look = track.game_object().add<SliderLook>();
  look.slider = &s;
  look.fill = &fill;
  look.handle = &handle.game_object();
  look.width = kWidth;
  eng::ui::bind(s, p.setting, op);
  return s;
}

// A row of choice buttons, each calling `op` with its value, the chosen one lit.
void choice_row(Parts& p, eng::GameObject& root, const std::string& name, const std::string& label, float y,
                const std::vector<std::pair<std::string, int>>& choices, void (Setting::*op)(int), int initial,
                float width) {
  row_label(root, name + "_label", label, kRight, y);
  // The highlight lives on root, which is why build_settings gives every choice row a root object
  // of its own.
  ChoiceHighlight& lit = root.add<ChoiceHighlight>();
  lit.on = kOrange;
  lit.off = kGrey;
  lit.initial = initial;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    // The first button's left edge is at 310 and each next one starts width + 16 further on. With
    // width 230 the centres are 425 and 671; with width 66 they are 343, 425, 507 and so on.
    const float x = kRight - 130 + (width + 16) * static_cast<float>(i) + width / 2;
    eng::Button& b = big_button(root, fmt::format("{}_{}", name, i), choices[i].first, Anchors::center(), {x, y},
                                {width, 76}, kGrey, 30);
    // A press has two effects: op changes the setting, and the highlight moves to the same value.
    eng::ui::bind(b, p.setting, op, choices[i].second);
    eng::ui::bind(b, lit, &ChoiceHighlight::select, choices[i].second);
    // choices and values are parallel lists, so each image must be pushed together with its value.
    lit.choices.push_back(b.game_object().get<eng::Image>());
    lit.values.push_back(choices[i].second);
  }
}

}  // namespace

eng::GameObject& build_settings(Parts& p) {
  Screen s = screen(p.canvas, "setting_panel", "SETTINGS");
  p.menu.setting_panel = s.root;
  eng::ui::bind(*s.back, p.menu, &MenuManager::back_setting);
  // Each group stretches over the panel, so its rows keep using offsets from the panel's centre.
  eng::GameObject& sound = eng::ui::rect(*s.root, "sound", Anchors::stretch(), {}, {});
  text(sound, "heading", "SOUND", Anchors::center(), {kLeft, 200}, {600, 60}, 44, TextAlignment::middle_center, kGold);
  stepped_row(p, sound, "music", "MUSIC", 90, p.setting.music_volume_images, &Setting::music_volume_add,
              &Setting::music_volume_minus);
  stepped_row(p, sound, "game_sound", "GAME SOUND", -30, p.setting.game_sound_volume_images,
              &Setting::game_sound_volume_add, &Setting::game_sound_volume_minus);
  p.setting.engine_sound_slider = &slider_row(p, sound, "engine", "ENGINE", -150, &Setting::engine_sound_value_change);
  p.setting.ambient_slider = &slider_row(p, sound, "ambient", "AMBIENT", -270, &Setting::ambient_value_change);

  eng::GameObject& controls = eng::ui::rect(*s.root, "controls", Anchors::stretch(), {}, {});
  text(controls, "heading", "DRIVING", Anchors::center(), {kRight, 200}, {600, 60}, 44, TextAlignment::middle_center,
       kGold);
  // Any control_option other than 1 lights BUTTONS.
  choice_row(p, controls, "steering", "STEERING", 90, {{"WHEEL", 1}, {"BUTTONS", 0}}, &Setting::change_control,
             Setting::control_option == 1 ? 1 : 0, 230);
  eng::GameObject& pedals = eng::ui::rect(*s.root, "pedals", Anchors::stretch(), {}, {});
  // control_side 2 puts the pedals on the left; any other value (1 by default) on the right.
  choice_row(p, pedals, "pedals", "PEDALS", -30, {{"LEFT", 2}, {"RIGHT", 1}}, &Setting::change_control_side,
             Setting::control_side == 2 ? 2 : 1, 230);
  eng::GameObject& tracks = eng::ui::rect(*s.root, "tracks", Anchors::stretch(), {}, {});
  std::vector<std::pair<std::string, int>> numbers;
  // The clamp matters because a negative count cast to size_t would ask for an enormous
  // reservation.
  numbers.reserve(static_cast<std::size_t>(std::max(0, art::music_track_count())));
  // Labels count from 1 but values from 0: the button "1" passes 0, the number in the clip name
  // "music/0".
  for (int i = 0; i < art::music_track_count(); ++i) numbers.push_back({std::to_string(i + 1), i});
  // The initial value -1 equals none of the track values, which start at 0.
  choice_row(p, tracks, "track", "MUSIC TRACK", -150, numbers, &Setting::music_change_on_btn_now, -1, 66);
  eng::GameObject& ghosts = eng::ui::rect(*s.root, "ghosts", Anchors::stretch(), {}, {});
  // The stored preference has the opposite sense to the buttons: 1 means ghosts are off and
  // selects OFF (0), while anything else selects ON (1).
  choice_row(p, ghosts, "ghost", "GHOST", -270, {{"ON", 1}, {"OFF", 0}}, &Setting::change_ghosts,
             eng::prefs().get_int(pref_keys::ghostsoff) == 1 ? 0 : 1, 230);
  p.setting.music_name = &text(tracks, "now_playing", "", Anchors::center(), {kRight + 100, -208}, {700, 40}, 30,
                               TextAlignment::middle_center, kText);
  return *s.root;
}

void build_menu_sound(Parts& p) {
  eng::GameObject& holder = p.setting.game_object();
  // Every slot needs its source before the lines below dereference slots 3 to 9 to set their
  // clips.
  for (std::size_t i = 0; i < p.setting.sfx.size(); ++i) {
    eng::AudioSource& src = p.world.create(fmt::format("sfx{}", i), &holder).add<eng::AudioSource>();
    src.play_on_awake = false;
    p.setting.sfx[i] = &src;
  }
  const char* clicks[] = {"ui/next_car", "ui/btnclick", "ui/startbtn", "ui/backbtn", "ui/carselect", "ui/buycash"};
  // Click i goes to slot 4 + i, from "ui/next_car" in slot 4 to "ui/buycash" in slot 9, so the
  // order of the array decides which slot holds which sound.
  for (int i = 0; i < 6; ++i) p.setting.sfx[static_cast<std::size_t>(4 + i)]->clip = art::clip(clicks[i]);
  // Slot 3 is the looping ambience and the one source that starts by itself, overriding the false
  // set in the loop above.
  p.setting.sfx[3]->clip = art::clip("ambience");
  p.setting.sfx[3]->loop = true;
  p.setting.sfx[3]->play_on_awake = true;
  // The clips the art made at start-up, looked up by name (making them again would take a quarter second).
  for (int i = 0; i < art::music_track_count(); ++i)
    p.setting.in_game_music_list.push_back(art::clip(fmt::format("music/{}", i)));
  // Both lists get one entry per template, null when the car has no spec, so that an index into
  // car_templates() also fits ignition_sounds and idle_sound. Skipping a car would shift the
  // sounds of all the cars after it.
  for (const CarTemplate& t : car_templates()) {
    const art::CarSpec* spec = art::find_car_spec(t.name);
    const std::string key = spec ? std::string(spec->key) : "";
    p.setting.ignition_sounds.push_back(spec ? art::clip("ignition/" + key) : nullptr);
    p.setting.idle_sound.push_back(spec ? art::clip("engine_idle/" + key) : nullptr);
  }
}

}  // namespace game::main_menu
