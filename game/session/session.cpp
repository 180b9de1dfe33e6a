/*
 * Builds the session on first call, so static initialisers elsewhere can use it.
 */
#include "game/session/session.h"

namespace game {

Session& Session::current() {
  static Session session;
  return session;
}

void Session::reset() {
  for (const std::unique_ptr<AnyHeld>& value : held_) value->reset();
}

}  // namespace game
