// The scene table: every row has a builder the World is given, the numbers
// the rest of the game reads (kSceneCount, build_index_of, the stand-in's
// caption) come from the rows, and a number without a row stays unused.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/scenes/scenes.h"
#include "game/session/build_index.h"

namespace {

using game::BuildIndex;
using game::index_of;

TEST(SceneTable, EveryRowHasABuilderAndReadsBackFromItsNumber) {
  std::set<std::string_view> captions_seen;
  for (const game::SceneRow& row : game::kSceneTable) {
    SCOPED_TRACE(index_of(row.scene));
    EXPECT_TRUE(game::builder_of(row.scene));
    EXPECT_EQ(game::build_index_of(index_of(row.scene)), row.scene);
    EXPECT_EQ(game::caption_of(index_of(row.scene)), row.caption);
    EXPECT_FALSE(row.caption.empty());
    EXPECT_LT(index_of(row.scene), game::kSceneCount);
  }
}

TEST(SceneTable, CountsOnePastItsLastRow) {
  EXPECT_EQ(game::kSceneCount, index_of(BuildIndex::parking_5) + 1);
  EXPECT_EQ(game::build_index_of(game::kSceneCount), std::nullopt);
  EXPECT_EQ(game::build_index_of(-1), std::nullopt);
}

// 9 and 10 have no row: the menus' numbering skips them.
TEST(SceneTable, NumbersWithoutARowAreUnused) {
  for (int unused : {9, 10}) {
    EXPECT_EQ(game::build_index_of(unused), std::nullopt) << unused;
    EXPECT_EQ(game::caption_of(unused), "Unused scene") << unused;
  }
}

TEST(SceneTable, TheWorldHasASceneForEveryNumberBelowTheCountAndNoneAbove) {
  eng::World world;
  game::register_scenes(world);
  for (int i = 0; i < game::kSceneCount; ++i) EXPECT_TRUE(world.has_scene(i)) << i;
  EXPECT_FALSE(world.has_scene(game::kSceneCount));
}

TEST(SceneTable, AnUnusedNumberShowsTheStandInWithItsCaption) {
  eng::World world;
  game::register_scenes(world);
  world.load_scene_now(9);
  const eng::GameObject* caption = world.find("Canvas/caption");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->get<eng::Text>()->text, "Unused scene (scene 9)");
}

}  // namespace
