/*
 * Gives a car its sound sources as child objects and hands them to its controller. Loops start
 * playing at once at zero volume, while the one-shot sources wait at full volume for a clip to
 * play.
 */
#include "game/garage/car_sounds.h"

#include <string>

#include "engine/core/world.h"
#include "engine/media/audio_source.h"
#include "engine/vehicle/car_controller.h"
#include "game/art/art.h"
#include "game/art/car_specs.h"

namespace game {
namespace {

eng::AudioSource& sound_child(eng::GameObject& car, const char* name, std::shared_ptr<eng::AudioClip> clip, bool loop) {
  eng::GameObject& o = car.world().create(name, &car);
  eng::AudioSource& s = o.add<eng::AudioSource>();
  s.clip = std::move(clip);
  s.loop = loop;
  s.play_on_awake = loop;  // loops run silent until the controller turns them up
  s.volume = 0;
  return s;
}

}  // namespace

bool attach_car_sounds(eng::GameObject& car, std::string_view car_name) {
  auto* controller = car.get<eng::CarController>();
  const art::CarSpec* look = art::find_car_spec(car_name);
  // Both checks come before the first child is created, so a refusal leaves the car untouched.
  if (!controller || !look) return false;
  art::build_art();
  // The engine and idle sources share this clip but stay separate, so the controller can set each
  // one's volume on its own.
  auto idle = art::clip("engine_idle/" + std::string(look->key));
  controller->engine_sound = &sound_child(car, "engine_sound", idle, true);
  controller->idle_sound = &sound_child(car, "idle_sound", idle, true);
  controller->skid_sound = &sound_child(car, "skid_sound", art::clip("skid"), true);
  controller->wind_sound = &sound_child(car, "wind_sound", art::clip("wind"), true);
  // One-shot sources hold no clip of their own; the controller receives it separately. The volume
  // must be raised afterwards because sound_child() leaves it at zero.
  eng::AudioSource& crash = sound_child(car, "crash_sound", nullptr, false);
  crash.volume = 1;
  controller->crash_sound = &crash;
  controller->crash_clip = art::clip("crash");
  eng::AudioSource& gears = sound_child(car, "gear_shift_sound", nullptr, false);
  gears.volume = 1;
  controller->gear_shift_sound = &gears;
  controller->gear_shift_clip = art::clip("gear_shift");
  return true;
}

}  // namespace game
