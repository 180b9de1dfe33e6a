#pragma once
// The settings panel's controller and the menu's sound: four levels, the
// driving control choices, the music rotation, the interface clicks and the
// engine of the car on display.
//
// Sources (sfx): 0 music; 1 engine (ignition, then idle); 2 game sound;
// 3 ambient; 4 next / previous car; 5 button; 6 start; 7 back; 8 car
// selection; 9 cash purchase.
//
// Levels, stored as floats 0..1:
//   "music"        default 0.2, sfx[0], in twentieths through the +/- buttons;
//   "gamesound"    default 1.0 (the level a new player hears), sfx[2], the same;
//   "engine_sound" default 1.0, sfx[1], a slider;
//   "ambient"      default 0.35, sfx[3] (and sfx[4..9] when the panel starts), a slider.
// A twentieths level lights bars 0..level. Plus does nothing above 19; minus
// does nothing below 2 or above 20; with steps of 1 the buttons keep the level
// in 1..20, so they never silence a source (a stored 0 lights bar 0 only and
// minus then does nothing).
//
// control_side (pedals on the right unless 2, which the settings' PEDALS: LEFT
// chooses) and control_option (1 steering wheel, else touch buttons) live for
// the process, start at 1 and are not stored; change_control also sets the vehicle layer's mobile control mode.
//
// Every second from 1 s after start, a silent music source gets a track drawn
// from the first six and plays it. Failures to reach a source are ignored.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/profile/pref_keys.h"
#include "game/session/session.h"

namespace game {

inline constexpr int kLevelSteps = 20;
inline constexpr float kDefaultMusicLevel = 0.2f;
inline constexpr float kDefaultGameSoundLevel = 1.0f;  // what the parking levels play with no key
inline constexpr float kDefaultEngineLevel = 1.0f;
inline constexpr float kDefaultAmbientLevel = 0.35f;

class Setting : public eng::Component {
  KB_COMPONENT(Setting)
 public:
  eng::Ref<eng::Slider> engine_sound_slider;
  eng::Ref<eng::Slider> ambient_slider;
  std::array<eng::Ref<eng::AudioSource>, 10> sfx;
  std::vector<std::shared_ptr<eng::AudioClip>> in_game_music_list;
  std::vector<std::shared_ptr<eng::AudioClip>> ignition_sounds;
  std::vector<std::shared_ptr<eng::AudioClip>> idle_sound;
  static inline int& control_side = session_value<int>(1);
  static inline int& control_option = session_value<int>(1);
  static inline InstanceSlot<Setting>& instance = session_instance<Setting>();
  eng::Ref<eng::Text> music_name;
  eng::Ref<eng::Text> music_name1;
  std::vector<eng::Ref<eng::Image>> music_volume_images;
  std::vector<eng::Ref<eng::Image>> game_sound_volume_images;
  int music_volume_value = 1;
  int game_volume_value = 1;

  static void register_operations(eng::OperationTable& ops);
  void music_volume_add(int value);
  void music_volume_minus(int value);
  void game_sound_volume_add(int value);
  void game_sound_volume_minus(int value);
  void engine_sound_value_change();
  void ambient_value_change();
  void change_control_side(int value);
  void change_control(int value);
  void music_change_on_btn_now(int value);
  void change_music_on_its_own();
  // "next_car", "perv_car", "btnclick", "startbtn", "backbtn", "carselect",
  // "buycash"; any other name plays nothing.
  void sfx_click(const std::string& name);
  void car_ignition_on_btn_now();
  void car_engine_idle();
  // The garage closing: the display car's engine stops, with its pending idle.
  void stop_engine();

 protected:
  void start() override;

 private:
  struct Stepped {
    int& value;
    std::vector<eng::Ref<eng::Image>>& bars;
    std::string_view key;
    int source;
  };
  Stepped music_level() { return {music_volume_value, music_volume_images, pref_keys::music, 0}; }
  Stepped game_level() { return {game_volume_value, game_sound_volume_images, pref_keys::gamesound, 2}; }
  void load_stepped(Stepped level, float fallback);
  void step_add(Stepped level, int value);
  void step_minus(Stepped level, int value);
  void set_volume(int source, float volume);
  eng::AudioSource* source(int index) const;
};

// The source sfx_click plays for a click name, or -1.
int click_source(std::string_view name);
// The twentieths level of a stored volume, rounded to nearest.
int level_of_volume(float volume);

// The menu music alone (screens without the settings panel).
class MusicPlayer : public eng::Component {
  KB_COMPONENT(MusicPlayer)
 public:
  eng::Ref<eng::AudioSource> sfx;
  std::vector<std::shared_ptr<eng::AudioClip>> in_game_music_list;

  static void register_operations(eng::OperationTable& ops);
  void change_music_on_its_own();

 protected:
  void start() override;
};

// A panel's own sound at the ambient level.
class panelsounds : public eng::Component {
  KB_COMPONENT(panelsounds)
 public:
  bool playable = false;
  eng::Ref<eng::AudioSource> thisAudioSource;

  static void register_operations(eng::OperationTable& ops);
  void PlaySound();
  void StopSound() {}

 protected:
  void start() override;
};

// The stored level of `key`, or `fallback` when absent.
float stored_level(std::string_view key, float fallback);
// A silent music source gets a random track of the first six and plays.
void rotate_music(eng::AudioSource& music, const std::vector<std::shared_ptr<eng::AudioClip>>& tracks);

}  // namespace game
