#pragma once
// Hands a built car to the computer: tags it "AI", switches off the player's
// controller and input on it, and adds the computer's driver wired to its four
// wheel colliders (and their visible wheels).
namespace eng {
class GameObject;
}

namespace game {

class AIVehicle;

AIVehicle& drive_by_computer(eng::GameObject& car);

}  // namespace game
