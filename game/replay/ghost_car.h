#pragma once
// The ghost on a level driven again: the car of the best run, translucent in
// the ghost's own colour, with no body and no collider, standing each frame
// where the best run's car stood at the same step of its run; a label over it
// with the best run's time, and the gap to it on the screen ("GHOST +1.24 s"
// behind it in red, "GHOST -0.80 s" ahead of it in green): the time the ghost
// took from where it was nearest to the player's car now.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/replay/ghost_store.h"

namespace eng {
class Text;
class World;
}  // namespace eng

namespace game::replay {

inline constexpr eng::Color kGhostColour{0.35f, 0.88f, 1.0f, 0.38f};

class GhostCar : public eng::Component {
  KB_COMPONENT(GhostCar)
 public:
  std::shared_ptr<const Ghost> ghost;

  // The gap shown now, seconds (positive: behind the ghost); nullopt when far from its line.
  std::optional<float> gap() const { return gap_seconds_; }

 protected:
  void start() override;
  void late_update() override;
  void on_destroy() override;

 private:
  void follow(float step);
  void measure_gap(std::uint32_t step);

  eng::Ref<eng::Text> gap_text_;
  std::size_t matched_ = 0;
  std::optional<float> gap_seconds_;
};

// Puts the ghost of the best run in the world, named "ghost_car".
eng::GameObject& spawn_ghost(eng::World& world, std::shared_ptr<const Ghost> ghost);

// Shows the level's ghost at every recorded run's first step (once per World).
void show_ghosts();

// The gap text as the screen shows it: "GHOST +1.24 s".
std::string gap_text(float seconds);

}  // namespace game::replay
