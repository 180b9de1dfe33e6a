// A screen that is not built yet: a caption naming it, so a run that reaches it
// says where it is instead of showing nothing.
#include <fmt/format.h>

#include "engine/ui/ui_builder.h"
#include "game/menu/load_scene.h"
#include "game/scenes/scenes.h"

namespace game {
namespace {
const char* screen_name(int build_index) {
  switch (build_index) {
    case 2: return "Main menu";
    case 3: return "Online lobby";
    case 4: return "Online race";
    case 5: return "Race against the computer";
    case 6: return "Race result";
    case 7: return "Online race result";
    case 8: return "Free-drive playground";
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return "Parking level";
    default: return "Unused scene";
  }
}
}  // namespace

void build_placeholder_scene(eng::World& world, int build_index) {
  using namespace eng::ui;
  eng::GameObject& canvas = eng::ui::canvas(world);
  image(canvas, "background", Anchors::stretch(), {}, {}, rgb(28, 31, 38));
  text(canvas, "caption", fmt::format("{} (scene {})", screen_name(build_index), build_index), Anchors::center(), {},
       {1600, 160}, 72);
  // Until the menu's own screens exist, the way to the free drive (and back
  // from any other unbuilt screen).
  OpenScene& opener = world.create("scene_opener").add<OpenScene>();
  if (build_index == 2) {
    eng::Button& drive = button(canvas, "free_drive_btn", "FREE DRIVE", Anchors::center(), {0, -200}, {460, 120});
    bind(drive, opener.game_object(), "OpenScene", "open_scene", 8);
  } else {
    opener.back_index = 2;
  }
}

}  // namespace game
