#pragma once
// The scene table: one row per scene, its name in code, its build index (the
// number saved state, the command line's --scene and the harness use) and the
// caption its stand-in screen shows while it is not built. Game code names a
// scene by its BuildIndex, never by its number. A new screen is one row here;
// everything below is derived from the rows, and scenes/scene_table.cpp's
// builder_of() must then name the row's builder (a row without one does not
// compile). Rows are in ascending order of build index; gaps are unused numbers.
#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/world.h"

namespace game {

#define KB_SCENE_TABLE(ROW)                                                \
  ROW(splash, 0, "Splash")                                                 \
  ROW(loading, 1, "Loading")                                               \
  ROW(main_menu, 2, "Main menu") /* the garage and the first-run screen */ \
  ROW(online_lobby, 3, "Online lobby")                                     \
  ROW(online_race, 4, "Online race")                                       \
  ROW(ai_race, 5, "Race against the computer") /* and the career races */  \
  ROW(ai_result, 6, "Race result")                                         \
  ROW(online_result, 7, "Online race result")                              \
  ROW(playground, 8, "Free-drive playground")                              \
  ROW(parking_1, 11, "Parking level")                                      \
  ROW(parking_2, 12, "Parking level")                                      \
  ROW(parking_3, 13, "Parking level")                                      \
  ROW(parking_4, 14, "Parking level")                                      \
  ROW(parking_5, 15, "Parking level") /* the added levels (21 onwards) */

enum class BuildIndex : int {
#define KB_SCENE_ENUMERATOR(name, number, caption) name = number,
  KB_SCENE_TABLE(KB_SCENE_ENUMERATOR)
#undef KB_SCENE_ENUMERATOR
};

struct SceneRow {
  BuildIndex scene;
  std::string_view caption;
};

inline constexpr SceneRow kSceneTable[] = {
#define KB_SCENE_ROW(name, number, caption) {BuildIndex::name, caption},
    KB_SCENE_TABLE(KB_SCENE_ROW)
#undef KB_SCENE_ROW
};

constexpr int index_of(BuildIndex scene) { return static_cast<int>(scene); }

// One past the highest build index: the numbers a World holds a scene for.
inline constexpr int kSceneCount = index_of(std::end(kSceneTable)[-1].scene) + 1;

// The scene with this number, if the table has a row for it.
constexpr std::optional<BuildIndex> build_index_of(int index) {
  for (const SceneRow& row : kSceneTable) {
    if (index_of(row.scene) == index) return row.scene;
  }
  return std::nullopt;
}

// The caption of a row's stand-in screen; "Unused scene" for a number without a row.
constexpr std::string_view caption_of(int index) {
  for (const SceneRow& row : kSceneTable) {
    if (index_of(row.scene) == index) return row.caption;
  }
  return "Unused scene";
}

constexpr bool rows_ascend() {
  for (std::size_t i = 1; i < std::size(kSceneTable); ++i) {
    if (index_of(kSceneTable[i - 1].scene) >= index_of(kSceneTable[i].scene)) return false;
  }
  return index_of(kSceneTable[0].scene) >= 0;
}
static_assert(rows_ascend(), "the scene table's rows go up in build index, from 0 or more");

// Requests the scene for the end of the frame (World::load_scene); false, with
// the World's error, when the table has no builder for it.
bool load_scene(eng::World& world, BuildIndex scene);
std::shared_ptr<const eng::AsyncLoad> load_scene_async(eng::World& world, BuildIndex scene);
void set_scene(eng::World& world, BuildIndex scene, eng::SceneBuilder builder);
bool is_active_scene(const eng::World& world, BuildIndex scene);

}  // namespace game
