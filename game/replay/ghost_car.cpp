/*
 * Shows a stored best run as a translucent car and tells the player how far behind or ahead of it
 * they are. When a run starts, show_ghosts loads the ghost for its setup and spawn_ghost builds
 * the car, its label and the GhostCar component. Each late_update then takes the recorded step
 * count, places the car with follow, and lets measure_gap compare the player's position with the
 * ghost's poses. The gap text lives on the canvas, apart from the car, so the component creates it
 * and destroys it itself.
 */
#include "game/replay/ghost_car.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_car_registry.h"
#include "game/art/art.h"
#include "game/art/car_far_model.h"
#include "game/garage/car_appearance.h"
#include "game/online/name_tag.h"

namespace game::replay {
namespace {

constexpr std::size_t kSearchBack = 20, kSearchAhead = 80;  // poses around the last match
constexpr float kNearLine = 25;                             // metres: farther, no gap is shown
constexpr eng::Color kBehind = eng::ui::rgb(255, 96, 80), kAhead = eng::ui::rgb(110, 235, 120);

float flat_distance(eng::Vec3 a, eng::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// One material, made on the first call and shared by the renderers of all ghosts, so a change to
// it shows on each of them.
std::shared_ptr<eng::Material> ghost_material() {
  static const std::shared_ptr<eng::Material> m = [] {
    auto made = eng::Material::make("ghost");
    made->set_color(kGhostColour);
    return made;
  }();
  return m;
}

}  // namespace

std::string gap_text(float seconds) {
  return fmt::format("GHOST {}{:.2f} s", seconds >= 0 ? "+" : "-", std::fabs(seconds));
}

void GhostCar::start() {
  eng::GameObject* canvas = world().find("Canvas");
  if (!canvas) return;
  eng::Text& t = eng::ui::text(*canvas, "ghost_gap", "", eng::ui::Anchors::top(), {0, -150}, {520, 60}, 40,
                               eng::TextAlignment::middle_center, kBehind);
  gap_text_ = eng::Ref<eng::Text>(t);
}

void GhostCar::follow(float step) {
  const std::vector<Pose>& poses = ghost->poses;
  // Needs at least one pose, as size() - 1 would wrap on an empty list; late_update checks this.
  // The clamp holds the car at its last pose once the run's poses are used up. For at = 2.5, i is
  // 2, j is 3 and f is 0.5: halfway between the two poses.
  const float at = std::clamp(step / static_cast<float>(kPoseSteps), 0.0f, static_cast<float>(poses.size() - 1));
  const auto i = static_cast<std::size_t>(at);
  const std::size_t j = std::min(i + 1, poses.size() - 1);
  const float f = at - static_cast<float>(i);
  transform().set_position_and_rotation(eng::lerp(poses[i].position, poses[j].position, f),
                                        eng::slerp(poses[i].rotation, poses[j].rotation, f));
}

void GhostCar::measure_gap(std::uint32_t step) {
  gap_seconds_.reset();
  const eng::CarController* car = eng::PlayerCarRegistry::current();
  const std::vector<Pose>& poses = ghost->poses;
  if (!car || poses.empty()) return;
  const eng::Vec3 me = car->transform().position();
  // Searching only near the last match keeps a track that crosses or repeats itself from matching
  // a far earlier or later part. With matched_ = 50 the window is poses 30 to 129. If no pose is
  // nearer than kNearLine, matched_ stays put and the gap stays empty.
  const std::size_t from = matched_ > kSearchBack ? matched_ - kSearchBack : 0;
  const std::size_t to = std::min(poses.size(), matched_ + kSearchAhead);
  float best = kNearLine;
  for (std::size_t i = from; i < to; ++i) {
    const float d = flat_distance(poses[i].position, me);
    if (d < best) {
      best = d;
      matched_ = i;
    }
  }
  if (best >= kNearLine) return;
  // matched_ * kPoseSteps is the step at which the ghost stood there. A player who reaches that
  // place kStepsPerSecond steps later gets +1.0. The casts come before the subtraction because the
  // unsigned difference would wrap when the player is ahead.
  gap_seconds_ = (static_cast<float>(step) - static_cast<float>(matched_ * kPoseSteps)) / kStepsPerSecond;
}

void GhostCar::late_update() {
  if (!ghost || ghost->poses.empty()) return;
  const std::uint32_t step = recorded_steps();
  follow(static_cast<float>(step));
  measure_gap(step);
  eng::Text* t = gap_text_.get();
  if (!t) return;
  // From the first second of the run to its end (won, or well past the ghost's own).
  const LastRun* now = current_run();
  const bool over = (now && now->replay.finished) || step > ghost->replay.steps + kStepsPerSecond;
  const bool moving = step > kStepsPerSecond && gap_seconds_ && !over;
  t->game_object().set_active(moving);
  if (!moving) return;
  t->set_text(gap_text(*gap_seconds_));
  t->color = *gap_seconds_ > 0 ? kBehind : kAhead;
}

void GhostCar::on_destroy() {
  if (eng::Text* t = gap_text_.get()) world().destroy(t->game_object());
}

eng::GameObject& spawn_ghost(eng::World& world, std::shared_ptr<const Ghost> ghost) {
  eng::GameObject& o = world.create("ghost_car");
  art::attach_car_visuals(o, garage::car_name(ghost->replay.setup.car));
  if (auto* far = o.get<art::CarFarModel>()) world.destroy(*far);  // its far model would swap the ghost's look away
  for (eng::MeshRenderer* r : o.get_all_in_children<eng::MeshRenderer>(true)) {
    // A renderer with an empty material list still gets one entry, so it too takes the ghost's
    // look.
    r->materials.assign(std::max<std::size_t>(1, r->materials.size()), ghost_material());
    r->cast_shadows = false;
  }
  auto& tag = o.add<NameTag>();
  // Read the ghost's time before the move below, which leaves the parameter null. A finish_ms of
  // 83450 gives "BEST 83.45 s".
  tag.label = fmt::format("BEST {:.2f} s", ghost->replay.finish_ms / 1000.0);
  auto& g = o.add<GhostCar>();
  g.ghost = std::move(ghost);
  if (!g.ghost->poses.empty())
    o.transform().set_position_and_rotation(g.ghost->poses[0].position, g.ghost->poses[0].rotation);
  return o;
}

void show_ghosts() {
  on_run_started([](const RunSetup& setup, eng::GameObject&) {
    if (eng::World* w = eng::World::current()) {
      if (auto ghost = ghost_for(setup)) spawn_ghost(*w, std::make_shared<const Ghost>(std::move(*ghost)));
    }
  });
}

}  // namespace game::replay
