#pragma once
// Street lamps that light at night: in a night mood (is_night_mood of the
// DayNightCycle's applied preset) every projector in `beams` is switched on
// and every object in `glows` (the lamps' lit heads) shown; in any other mood
// they are off. The cycle runs "check_sky" as one of its sky watchers each
// time it applies a mood, so the lamps follow the slider.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/operations.h"
#include "engine/render/projector.h"

namespace game {

class LampLights : public eng::Component {
  KB_COMPONENT(LampLights)
 public:
  std::vector<eng::Ref<eng::Projector>> beams;
  std::vector<eng::Ref<eng::GameObject>> glows;

  static void register_operations(eng::OperationTable& ops);
  void check_sky();
  bool lit() const { return lit_; }

 private:
  bool lit_ = false;
};

}  // namespace game
