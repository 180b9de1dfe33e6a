// The XP award panel, the XP bar panel and the main menu's online-play unlock.
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/profile/pref_keys.h"
#include "game/profile/session_state.h"
#include "game/progression/main_menu_ladder.h"
#include "game/progression/xp_award_panel.h"
#include "game/progression/xp_level_panel.h"
#include "game/progression/xp_levels.h"
#include "prefs_fixture.h"

namespace {

using progression_test::FreshProfile;

// Offers a world on top of the fresh profile. The session is reset afterwards because flags such
// as isofflinemode are static and would carry over into the next test.
class Panels : public FreshProfile {
 protected:
  ~Panels() override { game::reset_session(); }
  // Turns seconds into whole 60 Hz ticks, rounded to the nearest: 0.05 s is 3 ticks and 1.9 s is
  // 114.
  void run_seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) world.tick(1.0 / 60.0);
  }
  eng::World world;
};

// The award panel with its texts, bar and animators, all switched off.
struct AwardPanel {
  // The root is switched off before the panel component is added, so nothing runs until a test has
  // filled the store and activates the object. The animators start disabled, so one found enabled
  // later was switched on by the panel.
  explicit AwardPanel(eng::World& w) {
    eng::GameObject& root = w.create("xp_panel");
    bar = &w.create("bar", &root).add<eng::Image>();
    level_text = &w.create("level", &root).add<eng::Text>();
    eng::GameObject& rank_object = w.create("rank", &root);
    rank_text = &rank_object.add<eng::Text>();
    rank_animator = &rank_object.add<eng::Animator>();
    parent = &w.create("rank_card", &root).add<eng::Animator>();
    level_up = &w.create("level_up", &root).add<eng::Animator>();
    xp_image = &w.create("xp_image", &root);
    for (eng::Animator* a : {rank_animator, parent, level_up}) a->set_enabled(false);
    object = &root;
    root.set_active(false);
    panel = &root.add<game::xpanim>();
    panel->xpvalue = bar;
    panel->xptext = level_text;
    panel->ranktext = rank_text;
    panel->parent = parent;
    panel->xpimage = xp_image;
    panel->xpanimator = level_up;
  }
  // These point at objects the world owns, so they are valid as long as that world keeps them.
  eng::GameObject* object;
  game::xpanim* panel;
  eng::Image* bar;
  eng::Text *level_text, *rank_text;
  eng::Animator *rank_animator, *parent, *level_up;
  eng::GameObject* xp_image;
};

// 280 + 30 = 310 crosses from level 2 to level 3 at 300. The bar's target is the new total over
// 600, the upper end of level 3.
TEST_F(Panels, AwardPanelLevelUpWithoutRankChangeClosesAfterTwoSeconds) {
  game::SessionState::isofflinemode = true;  // the career pays 30 XP
  store.set_int(pref_keys::xp, 280);         // level 2; 310 is level 3
  store.set_string(pref_keys::rank, "Rookie");
  AwardPanel p(world);
  p.object->set_active(true);
  run_seconds(0.05);
  EXPECT_EQ(p.panel->award(), 30);
  EXPECT_EQ(p.level_text->text, "2");
  EXPECT_EQ(p.panel->xplevel, 2) << "the level before the award";
  EXPECT_EQ(store.get_int(pref_keys::xplevel), 3) << "stored at the level of the total plus the award";
  EXPECT_TRUE(p.panel->increaselevel);
  EXPECT_FALSE(p.panel->increaserank);
  EXPECT_FLOAT_EQ(p.panel->x, 310.0f / 600.0f);

  // At most 600 ticks, or ten seconds, so a bar that never fills fails the assertion below instead
  // of looping forever.
  for (int i = 0; i < 600 && !p.panel->endit; ++i) world.tick(1.0 / 60.0);
  ASSERT_TRUE(p.panel->endit) << "the bar reaches its target";
  EXPECT_TRUE(p.level_up->enabled());
  EXPECT_EQ(p.level_text->text, "3");
  EXPECT_FALSE(p.parent->enabled()) << "no rank to show";
  // 1.9 s and 2.1 s after the bar filled bracket the two-second close.
  run_seconds(1.9);
  EXPECT_TRUE(p.object->active_self());
  run_seconds(0.2);
  EXPECT_FALSE(p.object->active_self()) << "closed 2 seconds after the bar filled";
}

