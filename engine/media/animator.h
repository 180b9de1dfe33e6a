#pragma once
// The Animator: runs an AnimatorController on its object.
//
// Each update() (only while the animator is enabled and its object active; a
// disabled animator holds its state, time and parameters):
//   1. Transitions are checked, at most one fires: first the any-state
//      transitions, then those from the current state, each in the order added.
//      A transition fires when all its conditions hold (a trigger is set, a bool
//      has the wanted value) and, if it has an exit time, the state has reached
//      it: normalized time >= exit_time, or for a looping state with an exit time
//      below 1, the position within the current loop >= exit_time. A transition
//      with neither conditions nor exit time never fires. Firing consumes (resets)
//      the triggers its conditions name and enters the target state at time 0.
//      Triggers no transition used stay set until used or reset.
//   2. Time advances by delta x state speed: the frame's scaled delta time, or
//      the unscaled one with update_mode_unscaled.
//   3. Events whose time lies in [old time, new time) fire once, in time order
//      (ties in the order added). A looping state fires an event again in each
//      loop (an event at time t fires at t, t + length, ...); a non-looping state
//      fires each at most once, and its time keeps running past its length.
//      If an event changes the state (play(), or a trigger with no effect until
//      the next update), the events left in the old state are not fired.
//   4. The current state's property tracks are applied at the new time (looping
//      states use the time within the loop; others clamp to the last key).
//
// Property tracks call setters registered by name. "position" (Vec3, local
// position), "scale" (Vec3, local scale) and "euler_angles" (Vec3, local degrees)
// are built in; other modules add theirs (the UI registers "opacity" on canvas
// groups and "color" on graphics) with register_property. A track whose target
// object, property or value kind is wrong logs one error and is skipped after.
//
// Events call the first component of the animator's own object whose type
// publishes the event's operation (Operations::call). With no such component one
// error naming the operation, the state and the object is logged per firing.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/media/animator_controller.h"

namespace eng {

class GameObject;

// Applies a track value to the target object; returns false (and should say why
// in `error`) when the object lacks what the property needs or the kind is wrong.
using PropertySetter = std::function<bool(GameObject& target, const PropertyValue& value, std::string& error)>;

class Animator : public Component {
  KB_COMPONENT(Animator)
 public:
  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller) { set_controller(std::move(controller)); }

  // Replaces the controller: parameters take their defaults and the default state
  // is entered at time 0.
  void set_controller(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

  bool update_mode_unscaled = false;
  // Advances in the fixed steps by the fixed step instead of each frame by the
  // frame's delta: an animator that moves bodies the cars meet (a barrier, a
  // door) moves them the same at every frame rate.
  bool animate_physics = false;
  float speed = 1;

  // Parameters. An unknown name, or a bool used as a trigger (or the reverse),
  // logs an error naming the animator's object and changes nothing.
  void set_trigger(const std::string& name);
  void reset_trigger(const std::string& name);
  bool get_trigger(std::string_view name) const;
  void set_bool(std::string_view name, bool value);
  bool get_bool(std::string_view name) const;

  // Enters `state` at time 0 at once (its events at time 0 fire in the next
  // update). An unknown state logs an error and changes nothing.
  void play(const std::string& state);

  // Empty while there is no controller or it has no states.
  std::string_view current_state_name() const;
  std::string_view current_state_tag() const;
  // Seconds since the current state was entered (times the speeds).
  float state_time() const { return time_; }
  // state_time / length: its whole part counts completed loops.
  float normalized_time() const;

  static void register_property(std::string name, PropertySetter setter);
  static bool has_property(std::string_view name);

  static void register_operations(OperationTable& ops);

 protected:
  void update() override;
  void fixed_update() override;

 private:
  void advance(float delta);
  const AnimatorState* state() const;
  int parameter_index(std::string_view name, AnimatorParameter::Kind kind) const;
  bool conditions_hold(const AnimatorTransition& t) const;
  bool exit_time_reached(const AnimatorTransition& t) const;
  bool try_transitions();
  void enter(int state_index);
  void fire_events(float from, float to);
  void fire_event(const AnimationEvent& event);
  void apply_tracks();
  void apply_track(std::size_t index, const PropertyTrack& track, float time);

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<bool> values_;  // by parameter index
  int state_ = -1;
  float time_ = 0;
  unsigned entry_count_ = 0;        // changes whenever a state is entered
  std::vector<bool> track_failed_;  // by track index of the current state
};

}  // namespace eng
