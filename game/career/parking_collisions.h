#pragma once
// The two ends of a parking level: the collision counter on the player's car
// and the finish trigger on the parking spot.
//
// Collision_Check counts physical contacts of the car (not trigger contacts)
// with anything not tagged "Player" or "dontcollide", at most one every 2
// seconds. Each counted contact plays the hit sound, shows "01".."03" on the
// counter and flashes the object hit (the collider's object and what it holds,
// never the level around it) red at seconds 1-2, 3-4 and 5-6. A hit on an object
// still flashing restarts its flash; its own materials are kept from before the
// first flash and put back exactly once, when its last flash ends or the counter
// is disabled. The third
// fails the level once: the car freezes, the hazards fall silent, the clock
// stops, "fuel_points" loses 5, and 2 seconds later the failure panel opens.
// The counter works in the parking scenes (build indices 11 to 15) and removes
// itself anywhere else, so a race scene that carries the car counts nothing.
//
// Finish_Script fires once, for the player's car only: the car freezes, the
// clock stops, the win sound plays, and 5 seconds later the star record
// "levelstar"N = 3 - collisions is written and the win panel opens.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/operations.h"

namespace eng {
class GameObject;
class Material;
class MeshRenderer;
}  // namespace eng

namespace game {

class GameController;

inline constexpr float kCollisionGap = 2;  // seconds between counted collisions
inline constexpr int kFailingCollision = 3;
inline constexpr int kCollisionFuelCost = 5;
inline constexpr float kFailPanelDelay = 2;
inline constexpr float kWinPanelDelay = 5;

// Whether the collision counter stays on a car in this build index.
bool collisions_counted_in(int build_index);
// The root of a contact's object is the player's car.
bool is_player_root(const eng::Ref<eng::GameObject>& root);

class Collision_Check : public eng::Component {
  KB_COMPONENT(Collision_Check)
 public:
  eng::Ref<GameController> Game_Controller;  // the counter works through GameController::gamecontrol
  eng::Ref<eng::GameObject> tocollide;
  bool adscontrol = true;
  bool cancollide = true;

  static void register_operations(eng::OperationTable& ops);
  void failpanel();
  void setcollision();

  void on_collision_enter(const eng::Contact& contact) override;

 protected:
  void on_enable() override;
  void on_disable() override;
  void start() override;

 private:
  // A renderer shown red, with the materials it wore before its first flash and
  // the flash that owns it now (the latest one to hit it).
  struct Flashed {
    eng::Ref<eng::MeshRenderer> renderer;
    std::vector<std::shared_ptr<eng::Material>> own;
    int flash = 0;
  };

  void fail(GameController& gc);
  eng::Routine flash(std::vector<eng::MeshRenderer*> renderers);
  // Takes over the renderers for flash `id`, keeping the own materials of
  // those already flashing.
  void claim(const std::vector<eng::MeshRenderer*>& renderers, int id);
  void paint(int id, bool warn);
  void restore(int id);
  void restore_all();

  std::vector<Flashed> flashed_;
  int flashes_ = 0;
};

class Finish_Script : public eng::Component {
  KB_COMPONENT(Finish_Script)
 public:
  eng::Ref<GameController> Game_Controller;  // not used
  bool adscontrol = true;

  static void register_operations(eng::OperationTable& ops);
  void enableme();
  void on_trigger_enter(const eng::Contact& contact) override;

 protected:
  void start() override;
};

// Freezes a car where it stands (kinematic body, no input reaches it).
void freeze_car(eng::GameObject& car);

}  // namespace game
