#pragma once
// The session: every value the game keeps for the life of the process rather
// than in a scene or in the profile (the choices carried from one scene to the
// next, the controller each type publishes, a race's result). The session owns
// them all; each is still reached by the name its owner gives it
// (SessionState::level_num, AiManager::instance), which is a reference to the
// session's copy:
//
//   static inline int& level_num = session_value(1);
//   static inline InstanceSlot<AiManager>& instance = session_instance<AiManager>();
//
// reset_session() puts every value back to the one it was made with, as a new
// process has it: the game calls it before its first scene, a test between
// cases. Values are made when the program starts and live until it ends.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "game/session/instance_slot.h"

namespace game {

class Session {
 public:
  // The process's session.
  static Session& current();

  // A new value of the session, `initial` until changed, and again after each
  // reset. The reference stays valid for the life of the process.
  template <class T>
  T& hold(T initial) {
    auto made = std::make_unique<Held<T>>(std::move(initial));
    T& value = made->value;
    held_.push_back(std::move(made));
    return value;
  }

  // Every value back to the one it was made with.
  void reset();
  // How many values the session holds.
  std::size_t size() const { return held_.size(); }

 private:
  struct AnyHeld {
    virtual ~AnyHeld() = default;
    virtual void reset() = 0;
  };
  template <class T>
  struct Held final : AnyHeld {
    explicit Held(T first) : value(first), initial(std::move(first)) {}
    void reset() override { value = initial; }
    T value;
    const T initial;
  };
  std::vector<std::unique_ptr<AnyHeld>> held_;
};

template <class T>
T& session_value(T initial = T{}) {
  return Session::current().hold<T>(std::move(initial));
}

template <class T>
InstanceSlot<T>& session_instance() {
  return session_value<InstanceSlot<T>>();
}

inline void reset_session() { Session::current().reset(); }

}  // namespace game
