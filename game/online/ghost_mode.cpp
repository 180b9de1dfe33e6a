/*
 * Swaps whole material lists on a car's renderers while another body overlaps the car's trigger
 * volume. The contact callbacks decide, the volume's component passes the decision to its listed
 * mesh components, and each of those writes one of two prepared lists to its renderer. The real
 * list has to be copied before the first swap, so both swaps go through the same one-time capture.
 */
#include "game/online/ghost_mode.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/online/online_seat.h"
#include "game/profile/session_state.h"
#include "game/session/build_index.h"

namespace game {

void setghost::start() { remember(); }

void setghost::remember() {
  if (remembered_) return;
  // Raised before the renderer lookup, so an object without a renderer is not searched again; its
  // objMesh stays empty and both swaps then do nothing.
  remembered_ = true;
  eng::MeshRenderer* renderer = game_object().get<eng::MeshRenderer>();
  if (!renderer) return;
  objMesh = eng::Ref<eng::MeshRenderer>(*renderer);
  originalMaterials = renderer->materials;
  totalMaterials = static_cast<int>(originalMaterials.size());
  // One entry per original slot: a renderer with 3 materials gets 3 entries sharing the one
  // ghostMaterial.
  ghosts.assign(originalMaterials.size(), ghostMaterial);
}

void setghost::setghostmode() {
  remember();  // a car may overlap another before its meshes have started
  // Without a ghostMaterial the list would hold only null entries, so the renderer keeps its
  // materials.
  if (eng::MeshRenderer* renderer = objMesh.get(); renderer && ghostMaterial) renderer->materials = ghosts;
}

void setghost::setrealmode() {
  remember();
  if (eng::MeshRenderer* renderer = objMesh.get()) renderer->materials = originalMaterials;
}

void GhostMode::register_operations(eng::OperationTable& ops) {
  ops.add("setghoston", &GhostMode::setghoston);
  ops.add("setghostoff", &GhostMode::setghostoff);
}

void GhostMode::setghoston() {
  ghost_ = true;
  for (const auto& s : Ghost_Scripts)
    if (setghost* g = s.get()) g->setghostmode();
}

void GhostMode::setghostoff() {
  ghost_ = false;
  for (const auto& s : Ghost_Scripts)
    if (setghost* g = s.get()) g->setrealmode();
}

void GhostMode::on_trigger_stay(const eng::Contact& c) {
  const auto* collider = dynamic_cast<const eng::Collider*>(c.other_collider.get());
  eng::GameObject* body = c.other_object.get();
  eng::GameObject* root = c.other_root.get();
  if (!collider || !collider->attached_rigidbody() || !body || !root) return;
  eng::GameObject& own_car = game_object().root();
  if (!SessionState::ismultiplayer && is_active_scene(world(), BuildIndex::ai_race)) {
    const bool a_car = root->tag() == kPlayerTag || root->tag() == kComputerTag;
    // Comparing roots leaves out contacts with the volume's own car.
    if (root != &own_car && a_car) setghoston();
  } else if (is_active_scene(world(), BuildIndex::online_race)) {
    if (body->tag() != game_object().tag() && !controlled_here(own_car)) setghoston();
  }
}

void GhostMode::on_trigger_exit(const eng::Contact& c) {
  const auto* collider = dynamic_cast<const eng::Collider*>(c.other_collider.get());
  if (collider && collider->attached_rigidbody()) setghostoff();
}

}  // namespace game
