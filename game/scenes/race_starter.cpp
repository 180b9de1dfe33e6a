/*
 * Makes the starter figure beside the grid and the two-state animator controller that moves it.
 * flag_figure takes its pose from the first grid slot and the start of the line, then adds the
 * mesh and an Animator running on the controller from starter_moves. That controller is built on
 * first use and shared by later figures.
 */
#include "game/scenes/race_starter.h"

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/animator.h"
#include "engine/media/animator_controller.h"
#include "engine/render/mesh_renderer.h"
#include "game/art/art.h"
#include "game/scenes/race_track_builder.h"

namespace game {
namespace {

// The starter's moods: standing, and counting the cars down while "count" is on.
std::shared_ptr<const eng::AnimatorController> starter_moves() {
  static auto controller = [] {
    auto c = std::make_shared<eng::AnimatorController>();
    c->add_bool("count");
    c->add_state({.name = "stand", .length = 1, .loop = true});
    c->add_state({.name = "count", .length = 1, .loop = true});
    c->add_transition({.from = "stand", .to = "count", .conditions = {eng::AnimatorCondition::is_true("count")}});
    c->add_transition({.from = "count", .to = "stand", .conditions = {eng::AnimatorCondition::is_false("count")}});
    return c;
  }();
  return controller;
}

}  // namespace

eng::GameObject& flag_figure(eng::World& world, const BuiltTrack& built) {
  const GridPose g = grid_slot(built.line, 0);
  const LinePoint p = built.line.at(0);
  // The level right-hand direction: forward (0, 0, 1) gives (1, 0, 0). Subtracting it below moves
  // the figure left, so a 10 m road puts her 8 m to the side of the slot and 6 m ahead.
  const eng::Vec3 flat{p.forward.z, 0, -p.forward.x};
  auto& figure = world.create("girl_parent");
  figure.transform().set_position(g.position - flat * (built.line.width / 2 + 3) + p.forward * 6);
  figure.transform().set_euler_angles({0, g.yaw - 90, 0});
  figure.add<eng::MeshRenderer>(eng::MeshLibrary::instance().find("kit/flag"),
                                std::vector<std::shared_ptr<eng::Material>>{art::material("kit")});
  figure.add<eng::Animator>(starter_moves());
  return figure;
}

}  // namespace game
