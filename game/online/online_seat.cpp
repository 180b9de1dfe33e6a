/*
 * Whether this device drives a car is answered by the player car registry, not by the car's tag.
 */
#include "game/online/online_seat.h"

#include "engine/vehicle/player_car_registry.h"

namespace game {

bool controlled_here(const eng::GameObject& car) { return eng::PlayerCarRegistry::is_current_car(car); }

}  // namespace game
