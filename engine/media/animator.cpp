/*
 * Runs a shared state machine on one object. Either update() or fixed_update() drives advance(),
 * which checks transitions, moves the state's clock, fires the events the clock passed and then
 * applies the property tracks. Parameter values live in a list of flags parallel to the
 * controller's parameters, written by the setters and read by the transition conditions. States
 * are entered through enter(), whose entry count lets the event loop notice that an event moved
 * the machine on.
 */
#include "engine/media/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace eng {

namespace {

// A pass over a tiny looping state could otherwise fire an event thousands of times.
constexpr int kMaxLoopsPerPass = 64;

const char* kind_name(AnimatorParameter::Kind kind) {
  return kind == AnimatorParameter::Kind::trigger ? "trigger" : "bool";
}

}  // namespace

void Animator::register_operations(OperationTable& ops) {
  ops.add("set_trigger", &Animator::set_trigger);
  ops.add("reset_trigger", &Animator::reset_trigger);
  ops.add("play", &Animator::play);
}

void Animator::set_controller(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  values_.clear();
  state_ = -1;
  time_ = 0;
  if (!controller_) return;
  for (const AnimatorParameter& p : controller_->parameters()) values_.push_back(p.default_value);
  if (controller_->default_state() >= 0) enter(controller_->default_state());
}

const AnimatorState* Animator::state() const {
  if (!controller_ || state_ < 0) return nullptr;
  return &controller_->states()[static_cast<std::size_t>(state_)];
}

std::string_view Animator::current_state_name() const {
  const AnimatorState* s = state();
  return s ? std::string_view(s->name) : std::string_view();
}

std::string_view Animator::current_state_tag() const {
  const AnimatorState* s = state();
  return s ? std::string_view(s->tag) : std::string_view();
}

float Animator::normalized_time() const {
  const AnimatorState* s = state();
  if (!s) return 0;
  // A state without length reads 1 at once, which meets the default exit time of 1 on the first
  // check.
  return s->length > 0 ? time_ / s->length : 1.0f;
}

// --- parameters ---

int Animator::parameter_index(std::string_view name, AnimatorParameter::Kind kind) const {
  static const std::vector<AnimatorParameter> none;
  const std::vector<AnimatorParameter>& params = controller_ ? controller_->parameters() : none;
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (params[i].name != name) continue;
    if (params[i].kind == kind) return static_cast<int>(i);
    log::error("animator on \"{}\": parameter \"{}\" is a {}, not a {}", game_object().name(), name,
               kind_name(params[i].kind), kind_name(kind));
    return -1;
  }
  log::error("animator on \"{}\" has no {} parameter \"{}\"", game_object().name(), kind_name(kind), name);
  return -1;
}

void Animator::set_trigger(const std::string& name) {
  const int i = parameter_index(name, AnimatorParameter::Kind::trigger);
  if (i >= 0) values_[static_cast<std::size_t>(i)] = true;
}

void Animator::reset_trigger(const std::string& name) {
  const int i = parameter_index(name, AnimatorParameter::Kind::trigger);
  if (i >= 0) values_[static_cast<std::size_t>(i)] = false;
}

bool Animator::get_trigger(std::string_view name) const {
  const int i = parameter_index(name, AnimatorParameter::Kind::trigger);
  return i >= 0 && values_[static_cast<std::size_t>(i)];
}

void Animator::set_bool(std::string_view name, bool value) {
  const int i = parameter_index(name, AnimatorParameter::Kind::boolean);
  if (i >= 0) values_[static_cast<std::size_t>(i)] = value;
}

bool Animator::get_bool(std::string_view name) const {
  const int i = parameter_index(name, AnimatorParameter::Kind::boolean);
  return i >= 0 && values_[static_cast<std::size_t>(i)];
}

// --- states and transitions ---

void Animator::play(const std::string& state_name) {
  const int i = controller_ ? controller_->find_state(state_name) : -1;
  if (i < 0) {
    log::error("animator on \"{}\" has no state \"{}\" to play", game_object().name(), state_name);
    return;
  }
  enter(i);
}

void Animator::enter(int state_index) {
  state_ = state_index;
  time_ = 0;
  // Counted even when the same state is entered again, where state_ alone would show no change.
  ++entry_count_;
  track_failed_.assign(state()->tracks.size(), false);
}

