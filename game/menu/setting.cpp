/*
 * Keeps the menu's sound levels in step between the stored preferences, the audio sources and the
 * widgets, and plays the menu's music, clicks and engine sounds. Setting::start applies the stored
 * levels and starts the music timer; after that, handlers registered by name do the work, and a
 * level change reaches the preferences and its source in the same call. Music and game sound share
 * one set of stepping methods through Stepped, a bundle of references to their fields. The engine
 * source carries ignition and then idle, joined by a delayed call that has to be cancelled
 * whenever the source is put to another use.
 */
#include "game/menu/setting.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/prefs/prefs.h"
#include "engine/vehicle/vehicle_settings.h"
#include "game/garage/driven_car.h"
#include "game/menu/garage_interface.h"
#include "game/profile/pref_keys.h"

namespace game {
namespace {

// Indices into Setting::sfx. Setting::start gives the whole range 3 to 9 the ambient level, so a
// click source in kClicks has to lie inside that range to follow it.
constexpr int kMusicSource = 0, kEngineSource = 1, kAmbientSource = 3, kLastClickSource = 9;
constexpr int kRotatedTracks = 6;
constexpr float kRotationPeriod = 1;

struct Click {
  std::string_view name;
  int source;
};
// Names are compared exactly, case included, so a spelling here has to match the string passed to
// sfx_click.
constexpr Click kClicks[] = {{"next_car", 4}, {"perv_car", 4},  {"btnclick", 5}, {"startbtn", 6},
                             {"backbtn", 7},  {"carselect", 8}, {"buycash", 9}};

// An index without a bar is ignored. Level 20 lights bars 0 to 20, which takes 21 images; a
// shorter list just shows fewer.
void show_bar(std::vector<eng::Ref<eng::Image>>& bars, int index, bool on) {
  if (index < 0 || index >= static_cast<int>(bars.size())) return;
  if (eng::Image* bar = bars[static_cast<std::size_t>(index)].get()) bar->set_enabled(on);
}

// Null stands both for an index outside the list and for an empty entry, so callers need one test
// for the two cases.
template <class Clips>
std::shared_ptr<eng::AudioClip> clip_at(const Clips& clips, int index) {
  if (index < 0 || index >= static_cast<int>(clips.size())) return nullptr;
  return clips[static_cast<std::size_t>(index)];
}

}  // namespace

float stored_level(std::string_view key, float fallback) {
  // Asking for the key first keeps a stored 0 as a real level instead of taking it for a missing
  // one.
  return eng::prefs().has_key(key) ? eng::prefs().get_float(key) : fallback;
}

// Rounding brings a level stored as level / 20 back to the same integer even if the float product
// lands slightly under it. 0.2 gives 4; 0.33 gives 6.6 and so 7.
int level_of_volume(float volume) { return static_cast<int>(std::lround(volume * kLevelSteps)); }

int click_source(std::string_view name) {
  for (const Click& c : kClicks) {
    if (c.name == name) return c.source;
  }
  return -1;
}

void rotate_music(eng::AudioSource& music, const std::vector<std::shared_ptr<eng::AudioClip>>& tracks) {
  // A playing track is left to finish, which lets the timer call this every second. The empty list
  // is turned away before a draw over no tracks.
  if (music.is_playing() || tracks.empty()) return;
  // A list of four is drawn from whole, a list of nine only from its first six.
  const int count = std::min(kRotatedTracks, static_cast<int>(tracks.size()));
  music.clip = tracks[static_cast<std::size_t>(eng::default_random().range_int(0, count))];
  music.play();
}

void Setting::register_operations(eng::OperationTable& ops) {
  ops.add("music_volume_add", &Setting::music_volume_add);
  ops.add("music_volume_minus", &Setting::music_volume_minus);
  ops.add("game_sound_volume_add", &Setting::game_sound_volume_add);
  ops.add("game_sound_volume_minus", &Setting::game_sound_volume_minus);
  ops.add("engine_sound_value_change", &Setting::engine_sound_value_change);
  ops.add("ambient_value_change", &Setting::ambient_value_change);
  ops.add("change_control_side", &Setting::change_control_side);
  ops.add("change_control", &Setting::change_control);
  ops.add("change_ghosts", &Setting::change_ghosts);
  ops.add("music_change_on_btn_now", &Setting::music_change_on_btn_now);
  ops.add("change_music_on_its_own", &Setting::change_music_on_its_own);
  ops.add("sfx_click", &Setting::sfx_click);
  ops.add("car_ignition_on_btn_now", &Setting::car_ignition_on_btn_now);
  ops.add("car_engine_idle", &Setting::car_engine_idle);
  ops.add("stop_engine", &Setting::stop_engine);
}

// An index outside the array gives null, so the -1 of click_source can be passed straight in and
// callers test only the pointer.
eng::AudioSource* Setting::source(int index) const {
  return index >= 0 && index < static_cast<int>(sfx.size()) ? sfx[static_cast<std::size_t>(index)].get() : nullptr;
}

void Setting::set_volume(int index, float volume) {
  if (eng::AudioSource* s = source(index)) s->volume = volume;
}

void Setting::start() {
  instance = this;
  load_stepped(music_level(), kDefaultMusicLevel);
  const float engine = stored_level(pref_keys::engine_sound, kDefaultEngineLevel);
  // Set without notifying, so that loading does not go through the change handler, which would
  // store a mere default as if it had been chosen.
  if (eng::Slider* s = engine_sound_slider.get()) s->set_value_without_notify(engine);
  set_volume(kEngineSource, engine);
  const float ambient = stored_level(pref_keys::ambient, kDefaultAmbientLevel);
  if (eng::Slider* s = ambient_slider.get()) s->set_value_without_notify(ambient);
  // The click sources take the ambient level only here; ambient_value_change moves source 3 alone.
  for (int i = kAmbientSource; i <= kLastClickSource; ++i) set_volume(i, ambient);
  load_stepped(game_level(), kDefaultGameSoundLevel);
  invoke_repeating(&Setting::change_music_on_its_own, kRotationPeriod, kRotationPeriod);
}

// Stepped is passed by value, but its value and bars are references, so the assignment reaches the
// component's own field. The source gets the exact stored volume, and only the bars use the
// rounded level: 0.2 becomes level 4 and lights bars 0 to 4. Bars above the level are not put out
// here.
void Setting::load_stepped(Stepped level, float fallback) {
  const float volume = stored_level(level.key, fallback);
  set_volume(level.source, volume);
  level.value = level_of_volume(volume);
  for (int i = 0; i <= level.value; ++i) show_bar(level.bars, i, true);
}

// The limit is tested before the step and only the new level's bar is lit, so this counts on steps
// of 1. From level 4 it lights bar 5 and stores 0.25.
void Setting::step_add(Stepped level, int value) {
  if (level.value > kLevelSteps - 1) return;
  level.value += value;
  show_bar(level.bars, level.value, true);
  const float volume = static_cast<float>(level.value) / kLevelSteps;
  eng::prefs().set_float(level.key, volume);
  set_volume(level.source, volume);
}

void Setting::step_minus(Stepped level, int value) {
  if (level.value < 2 || level.value > kLevelSteps) return;
  // The bar of the current level goes out before the level drops; afterwards the index would name
  // a bar that must stay lit. From level 5, bar 5 goes out and 4 / 20 = 0.2 is stored.
  show_bar(level.bars, level.value, false);
  level.value -= value;
  const float volume = static_cast<float>(level.value) / kLevelSteps;
  eng::prefs().set_float(level.key, volume);
  set_volume(level.source, volume);
}

void Setting::music_volume_add(int value) { step_add(music_level(), value); }
void Setting::music_volume_minus(int value) { step_minus(music_level(), value); }
void Setting::game_sound_volume_add(int value) { step_add(game_level(), value); }
void Setting::game_sound_volume_minus(int value) { step_minus(game_level(), value); }

void Setting::engine_sound_value_change() {
  const eng::Slider* s = engine_sound_slider.get();
  if (!s) return;
  eng::prefs().set_float(pref_keys::engine_sound, s->value());
  set_volume(kEngineSource, s->value());
}

void Setting::ambient_value_change() {
  const eng::Slider* s = ambient_slider.get();
  if (!s) return;
  eng::prefs().set_float(pref_keys::ambient, s->value());
  set_volume(kAmbientSource, s->value());
}

void Setting::change_control_side(int value) { control_side = value; }

void Setting::change_control(int value) {
  control_option = value;
  eng::VehicleSettings::mobile_controller =
      value == 1 ? eng::VehicleSettings::kSteeringWheel : eng::VehicleSettings::kTouchScreen;
}

// The stored flag has the opposite sense of the argument: 0 stores 1 (ghosts off), and any other
// value stores 0.
void Setting::change_ghosts(int shown) { eng::prefs().set_int(pref_keys::ghostsoff, shown == 0 ? 1 : 0); }

void Setting::music_change_on_btn_now(int value) {
  eng::AudioSource* music = source(kMusicSource);
  std::shared_ptr<eng::AudioClip> track = clip_at(in_game_music_list, value);
  // Checked before anything changes, so a bad index leaves the current track and both labels as
  // they were.
  if (!music || !track) return;
  music->clip = track;
  music->play();
  for (const auto& label : {music_name, music_name1}) {
    if (eng::Text* t = label.get()) t->text = track->name;
  }
}

void Setting::change_music_on_its_own() {
  if (eng::AudioSource* music = source(kMusicSource)) rotate_music(*music, in_game_music_list);
}

void Setting::sfx_click(const std::string& name) {
  eng::AudioSource* s = source(click_source(name));
  if (s && s->clip) s->play_one_shot(s->clip);
}

void Setting::car_ignition_on_btn_now() {
  eng::AudioSource* engine = source(kEngineSource);
  std::shared_ptr<eng::AudioClip> ignition = clip_at(ignition_sounds, driven_car(kDefaultGarageCar));
  if (!engine || !ignition) return;
  // Without this, a second press would leave the first idle call pending. With a 2 s ignition
  // pressed again after 1 s, idle would cut in 1 s into the new ignition.
  cancel_invoke(&Setting::car_engine_idle);
  // car_engine_idle leaves looping on, and the ignition has to play once.
  engine->loop = false;
  engine->clip = ignition;
  engine->play();
  invoke(&Setting::car_engine_idle, ignition->length);
}

void Setting::car_engine_idle() {
  // This can also be called by name while a delayed call is pending; cancelling keeps that call
  // from starting the idle clip over.
  cancel_invoke(&Setting::car_engine_idle);
  eng::AudioSource* engine = source(kEngineSource);
  std::shared_ptr<eng::AudioClip> idle = clip_at(idle_sound, driven_car(kDefaultGarageCar));
  if (!engine || !idle) return;
  engine->clip = idle;
  engine->loop = true;
  engine->play();
}

void Setting::stop_engine() {
  // Cancelled even when there is no source to stop; a pending idle would otherwise start the
  // engine again after the stop.
  cancel_invoke(&Setting::car_engine_idle);
  if (eng::AudioSource* engine = source(kEngineSource)) {
    engine->stop();
    engine->loop = false;
  }
}

void MusicPlayer::register_operations(eng::OperationTable& ops) {
  ops.add("change_music_on_its_own", &MusicPlayer::change_music_on_its_own);
}

void MusicPlayer::start() {
  // The level is read once, so a later change to the stored music level does not reach this source
  // until start runs again.
  if (eng::AudioSource* s = sfx.get()) s->volume = stored_level(pref_keys::music, kDefaultMusicLevel);
  invoke_repeating(&MusicPlayer::change_music_on_its_own, kRotationPeriod, kRotationPeriod);
}

void MusicPlayer::change_music_on_its_own() {
  if (eng::AudioSource* s = sfx.get()) rotate_music(*s, in_game_music_list);
}

void panelsounds::register_operations(eng::OperationTable& ops) {
  ops.add("PlaySound", &panelsounds::PlaySound);
  ops.add("StopSound", &panelsounds::StopSound);
}

void panelsounds::start() {
  if (eng::AudioSource* s = thisAudioSource.get()) s->volume = stored_level(pref_keys::ambient, kDefaultAmbientLevel);
}

void panelsounds::PlaySound() {
  // playable is false by default, so the panel stays silent until something sets it.
  if (eng::AudioSource* s = thisAudioSource.get(); s && playable) s->play();
}

}  // namespace game
