/*
 * Builds and validates the data an Animator plays, and evaluates its property tracks. The adders
 * log and return false on bad input, leaving the controller unchanged. States and parameters must
 * be added before the transitions that name them, and events put in a state before add_state()
 * takes it, since that is where they are sorted. The Animator relies on these checks when it
 * follows a transition and does not test its lookups again.
 */
#include "engine/media/animator_controller.h"

#include <algorithm>

#include "engine/core/log.h"

namespace eng {

PropertyValue interpolate(const PropertyValue& a, const PropertyValue& b, float t) {
  // Keys of different kinds can't be blended, so the earlier value holds until the next key.
  if (a.index() != b.index()) return a;
  if (const float* fa = std::get_if<float>(&a)) return lerp(*fa, std::get<float>(b), t);
  if (const Vec3* va = std::get_if<Vec3>(&a)) return lerp(*va, std::get<Vec3>(b), t);
  return lerp(std::get<Color>(a), std::get<Color>(b), t);
}

// Needs keys sorted by time, as add_state() leaves them.
PropertyValue PropertyTrack::evaluate(float time) const {
  if (keys.empty()) return 0.0f;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The two checks above keep next off both ends, so prev exists. With keys at 1 s and 3 s, time
  // 1.5 gives f = 0.5 / 2 = 0.25. Of several inner keys at one time the last becomes prev, which
  // makes the value jump there.
  auto next =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const PropertyKey& k) { return t < k.time; });
  auto prev = next - 1;
  const float span = next->time - prev->time;
  const float f = span > 0 ? (time - prev->time) / span : 1.0f;
  return interpolate(prev->value, next->value, f);
}

bool AnimatorController::add_state(AnimatorState state) {
  if (state.name.empty() || find_state(state.name) >= 0) {
    log::error("animator controller: state name \"{}\" is empty or already used", state.name);
    return false;
  }
  for (PropertyTrack& track : state.tracks) {
    // A stable sort keeps keys, and events below, of equal time in the order added.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const PropertyKey& a, const PropertyKey& b) { return a.time < b.time; });
  }
  std::stable_sort(state.events.begin(), state.events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  states_.push_back(std::move(state));
  // The first state added is the default until set_default_state() picks another.
  if (default_state_ < 0) default_state_ = 0;
  return true;
}

bool AnimatorController::add_trigger(std::string name) {
  if (name.empty() || find_parameter(name)) {
    log::error("animator controller: parameter name \"{}\" is empty or already used", name);
    return false;
  }
  parameters_.push_back({std::move(name), AnimatorParameter::Kind::trigger, false});
  return true;
}

bool AnimatorController::add_bool(std::string name, bool default_value) {
  if (name.empty() || find_parameter(name)) {
    log::error("animator controller: parameter name \"{}\" is empty or already used", name);
    return false;
  }
  parameters_.push_back({std::move(name), AnimatorParameter::Kind::boolean, default_value});
  return true;
}

bool AnimatorController::check_condition(const AnimatorTransition& t, const AnimatorCondition& c) const {
  const AnimatorParameter* p = find_parameter(c.parameter);
  // Conditions other than trigger test a bool.
  const auto wanted =
      c.kind == AnimatorCondition::Kind::trigger ? AnimatorParameter::Kind::trigger : AnimatorParameter::Kind::boolean;
  if (p && p->kind == wanted) return true;
  log::error("animator controller: transition \"{}\" -> \"{}\": parameter \"{}\" {}",
             t.from.empty() ? "(any state)" : t.from, t.to, c.parameter,
             p ? "is of the wrong kind for its condition" : "is unknown");
  return false;
}

bool AnimatorController::add_transition(AnimatorTransition transition) {
  const bool from_ok = transition.from.empty() || find_state(transition.from) >= 0;
  if (!from_ok || find_state(transition.to) < 0) {
    log::error("animator controller: transition \"{}\" -> \"{}\" names an unknown state", transition.from,
               transition.to);
    return false;
  }
  // One bad condition refuses the whole transition; storing it without that condition would let it
  // fire too easily.
  for (const AnimatorCondition& c : transition.conditions) {
    if (!check_condition(transition, c)) return false;
  }
  transitions_.push_back(std::move(transition));
  return true;
}

bool AnimatorController::set_default_state(std::string_view name) {
  const int i = find_state(name);
  if (i < 0) {
    log::error("animator controller: no state \"{}\" to start in", name);
    return false;
  }
  default_state_ = i;
  return true;
}

int AnimatorController::find_state(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// The pointer goes into parameters_, so a later add_trigger() or add_bool() may invalidate it.
const AnimatorParameter* AnimatorController::find_parameter(std::string_view name) const {
  for (const AnimatorParameter& p : parameters_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

}  // namespace eng

namespace eng {

bool add_event(AnimatorState& state, float time, std::string_view type, const Operation* op, OpArg arg) {
  if (!op) {
    log::error(
        "animation event at {} s in state \"{}\": the member function is not a registered operation of {}; "
        "not added",
        time, state.name, type);
    return false;
  }
  const ArgKind given = kind_of(arg);
  // An int is accepted where a float is wanted, but not the reverse; the argument is stored as
  // given.
  if (op->kind != given && !(op->kind == ArgKind::float_ && given == ArgKind::int_)) {
    log::error("animation event at {} s in state \"{}\": operation {}.{} takes {} but is given {}; not added", time,
               state.name, type, op->name, arg_kind_name(op->kind), arg_kind_name(given));
    return false;
  }
  // The event keeps the operation's name rather than op, so firing looks it up again.
  state.events.push_back({time, op->name, std::move(arg)});
  return true;
}

}  // namespace eng
