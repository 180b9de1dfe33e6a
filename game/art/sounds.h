#pragma once
// The game's sounds (mono, 22050 Hz). build_sounds() names every clip with its
// length; a clip's samples are synthesised the first time it is played (or
// loaded from the art cache, art_cache.h, when an earlier run made them), so a
// run that plays nothing makes nothing. Clip library names (libraries.h):
//   "engine_idle/<car key>"      a seamless engine idle loop per roster car
//   "ignition/<car key>"         starter, catch and settle, ending at idle
//   "count_beep", "count_start"  the race countdown
//   "ui/next_car", "ui/perv_car", "ui/btnclick", "ui/startbtn", "ui/backbtn",
//   "ui/carselect", "ui/buycash" the interface clicks, by the settings' click name
//   "music/0" .. "music/5"       looping tracks (each clip's name is its title)
//   "hit", "crash", "win", "fail", "finish", "count_stats", "panel_off", "xp_tick",
//   "ambience", "wind" and "skid" (loops), "gear_shift", "hazard/<kind>_up", "hazard/<kind>_down" for the kinds
//   barrier, lifter, hydra, spike, half, and "hazard/alarm".
#include <memory>
#include <string>
#include <vector>

#include "engine/media/audio_clip.h"
#include "game/art/car_specs.h"

namespace game::art {

struct NamedClip {
  std::string key;
  std::shared_ptr<eng::AudioClip> clip;
};

// Every clip, each made on first play.
std::vector<NamedClip> build_sounds();

// The generators themselves: each call synthesises the clip now.
std::shared_ptr<eng::AudioClip> engine_idle_clip(const CarSpec& car);
std::shared_ptr<eng::AudioClip> ignition_clip(const CarSpec& car);
// Track n of 0..5; its clip is named by its title.
std::shared_ptr<eng::AudioClip> music_track(int n);
int music_track_count();
std::string music_title(int n);
float music_seconds(int n);

// The interface click names the settings play.
const std::vector<std::string>& ui_click_names();
const std::vector<std::string>& hazard_kinds();

}  // namespace game::art
