#pragma once
// setchildcollidertag: the set-up of a racing car, on each car the race scenes
// create.
//   - When its scene starts: in the display scenes (build indices 3 and 7) the
//     car's network sync is switched off and its idle, minimum and maximum
//     engine volumes go to 0; in every scene but the online race (4) the
//     mini-map marker (sphere) and the mini-map camera (minimapcam) are hidden;
//     2 s later, outside the display scenes, the engine volumes become idle 1,
//     minimum 0, maximum 1.
//   - setchild(), called by the spawner once it has tagged the car "Player0" or
//     "Player1": colliders and triggertag take the car's tag; a car driven on
//     another device loses its mini-map camera, the car driven here gets the
//     marker material enemymat (the remote car keeps its own, spherematerial),
//     so on the mini-map the local car stands out from the opponent.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/operations.h"

namespace eng {
class GameObject;
class Material;
class Texture;
}  // namespace eng

namespace game {

class setchildcollidertag : public eng::Component {
  KB_COMPONENT(setchildcollidertag)
 public:
  static constexpr float kEngineSoundDelay = 2;
  std::vector<std::shared_ptr<eng::Texture>> mytextures;
  eng::Color carcolor = eng::Color::white();
  int k = 0;
  eng::Ref<eng::GameObject> colliders, triggertag;
  std::shared_ptr<eng::Material> mainmat, spherematerial;
  eng::Ref<eng::GameObject> minimapcam;
  eng::Ref<eng::GameObject> sphere;  // the car's mini-map marker
  std::shared_ptr<eng::Material> enemymat;

  static void register_operations(eng::OperationTable& ops);
  void setchild();
  void engine_sound_on();

 protected:
  void start() override;

 private:
  void set_engine_volumes(float idle, float min, float max);
};

}  // namespace game
