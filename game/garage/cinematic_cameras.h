#pragma once
// Short cinematic camera moves.
//
// cameraanimalgo picks and starts one of its camera views: the first pick of a
// scene is view 0 or 1, every later one view 3 or 4 (`totalanim` counts the
// views started). cameraanimations glides from its first position towards its
// second while watching the player's current car. cameraanimscript glides
// towards one goal and stops for good within 2 m of it.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "game/session/session.h"

namespace game {

class cameraanimalgo : public eng::Component {
  KB_COMPONENT(cameraanimalgo)
 public:
  std::vector<eng::Ref<eng::GameObject>> cameras;
  eng::Ref<eng::GameObject> fadepanel;
  int totalanim = 0;
  static inline InstanceSlot<cameraanimalgo>& instance = session_instance<cameraanimalgo>();

  int randomgenerator();
  // Shows view k (an index with no view is only counted).
  void playanim(int k);
  static void register_operations(eng::OperationTable& ops);

 protected:
  void start() override;
};

class cameraanimations : public eng::Component {
  KB_COMPONENT(cameraanimations)
 public:
  float speed = 1;
  std::vector<eng::Ref<eng::GameObject>> positions;  // at least two
  eng::Ref<eng::GameObject> lookat;

 protected:
  void start() override;
  void update() override;
};

class cameraanimscript : public eng::Component {
  KB_COMPONENT(cameraanimscript)
 public:
  bool nolook = false;
  float speed = 0;
  eng::Ref<eng::GameObject> positions;  // the goal
  eng::Ref<eng::GameObject> rootobj;
  bool stopped() const { return stop; }

 protected:
  void update() override;

 private:
  bool stop = false;
};

}  // namespace game
