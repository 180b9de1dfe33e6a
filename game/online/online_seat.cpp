/*
 * Tells whether this device drives a car by comparing hierarchy roots, so passing a child part
 * gives the same answer as its root.
 */
#include "game/online/online_seat.h"

#include "engine/core/object.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_car_registry.h"

namespace game {

bool controlled_here(const eng::GameObject& car) {
  const eng::CarController* mine = eng::PlayerCarRegistry::current();
  if (!mine) return false;
  const eng::GameObject* root = &car;
  while (root->parent()) root = root->parent();
  return &mine->game_object().root() == root;
}

}  // namespace game
