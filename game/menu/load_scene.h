#pragma once
// Scene loading components placed in scenes: the loader with its route value,
// the step switches and the delayed loader.
#include "engine/core/object.h"
#include "game/session/session.h"

namespace game {

enum class currenscene {
  none = 0,
  splash_to_loading = 1,
  loading_to_welcome_note = 2,
  loading_to_main_menu = 3,
  welcome_scene_to_menu = 4,
  menu_to_gameplay = 5,
  gameplay_to_menu = 6,
};

// Shadows and texture size by the device's memory, applied by every loader
// when its scene starts: below 2200 MB shadows off and half-resolution
// textures, below 3000 MB shadows off, otherwise unchanged.
struct QualityChoice {
  bool shadows_off = false;
  bool half_textures = false;
};
QualityChoice quality_for_memory(int total_mb);
void apply_memory_quality_rule();

// The build index a menu_to_gameplay loader opens for a scene number, or -1.
int menu_to_gameplay_index(int scene_num);

class LoadScene : public eng::Component {
  KB_COMPONENT(LoadScene)
 public:
  explicit LoadScene(currenscene route = currenscene::none) : scene(route) {}
  static void register_operations(eng::OperationTable& ops);

  currenscene scene;
  static inline InstanceSlot<LoadScene>& ins = session_instance<LoadScene>();

  // The load operation: bound to animation events and controls, and called
  // after the start delays.
  void invoke_load_scene();

 protected:
  void start() override;
};

class SceneSwitch : public eng::Component {
  KB_COMPONENT(SceneSwitch)
 public:
  static void register_operations(eng::OperationTable& ops);
  eng::Ref<eng::GameObject> bloom;  // kept with the switch; not used by it
  void SceneswitchForward();
  void SceneswitchBackward();
};

// Starts an asynchronous load of the next build index `delay` seconds after its
// scene starts.
class NW_load : public eng::Component {
  KB_COMPONENT(NW_load)
 public:
  explicit NW_load(float delay_seconds = 0) : delay(delay_seconds) {}
  float delay;

 protected:
  void start() override;

 private:
  eng::Routine load_after_delay();
};

// Opens a build index when a control asks (open_scene), and `back_index` on the
// device back key (Escape) when set: the ways into and out of the free drive.
class OpenScene : public eng::Component {
  KB_COMPONENT(OpenScene)
 public:
  static void register_operations(eng::OperationTable& ops);
  int back_index = -1;
  void open_scene(int build_index);

 protected:
  void update() override;
};

}  // namespace game