// 150 + 100 = 250 stays below the 300 of level 3, so the rank changes from "Learner" to "Rookie"
// without a level-up. The level-up animator must therefore stay off while the rank card runs.
TEST_F(Panels, AwardPanelRankUpShowsTheNewRankThenCloses) {
  store.set_int(pref_keys::xp, 150);  // online award: 100 XP
  store.set_string(pref_keys::rank, "Learner");
  AwardPanel p(world);
  p.object->set_active(true);
  run_seconds(0.05);
  EXPECT_EQ(p.panel->award(), 100);
  EXPECT_FALSE(p.panel->increaselevel) << "250 XP is still level 2";
  EXPECT_TRUE(p.panel->increaserank);
  EXPECT_EQ(p.rank_text->text, "Learner") << "the old rank until it is shown";
  for (int i = 0; i < 600 && !p.panel->endit; ++i) world.tick(1.0 / 60.0);
  ASSERT_TRUE(p.panel->endit);
  EXPECT_FALSE(p.level_up->enabled());
  // The rank card appears about one second after the bar has filled; the extra 0.05 s steps just
  // past that moment.
  run_seconds(1.05);
  EXPECT_TRUE(p.parent->enabled());
  EXPECT_TRUE(p.rank_animator->enabled());
  EXPECT_EQ(p.rank_text->text, "Rookie");
  EXPECT_FALSE(p.xp_image->active_self());
  // Counted from the filled bar this is 4.95 s, and 5.15 s after the next run, on either side of
  // one second of waiting plus four of showing the rank.
  run_seconds(3.9);
  EXPECT_TRUE(p.object->active_self());
  run_seconds(0.2);
  EXPECT_FALSE(p.object->active_self()) << "closed 4 seconds after the rank was shown";
}

// No level is stored beforehand, so the 2 has to be worked out from the 150 XP. Comparing with the
// missing stored level instead would report a level-up that did not happen.
TEST_F(Panels, AwardPanelWithoutALevelTextStillComparesAgainstTheLevelOfTheTotal) {
  store.set_int(pref_keys::xp, 150);  // level 2, and still level 2 after the online award
  AwardPanel p(world);
  p.panel->xptext = nullptr;
  p.object->set_active(true);
  run_seconds(0.05);
  EXPECT_EQ(p.panel->xplevel, 2) << "not the level stored before the panel opened";
  EXPECT_FALSE(p.panel->increaselevel);
}

// No rank is stored beforehand, so the text read back was written by the panel itself.
TEST_F(Panels, AwardPanelLadderUsesTheStoredTotalAndTheAmateurSpelling) {
  store.set_int(pref_keys::xp, 500);
  AwardPanel p(world);
  p.object->set_active(true);
  run_seconds(0.05);
  EXPECT_EQ(store.get_string(pref_keys::rank), "Amateur");
}

// Levels below ten get a leading zero, and 4500 XP shows "10" unpadded. The award counter runs
// down to 0 while the total rises by 30; this panel uses 30 although offline mode is not switched
// on.
TEST_F(Panels, XpBarShowsTwoDigitLevelsAndFillsTowardsTheAward) {
  const struct {
    int xp;
    const char* text;
  } cases[] = {{3600, "09"}, {4500, "10"}, {0, "01"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xp);
    store.set_int(pref_keys::xp, c.xp);
    eng::GameObject& root = world.create("xp_bar_panel");
    root.set_active(false);
    auto& panel = root.add<game::XpLevel>();
    auto& level_text = world.create("level", &root).add<eng::Text>();
    auto& total = world.create("total", &root).add<eng::Text>();
    auto& awarded = world.create("awarded", &root).add<eng::Text>();
    panel.xplevel = level_text;
    panel.totaxptext = total;
    panel.Userxptext = awarded;
    root.set_active(true);
    EXPECT_EQ(level_text.text, c.text);
    // Six seconds give both counters and the bar time to come to rest before they are read.
    run_seconds(6);
    EXPECT_EQ(total.text, std::to_string(c.xp + 30)) << "the second counter lands on the new total";
    EXPECT_EQ(awarded.text, "0");
    // The threshold is taken from the total before the award, while the bar shows the total after
    // it, so the fill is (xp + 30) over the old total's threshold.
    const float threshold = game::getthreashhold(c.xp);
    EXPECT_NEAR(panel.bar_achieved(), (c.xp + 30) / threshold, 0.01f);
    EXPECT_NEAR(panel.bar_current(), (c.xp + 30) / threshold, 0.01f);
    EXPECT_EQ(game::XpLevel::instance.get(), &panel);
    // The cases share one world and the static instance, so the old panel is destroyed and a tick
    // run before the next one is created under the same name.
    world.destroy(root);
    world.tick(1.0 / 60.0);
  }
}

// 299 and 300 sit on either side of the first XP of level 3.
TEST_F(Panels, OnlinePlayOpensFromLevelThree) {
  const struct {
    int xp;
    bool open;
  } cases[] = {{299, false}, {300, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xp);
    store.set_int(pref_keys::xp, c.xp);
    eng::GameObject& button_object = world.create("online_btn");
    auto& button = button_object.add<eng::Button>();
    // Starts locked, so an interactable button in the 300 case can only be the work of the ladder
    // step.
    button.set_interactable(false);
    for (const char* name : {"label", "icon", "frame", "lock"}) world.create(name, &button_object);
    game::main_menu_ladder_step(&button);
    EXPECT_EQ(button.interactable, c.open);
    // The lock is hidden exactly when the button opens, while the frame stays visible in both
    // cases. Both lookups start from this case's own button, so the one left in the world by the
    // earlier case does not interfere.
    EXPECT_EQ(button_object.find("lock")->active_self(), !c.open);
    EXPECT_TRUE(button_object.find("frame")->active_self());
  }
}

}  // namespace
