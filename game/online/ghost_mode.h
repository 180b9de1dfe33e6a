#pragma once
// The see-through look of a car that overlaps another.
//
// setghost, on each mesh of a car: when it starts it remembers its renderer
// (objMesh) and that renderer's materials (originalMaterials, totalMaterials of
// them) and builds `ghosts`, as many entries of ghostMaterial.
// setghostmode() puts the ghost materials on the renderer, setrealmode() the
// remembered ones.
//
// GhostMode, on a trigger volume that is a child of a car: while a body (a
// moving one: the road and the scenery are not bodies) stays in the volume —
//   - outside an online race, in build index 5: when it is the other car (a
//     root tagged "Player" or "AI" that is not the volume's own car), the car
//     looks like a ghost (a sliding obstacle does not make it one);
//   - in build index 4: when the body's tag differs from the volume's own tag
//     and the car carrying the volume is not driven on this device (so the local
//     player's own car never turns ghost);
// and when a body leaves, the car looks real again. setghoston() and
// setghostoff() call setghostmode() and setrealmode() on every entry of
// Ghost_Scripts.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/operations.h"

namespace eng {
class Material;
class MeshRenderer;
}  // namespace eng

namespace game {

class setghost : public eng::Component {
  KB_COMPONENT(setghost)
 public:
  std::vector<std::shared_ptr<eng::Material>> ghosts;
  std::shared_ptr<eng::Material> ghostMaterial;
  std::vector<std::shared_ptr<eng::Material>> originalMaterials;
  int totalMaterials = 0;
  eng::Ref<eng::MeshRenderer> objMesh;

  void setghostmode();
  void setrealmode();

 protected:
  void start() override;

 private:
  void remember();
  bool remembered_ = false;
};

class GhostMode : public eng::Component {
  KB_COMPONENT(GhostMode)
 public:
  std::vector<eng::Ref<setghost>> Ghost_Scripts;

  static void register_operations(eng::OperationTable& ops);
  void setghoston();
  void setghostoff();
  bool ghost() const { return ghost_; }

  void on_trigger_stay(const eng::Contact& c) override;
  void on_trigger_exit(const eng::Contact& c) override;

 private:
  bool ghost_ = false;
};

}  // namespace game
