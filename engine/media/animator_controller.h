#pragma once
// Animator controllers: the state machine an Animator runs, built in code by the
// scene builders and shared (shared_ptr<const AnimatorController>) by every
// animator that uses it.
//
//   auto c = std::make_shared<AnimatorController>();
//   c->add_trigger("garagein");
//   c->add_state({.name = "menu", .length = 1, .loop = true});
//   c->add_state({.name = "to_garage", .tag = "moving", .length = 0.8f});
//   c->add_state({.name = "garage", .length = 1, .loop = true});
//   c->add_transition({.from = "menu", .to = "to_garage", .conditions = {AnimatorCondition::trigger("garagein")}});
//   c->add_transition({.from = "to_garage", .to = "garage", .has_exit_time = true});  // on end
//
// States have a name, a tag, a length in seconds and a loop flag; property tracks
// (keyframed values applied to the object or a child each frame) and events (named
// operations called at times into the state). States and parameters are added
// before the transitions that name them. Transitions lead from one state, or
// from any state (empty `from`), to another; see animator.h for when they fire.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/operations.h"

namespace eng {

// A value a property track sets: a float (opacity), a Vec3 (position, scale) or a
// Color. Every key of a track holds the same kind.
using PropertyValue = std::variant<float, Vec3, Color>;
// Linear blend between two values of the same kind; a kind mismatch gives `a`.
PropertyValue interpolate(const PropertyValue& a, const PropertyValue& b, float t);

struct PropertyKey {
  float time = 0;  // seconds into the state
  PropertyValue value;
};

// Sets `property` on the object at `path` below the animator's object ("" is the
// object itself, "panel/title" a grandchild) from linearly interpolated keys.
// Before the first key the first value holds, after the last the last.
struct PropertyTrack {
  std::string path;
  std::string property;
  std::vector<PropertyKey> keys;  // sorted by time when the state is added

  PropertyValue evaluate(float time) const;
};

// Calls `operation` (with `arg`) on the first component of the animator's own
// object whose type publishes that operation, when the state's time passes `time`.
struct AnimationEvent {
  float time = 0;  // seconds into the state, 0..length
  std::string operation;
  OpArg arg;
};

struct AnimatorState {
  std::string name;
  std::string tag;
  float length = 1;  // seconds; 0 is treated as one frame (normalized time 1 at once)
  bool loop = false;
  float speed = 1;
  std::vector<PropertyTrack> tracks;
  std::vector<AnimationEvent> events;
};

// Adds an event calling `method`, an operation registered on component type T,
// at `time` seconds into `state`; the name comes from the registry:
//   add_event<LogoSpark>(state, 1.1f, &LogoSpark::spark_play);
// A method that is not a registered operation of T, or an argument it does not
// take, is logged as an error here, where the scene is built, and not added.
bool add_event(AnimatorState& state, float time, std::string_view type, const Operation* op, OpArg arg);
template <class T, class Method>
requires std::is_member_function_pointer_v<Method>
bool add_event(AnimatorState& state, float time, Method method, OpArg arg = {}) {
  const Operation* op = Operations::table_of<typename T::kb_self>().find_method(method);
  return add_event(state, time, T::static_type_name(), op, std::move(arg));
}

struct AnimatorCondition {
  enum class Kind { trigger, is_true, is_false };
  Kind kind = Kind::trigger;
  std::string parameter;

  static AnimatorCondition trigger(std::string name) { return {Kind::trigger, std::move(name)}; }
  static AnimatorCondition is_true(std::string name) { return {Kind::is_true, std::move(name)}; }
  static AnimatorCondition is_false(std::string name) { return {Kind::is_false, std::move(name)}; }
};

struct AnimatorTransition {
  std::string from;  // empty: from any state
  std::string to;
  std::vector<AnimatorCondition> conditions;  // all must hold
  bool has_exit_time = false;
  float exit_time = 1;  // fraction of the source state's length
  // Any-state transitions skip their own target state unless this is set.
  bool can_transition_to_self = false;
};

struct AnimatorParameter {
  enum class Kind { trigger, boolean };
  std::string name;
  Kind kind = Kind::trigger;
  bool default_value = false;
};

class AnimatorController {
 public:
  // Errors (a duplicate name, a transition to an unknown state, a condition on an
  // unknown parameter or of the wrong kind) are logged and the item is not added.
  bool add_state(AnimatorState state);
  bool add_trigger(std::string name);
  bool add_bool(std::string name, bool default_value = false);
  bool add_transition(AnimatorTransition transition);
  // The state an animator enters first; the first state added unless set.
  bool set_default_state(std::string_view name);

  const std::vector<AnimatorState>& states() const { return states_; }
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
  int default_state() const { return default_state_; }
  int find_state(std::string_view name) const;
  const AnimatorParameter* find_parameter(std::string_view name) const;

 private:
  bool check_condition(const AnimatorTransition& t, const AnimatorCondition& c) const;

  std::vector<AnimatorState> states_;
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorTransition> transitions_;
  int default_state_ = -1;
};

}  // namespace eng
