#pragma once
// Whose car is whose. In an online race the local player's number is 0 on the
// room's master client and 1 on the other device, and the local car is tagged
// "Player0" or "Player1" after it; the online race controller writes the number
// here when its scene starts (identify_number), so every prop of the race reads
// it without reaching for the controller. In the race against the computer the
// player's car root is tagged "Player" and the computer's "AI".
#include <string>

#include "game/session/session.h"

namespace eng {
class GameObject;
}

namespace game {

struct OnlineSeat {
  static inline int& identify_number = session_value<int>(0);
  // "Player1" for local player 1, else "Player0".
  static std::string car_tag() { return identify_number == 1 ? "Player1" : "Player0"; }
};

inline constexpr const char* kPlayerTag = "Player";
inline constexpr const char* kComputerTag = "AI";

// Whether this device drives `car` (or the car `car` is part of): it is the car
// registered as the player's car here. A remote copy never is.
bool controlled_here(const eng::GameObject& car);

}  // namespace game
