// A screen that is not built yet: a caption naming it, so a run that reaches it
// says where it is instead of showing nothing.
#include <fmt/format.h>

#include "engine/ui/ui_builder.h"
#include "game/menu/load_scene.h"
#include "game/scenes/scenes.h"
#include "game/session/build_index.h"

namespace game {
void build_placeholder_scene(eng::World& world, int build_index) {
  using namespace eng::ui;
  eng::GameObject& canvas = eng::ui::canvas(world);
  image(canvas, "background", Anchors::stretch(), {}, {}, rgb(28, 31, 38));
  text(canvas, "caption", fmt::format("{} (scene {})", caption_of(build_index), build_index), Anchors::center(), {},
       {1600, 160}, 72);
  // The way back to the main menu from a screen that is not built yet.
  eng::Button& menu = button(canvas, "menu_btn", "MAIN MENU", Anchors::center(), {0, -200}, {460, 120});
  OpenScene& opener = world.create("scene_opener").add<OpenScene>();
  opener.back_index = index_of(BuildIndex::main_menu);
  bind(menu, opener, &OpenScene::open_scene, index_of(BuildIndex::main_menu));
}

}  // namespace game
