// The route props' rules of whose car counts: the scenery switch by route and
// level, the turn arrows by scene, the particle zones and their slow motion.
#include <string>
#include <vector>

#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "game/online/route_props.h"
#include "tests/online/props_fixture.h"

namespace {

using game::SessionState;

// --- the route scenery switch ----------------------------------------------

struct SwitchCase {
  std::string name;
  bool isaimode;
  int ai_level_no;
  int path;
  int local_player;
  // The root tag marks the car as "Player" or "AI", and the body tag carries a seat number online.
  // Rows leave one of them "Untagged" to show which of the two is being matched.
  std::string root_tag, body_tag;
  std::string shown_after;  // items 0..13, '1' shown; before: even shown, odd hidden
};

constexpr const char* kUntouched = "10101010101010";

class SceneryCase : public test::PropsFixture, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SceneryCase, SwitchesTheRoutesItemsForTheCarsItCounts) {
  const SwitchCase& c = GetParam();
  // The computer rows run in this scene too; what sets them apart is isaimode.
  in_scene(4);
  SessionState::isaimode = c.isaimode;
  SessionState::ai_level_no = c.ai_level_no;
  eng::prefs().set_int(pref_keys::path, c.path);
  game::OnlineSeat::identify_number = c.local_player;
  auto& col = world.create("switch").add<game::COl>();
  // Alternating states make a change in either direction visible. If the items all began hidden,
  // one that should be switched off would look right without being touched.
  for (int i = 0; i < game::COl::kItems; ++i) {
    eng::GameObject& item = world.create("item" + std::to_string(i));
    item.set_active(i % 2 == 0);
    col.items_of_levels.emplace_back(item);
  }
  col.on_trigger_enter(touch(car(c.root_tag, c.body_tag)));
  std::string shown;
  // Position i of the string is item i, so a failure prints the whole row and shows which items
  // differ.
  for (const auto& item : col.items_of_levels) shown += item->active_self() ? '1' : '0';
  EXPECT_EQ(shown, c.shown_after);
}

// Reading a row against kUntouched gives its switches: route 1 hides item 0 and shows item 1,
// route 2 swaps items 2 to 5, route 4 hides 6 and shows 7, and route 5 only hides 10. In a
// computer race the level's switches and the route's add up, so level 5 with route 1 changes items
// 0 to 5. Online rows keep level 1, which would swap 6 and 7 against the computer, so the
// untouched ones also show that the level is ignored online.
INSTANTIATE_TEST_SUITE_P(
    Routes, SceneryCase,
    ::testing::Values(SwitchCase{"online_route1_local_car", false, 1, 1, 0, "Untagged", "Player0", "01101010101010"},
                      SwitchCase{"online_route2_two_switches", false, 1, 2, 1, "Untagged", "Player1", "10010110101010"},
                      SwitchCase{"online_route4", false, 1, 4, 0, "Untagged", "Player0", "10101001101010"},
                      SwitchCase{"online_route5_finale", false, 1, 5, 0, "Untagged", "Player0", "10101010100010"},
                      SwitchCase{"online_route0_has_no_switch", false, 1, 0, 0, "Untagged", "Player0", kUntouched},
                      SwitchCase{"online_route3_has_no_switch", false, 1, 3, 0, "Untagged", "Player0", kUntouched},
                      SwitchCase{"online_other_players_car_ignored", false, 1, 1, 1, "Untagged", "Player0", kUntouched},
                      SwitchCase{"online_computer_root_counts", false, 1, 1, 0, "AI", "Untagged", "01101010101010"},
                      SwitchCase{"online_player_root_counts", false, 1, 4, 1, "Player", "Untagged", "10101001101010"},
                      SwitchCase{"computer_level3", true, 3, 0, 0, "AI", "Untagged", "01101010101010"},
                      SwitchCase{"computer_level5_and_route1_both", true, 5, 1, 0, "Player", "Untagged",
                                 "01010110101010"},
                      SwitchCase{"computer_level1", true, 1, 0, 0, "Player", "Untagged", "10101001101010"},
                      SwitchCase{"computer_level6_finale", true, 6, 0, 0, "AI", "Untagged", "10101010100010"},
                      SwitchCase{"computer_level2_nothing", true, 2, 0, 0, "Player", "Untagged", kUntouched},
                      SwitchCase{"computer_ignores_a_body_tag", true, 3, 0, 0, "Untagged", "Player0", kUntouched}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return info.param.name; });

// --- turn arrows -----------------------------------------------------------

struct ArrowCase {
  std::string name;
  int scene;
  int local_player;
  std::string root_tag, body_tag;
  int shown;  // the arrow shown after, -1 none (as before)
};

class ArrowCaseTest : public test::PropsFixture, public ::testing::WithParamInterface<ArrowCase> {};

// The zone owns arrow 1 of three while arrow 0 is still lit. A car that counts must switch 0 off
// as well as 1 on, and one that does not must leave 0 lit.
TEST_P(ArrowCaseTest, ShowsOnlyItsOwnArrowForTheScenesCar) {
  const ArrowCase& c = GetParam();
  in_scene(c.scene);
  game::OnlineSeat::identify_number = c.local_player;
  auto& arrow = world.create("zone").add<game::turningindicator>();
  arrow.indicator_number = 1;
  for (int i = 0; i < 3; ++i) {
    eng::GameObject& o = world.create("arrow" + std::to_string(i));
    arrow.indicators.emplace_back(o.add<eng::Image>());
    o.set_active(i == 0);  // the left arrow from the corner before
  }
  arrow.on_trigger_enter(touch(car(c.root_tag, c.body_tag)));
  for (int i = 0; i < 3; ++i) {
    const bool expected = c.shown < 0 ? i == 0 : i == c.shown;
    EXPECT_EQ(arrow.indicators[static_cast<std::size_t>(i)]->game_object().active_self(), expected) << i;
  }
}