bool Animator::conditions_hold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    // find_parameter() returns a pointer into the parameter vector, so subtracting its start gives
    // the index shared with values_. A null would break this; add_transition() is relied on to
    // refuse unknown parameters.
    const int i = controller_->find_parameter(c.parameter) - controller_->parameters().data();
    const bool value = values_[static_cast<std::size_t>(i)];
    const bool wanted = c.kind != AnimatorCondition::Kind::is_false;
    if (value != wanted) return false;
  }
  return true;
}

bool Animator::exit_time_reached(const AnimatorTransition& t) const {
  if (!t.has_exit_time) return true;
  const float n = normalized_time();
  // A looping state with an exit time below 1 is tested within each loop: for 0.75, n = 2.8 leaves
  // 0.8 and passes, n = 3.1 leaves 0.1 and waits. From 1 up, the total of loops played counts
  // instead.
  if (state()->loop && t.exit_time < 1) return n - std::floor(n) >= t.exit_time;
  return n >= t.exit_time;
}

bool Animator::try_transitions() {
  const std::string& current = state()->name;
  for (int pass = 0; pass < 2; ++pass) {
    const bool any_state = pass == 0;
    for (const AnimatorTransition& t : controller_->transitions()) {
      if (t.from.empty() != any_state) continue;
      if (!any_state && t.from != current) continue;
      if (any_state && t.to == current && !t.can_transition_to_self) continue;
      if (t.conditions.empty() && !t.has_exit_time) continue;
      if (!conditions_hold(t) || !exit_time_reached(t)) continue;
      // Triggers are used up by the transition that fires; bools keep their value, so they can
      // hold for the next state's transitions too.
      for (const AnimatorCondition& c : t.conditions) {
        if (c.kind == AnimatorCondition::Kind::trigger) reset_trigger(c.parameter);
      }
      enter(controller_->find_state(t.to));
      return true;
    }
  }
  return false;
}

// --- the frame ---

void Animator::update() {
  if (animate_physics) return;
  const Time& clock = world().time();
  advance(update_mode_unscaled ? clock.unscaled_delta_time : clock.delta_time);
}

void Animator::fixed_update() {
  if (animate_physics) advance(world().time().fixed_delta_time);
}

void Animator::advance(float delta) {
  if (!state()) return;
  // Checked against the time the last advance left, so after a transition the whole delta below is
  // spent in the new state and at its speed.
  try_transitions();
  const float old_time = time_;
  // A negative product holds the clock instead of turning it back, so fire_events() gets from <=
  // to.
  time_ += std::max(0.0f, delta * speed * state()->speed);
  fire_events(old_time, time_);
  apply_tracks();
}

void Animator::fire_events(float from, float to) {
  const unsigned entry = entry_count_;
  const AnimatorState& s = *state();
  const bool looping = s.loop && s.length > 0;
  // Starts one loop early because an event may sit at the very end of a loop: with length 1, an
  // event at 1.0 and from = 2.0, loop 1 places it at 2.0, while loop 2 would give 3.0 and miss it.
  const int first_loop = looping ? std::max(0, static_cast<int>(std::floor(from / s.length)) - 1) : 0;
  // Events in loops past the cap are dropped, not delayed, since the next pass starts from the new
  // time.
  const int last_loop =
      looping ? std::min(first_loop + kMaxLoopsPerPass, static_cast<int>(std::floor(to / s.length))) : 0;
  for (int loop = first_loop; loop <= last_loop; ++loop) {
    for (const AnimationEvent& e : s.events) {
      const float at = static_cast<float>(loop) * s.length + e.time;
      // The end is left out so that an event exactly on a frame boundary fires in the next advance
      // and not twice.
      if (at < from || at >= to) continue;
      fire_event(e);
      if (entry_count_ != entry) return;  // an event moved the animator to another state
    }
  }
}

void Animator::fire_event(const AnimationEvent& event) {
  for (const auto& c : game_object().components()) {
    if (c->is_destroying()) continue;
    if (c->operation_table().find(event.operation)) {
      Operations::call(*c, event.operation, event.arg);
      // Returning at once also ends the walk over the component list, which the called operation
      // may have changed.
      return;
    }
  }
  log::error("animation event \"{}\" in state \"{}\": no component on \"{}\" has that operation", event.operation,
             state()->name, game_object().name());
}

}  // namespace eng
