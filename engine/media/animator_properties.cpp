// Property tracks: the setter registry and applying a state's tracks.
#include <cmath>
#include <map>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/media/animator.h"

namespace eng {

namespace {

// On a kind mismatch it fills `error` and returns before `apply` runs, so the transform keeps its
// old value.
bool set_vec3(const PropertyValue& value, std::string& error, auto&& apply) {
  const Vec3* v = std::get_if<Vec3>(&value);
  if (!v) {
    error = "needs a Vec3 value";
    return false;
  }
  apply(*v);
  return true;
}

// Built on the first call, so a registration made during static initialisation already finds the
// three built-in entries. The transparent comparator lets has_property look up a string_view
// without building a string.
std::map<std::string, PropertySetter, std::less<>>& setters() {
  static std::map<std::string, PropertySetter, std::less<>> all = {
      {"position", [](GameObject& o, const PropertyValue& v,
                      std::string& e) { return set_vec3(v, e, [&](Vec3 p) { o.transform().set_local_position(p); }); }},
      {"scale", [](GameObject& o, const PropertyValue& v,
                   std::string& e) { return set_vec3(v, e, [&](Vec3 s) { o.transform().set_local_scale(s); }); }},
      {"euler_angles",
       [](GameObject& o, const PropertyValue& v, std::string& e) {
         return set_vec3(v, e, [&](Vec3 d) { o.transform().set_local_euler_angles(d); });
       }},
  };
  return all;
}

}  // namespace

void Animator::register_property(std::string name, PropertySetter setter) {
  // A name that is already registered, including a built-in one, gets the new setter.
  setters().insert_or_assign(std::move(name), std::move(setter));
}

bool Animator::has_property(std::string_view name) { return setters().find(name) != setters().end(); }

void Animator::apply_tracks() {
  const AnimatorState& s = *state();
  // In a looping state of length 2, time 5 samples the tracks at 1. The length check keeps fmod
  // from dividing by zero and giving NaN.
  const float t = s.loop && s.length > 0 ? std::fmod(time_, s.length) : time_;
  for (std::size_t i = 0; i < s.tracks.size(); ++i) {
    // track_failed_ is indexed like the state's tracks, so it needs an entry for each of them.
    if (!track_failed_[i]) apply_track(i, s.tracks[i], t);
  }
}

void Animator::apply_track(std::size_t index, const PropertyTrack& track, float time) {
  GameObject* target = track.path.empty() ? &game_object() : game_object().find(track.path);
  std::string error;
  if (!target) {
    error = fmt::format("no child \"{}\"", track.path);
  } else if (auto it = setters().find(track.property); it == setters().end()) {
    error = "no such property";
  } else if (!it->second(*target, track.evaluate(time), error) && error.empty()) {
    error = "the setter refused the value";
  }
  // The error text decides, not the setter's result: a setter that returns true but leaves a
  // message still counts as failed. The flag set below stops later frames from retrying the track
  // and logging again.
  if (error.empty()) return;
  track_failed_[index] = true;
  log::error("animator on \"{}\", state \"{}\": track \"{}\" on \"{}\" skipped: {}", game_object().name(),
             state()->name, track.property, track.path, error);
}

}  // namespace eng