// Scene 4 goes by the local seat's body tag and scene 5 by the "Player" root tag. Scene 6 shows
// nothing even for a car that carries both.
INSTANTIATE_TEST_SUITE_P(Scenes, ArrowCaseTest,
                         ::testing::Values(ArrowCase{"online_local_car", 4, 1, "Untagged", "Player1", 1},
                                           ArrowCase{"online_other_car", 4, 1, "Untagged", "Player0", -1},
                                           ArrowCase{"online_root_tag_is_not_enough", 4, 0, "Player0", "Untagged", -1},
                                           ArrowCase{"computer_race_player", 5, 0, "Player", "Untagged", 1},
                                           ArrowCase{"computer_race_computer", 5, 0, "AI", "Untagged", -1},
                                           ArrowCase{"result_scene_nothing", 6, 0, "Player", "Player0", -1}),
                         [](const ::testing::TestParamInfo<ArrowCase>& info) { return info.param.name; });

// --- particle zones ----------------------------------------------------------

class ParticleZone : public test::PropsFixture {
 protected:
  // Builds a zone with two particle systems as its children. They are told not to play on awake,
  // so one that is playing was started by the trigger.
  game::Particlestrigger& zone(bool slow) {
    eng::GameObject& o = world.create("zone");
    auto& z = o.add<game::Particlestrigger>();
    z.timeslow = slow;
    for (int i = 0; i < 2; ++i) {
      auto& p =
          world.create("sparks", &o).add<eng::ParticleSystem>([](eng::ParticleSystem& s) { s.play_on_awake = false; });
      z.myparticles.emplace_back(p);
    }
    return z;
  }
  // True only when both systems run, so false does not mean that neither does.
  static bool playing(const game::Particlestrigger& z) {
    for (const auto& p : z.myparticles)
      if (!p->is_playing()) return false;
    return true;
  }
};

TEST_F(ParticleZone, ThePlayersCarPlaysItSlowsTimeAndLeavingPutsItAllBack) {
  in_scene(5);
  SessionState::isofflinemode = true;
  auto& z = zone(true);
  const Car player = car("Player", "Untagged");
  // The computer's car goes first, while nothing is running yet, so any effect seen here could
  // only be its doing.
  z.on_trigger_enter(touch(car("AI", "Untagged")));
  EXPECT_FALSE(playing(z));
  EXPECT_FLOAT_EQ(world.time().time_scale, 1);
  z.on_trigger_enter(touch(player));
  EXPECT_TRUE(playing(z));
  EXPECT_FLOAT_EQ(world.time().time_scale, 0.4f);
  z.on_trigger_exit(touch(player));
  EXPECT_FALSE(z.myparticles[0]->is_playing());
  // The zone switches its own object off on exit, besides stopping the particles and restoring the
  // time scale to 1.
  EXPECT_FALSE(z.game_object().active_self());
  EXPECT_FLOAT_EQ(world.time().time_scale, 1);
}

TEST_F(ParticleZone, ACarThatNeverLeavesLeavesTheGameSlowed) {
  in_scene(5);
  SessionState::isaimode = true;
  auto& z = zone(true);
  z.on_trigger_enter(touch(car("Player", "Untagged")));
  // Only the exit restores the speed. No timer does it, so the scale is still 0.4 after fifty more
  // ticks.
  run(1);
  EXPECT_FLOAT_EQ(world.time().time_scale, 0.4f);
}

TEST_F(ParticleZone, OnlineTheLocalCarsBodyCountsAndAZoneWithoutSlowMotionKeepsTime) {
  in_scene(4);
  game::OnlineSeat::identify_number = 1;
  auto& z = zone(false);
  // Seat 0's car enters while this player holds seat 1, so the zone must stay quiet for it.
  z.on_trigger_enter(touch(car("Untagged", "Player0")));
  EXPECT_FALSE(playing(z));
  const Car mine = car("Untagged", "Player1");
  z.on_trigger_enter(touch(mine));
  EXPECT_TRUE(playing(z));
  EXPECT_FLOAT_EQ(world.time().time_scale, 1);
  // Leaving turns the zone off even when it never slowed time.
  z.on_trigger_exit(touch(mine));
  EXPECT_FALSE(z.game_object().active_self());
}

TEST_F(ParticleZone, TheFinishMarkerShowsForTheLocalCarOnly) {
  in_scene(4);
  game::OnlineSeat::identify_number = 0;
  auto& marker = world.create("marker").add<game::triggerend>();
  eng::GameObject& label = world.create("FINISH");
  label.set_active(false);
  marker.finish = eng::Ref<eng::GameObject>(label);
  // The "Player" root tag does not help here: the body belongs to seat 1 and this player is seat
  // 0. The second car has no root tag and still counts, which shows that the body tag decides.
  marker.on_trigger_enter(touch(car("Player", "Player1")));
  EXPECT_FALSE(label.active_self());
  marker.on_trigger_enter(touch(car("Untagged", "Player0")));
  EXPECT_TRUE(label.active_self());
}

}  // namespace
