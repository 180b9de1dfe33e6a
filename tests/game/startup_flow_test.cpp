// The start-up route, the scene loaders and the in-level hint controller, run in
// a real World with the game's own scene table and a memory-only profile.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/media/animator.h"
#include "engine/media/audio_source.h"
#include "engine/media/quality_settings.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "game/menu/game_manager.h"
#include "game/menu/load_scene.h"
#include "game/menu/menu_manager.h"
#include "game/menu/startup_components.h"
#include "game/profile/pref_keys.h"
#include "game/profile/session_state.h"
#include "game/scenes/scenes.h"
#include "tests/support/expected_errors.h"

namespace {
// One simulated frame at 60 per second. It is also the unit of the timing tolerances, since a
// timed load can only happen on a tick.
constexpr double kFrame = 1.0 / 60.0;

// Each test gets a fresh World plus reset prefs, session and quality statics, loads a scene by
// build index and then drives it with run_seconds. The destructor body clears the current prefs
// before the members are destroyed, and the world, declared after the store, is destroyed before
// it.
struct StartupFlow : ::testing::Test {
  eng::Application app;
  eng::PrefStore store;  // never opened: values live in memory for the test
  std::unique_ptr<eng::World> world = std::make_unique<eng::World>();
  // World time and build index of each scene load, in order. The scene a test opens itself is
  // entry 0.
  std::vector<std::pair<double, int>> loads;

  StartupFlow() {
    eng::set_current_prefs(&store);
    game::reset_session();
    eng::QualitySettings::reset();
    // Well above the 3000 MB limit checked in QualityRule, so results don't depend on the memory
    // of the machine running the tests.
    app.set_system_memory_mb_override(8000);
    // Added before any load so that the first scene is recorded too. The hook belongs to this
    // World: a test that replaces the world gets no further entries in loads.
    world->add_hook(eng::Hook::scene_loaded,
                    [this] { loads.emplace_back(world->time().time, world->active_scene_build_index()); });
    game::register_scenes(*world);
    game::register_templates(*world);
  }
  ~StartupFlow() override { eng::set_current_prefs(nullptr); }

  // Rounds to the nearest whole frame, because kFrame is not exact in binary and truncating could
  // drop a tick. For example 0.05 s gives 3 ticks and 7.5 s gives 450.
  void run_seconds(double s) {
    for (int i = 0, n = static_cast<int>(std::lround(s / kFrame)); i < n; ++i) world->tick(kFrame);
  }
};
}  // namespace

TEST_F(StartupFlow, SplashThenLoadingThenMenuOnTheFirstRun) {
  world->load_scene_now(0);
  // The second timed load is due at about 7 s, so 7.5 s covers it with half a second to spare.
  run_seconds(7.5);
  // Fatal on a mismatch, because entries 1 and 2 are indexed below.
  ASSERT_EQ(loads.size(), 3u);
  EXPECT_EQ(loads[1].second, 1);
  EXPECT_NEAR(loads[1].first, 5.0, kFrame * 1.01);
  EXPECT_EQ(loads[2].second, 2);
  // The tolerance is just over two frames, about 0.034 s: the second wait begins when the first
  // load happens, so it inherits that load's lateness and can add its own.
  EXPECT_NEAR(loads[2].first, 7.0, kFrame * 1.01 + 1e-9 + kFrame);
}

// Stored values 0 and 1 both end in the menu, by different routes. The value 7 leaves the same
// route as 0 but must load nothing, so the route and the resulting scene are checked separately.
TEST_F(StartupFlow, LoadingLoaderTakesTheRouteStoredInEnterInGame) {
  struct Case {
    int enter_in_game;
    bool loads_menu;
    game::currenscene route_after;
  } cases[] = {
      {0, true, game::currenscene::loading_to_welcome_note},
      {1, true, game::currenscene::loading_to_main_menu},
      {7, false, game::currenscene::loading_to_welcome_note},
  };
  for (const Case& c : cases) {
    // Assigning from make_unique alone would construct the new World before releasing the old one,
    // so for a moment both would exist.
    world.reset();  // one World at a time
    world = std::make_unique<eng::World>();
    game::register_scenes(*world);
    // Written before the scene loads, because the loader picks its route from it within the first
    // frames.
    store.set_int(pref_keys::enter_in_game, c.enter_in_game);
    world->load_scene_now(1);
    // Six ticks let the loader choose its route while its scene is still up. The further 2.4 s go
    // past the wait of about 2 s after which the menu loads.
    run_seconds(0.1);
    ASSERT_TRUE(game::LoadScene::ins);
    EXPECT_EQ(game::LoadScene::ins->scene, c.route_after) << c.enter_in_game;
    run_seconds(2.4);
    // Comparing two booleans makes the case fail both when an expected menu is missing and when
    // the value 7 loads it.
    EXPECT_EQ(world->active_scene_build_index() == 2, c.loads_menu) << c.enter_in_game;
  }
}

// The limits are probed on both sides. 2199 MB still halves textures and 2200 does not; 2999 still
// turns shadows off and 3000 does not. Between the two limits only the shadows go.
TEST(QualityRule, MemorySizeSetsShadowsAndTextureSize) {
  struct Case {
    int mb;
    bool shadows_off, half_textures;
  } cases[] = {{2000, true, true},  {2199, true, true},   {2200, true, false}, {2500, true, false},
               {2999, true, false}, {3000, false, false}, {8000, false, false}};
  for (const Case& c : cases) {
    game::QualityChoice q = game::quality_for_memory(c.mb);
    EXPECT_EQ(q.shadows_off, c.shadows_off) << c.mb;
    EXPECT_EQ(q.half_textures, c.half_textures) << c.mb;
  }
}

TEST_F(StartupFlow, EveryLoaderStartAppliesTheQualityRule) {
  // Replaces the fixture's 8000 before the load, since the rule is applied as the loader starts.
  // At 2000 MB both reductions apply, and half textures show up as a texture limit of 1.
  app.set_system_memory_mb_override(2000);
  world->load_scene_now(0);
  run_seconds(0.1);
  EXPECT_FALSE(eng::QualitySettings::shadows);
  EXPECT_EQ(eng::QualitySettings::master_texture_limit, 1);
}

// An index of -1 means there is no level to load. Numbers 6, 8 and 10 share scene 6, while 11, 14
// and 15 map to themselves; 0, 5 and 16 check the edges of the valid range.
TEST(MenuToGameplay, SceneNumbersMapToBuildIndices) {
  const std::pair<int, int> cases[] = {{1, -1},  {5, -1},  {6, 6},   {8, 6},   {10, 6},
                                       {11, 11}, {14, 14}, {15, 15}, {16, -1}, {0, -1}};
  for (auto [scene_num, index] : cases) EXPECT_EQ(game::menu_to_gameplay_index(scene_num), index) << scene_num;
}

TEST_F(StartupFlow, MenuToGameplayLoaderLoadsNothingForSceneNumberOne) {
  world->load_scene_now(2);
  game::LoadScene& loader = world->create("loader").add<game::LoadScene>(game::currenscene::menu_to_gameplay);
  // No scene number is set before this call, so it depends on the one the session holds after the
  // fixture's reset. The menu must stay loaded, which also keeps the loader reference valid for
  // the second call.
  loader.invoke_load_scene();
  run_seconds(0.1);
  EXPECT_EQ(world->active_scene_build_index(), 2);
  game::SessionState::scene_num = 15;
  loader.invoke_load_scene();
  run_seconds(0.1);
  EXPECT_EQ(world->active_scene_build_index(), 15);
}

TEST_F(StartupFlow, StepSwitchesMoveOneIndex) {
  world->load_scene_now(8);
  game::SceneSwitch& sw = world->create("switch").add<game::SceneSwitch>();
  sw.SceneswitchForward();
  run_seconds(0.05);
  EXPECT_EQ(world->active_scene_build_index(), 9);
  // A new switch is needed because loading scene 9 removed the objects of scene 8, and sw with
  // them.
  world->create("switch").add<game::SceneSwitch>().SceneswitchBackward();
  run_seconds(0.05);
  EXPECT_EQ(world->active_scene_build_index(), 8);
}

TEST_F(StartupFlow, DelayedLoaderLoadsTheNextIndexAfterItsDelay) {
  world->load_scene_now(9);
  world->create("nw").add<game::NW_load>(1.5f);
  // 84 ticks stop just short of the 1.5 s delay; the 12 that follow reach 1.6 s and pass it.
  run_seconds(1.4);
  EXPECT_EQ(world->active_scene_build_index(), 9);
  run_seconds(0.2);
  EXPECT_EQ(world->active_scene_build_index(), 10);
}

TEST_F(StartupFlow, LoadingTipIsOneOfTheFirstFifteen) {
  world->load_scene_now(1);
  auto* tips = world->find_first<game::loadingpercen>();
  ASSERT_NE(tips, nullptr);
  ASSERT_GE(tips->_tips.size(), 15u);
  // The tip may differ from call to call, so one draw could land in range by luck. Fifty draws
  // make a pick beyond the first fifteen likely to show.
  for (int i = 0; i < 50; ++i) {
    tips->_tips_set();
    const std::string& shown = tips->tips_val->text;
    auto first15 = std::vector<std::string>(tips->_tips.begin(), tips->_tips.begin() + 15);
    EXPECT_NE(std::find(first15.begin(), first15.end(), shown), first15.end()) << shown;
  }
  kb_test::expect_logged_errors();  // too few tips is reported
  int errors = eng::log::error_count();
  // One tip short of the fifteen needed. The call must log exactly one error and leave the label
  // alone, which the marker text set next makes visible.
  tips->_tips.resize(14);
  tips->tips_val->text = "unchanged";
  tips->_tips_set();
  EXPECT_EQ(eng::log::error_count(), errors + 1);
  EXPECT_EQ(tips->tips_val->text, "unchanged");
}

TEST_F(StartupFlow, ControlHintsAppearOnceAndAdvance) {
  // Builds a level by hand and wires the manager before any tick runs. The returned pointer
  // belongs to the World and dies with the next load, so callers must take the new one after each
  // call.
  auto make_level = [&] {
    world->load_scene_now(11);
    auto& gm_obj = world->create("game_manager");
    auto& panel = world->create("tutorial_panel");
    // Starts hidden, so finding it shown later proves that the manager opened it.
    panel.set_active(false);
    auto& race = world->create("race", &panel);
    auto& brake = world->create("brake", &panel);
    auto& steering = world->create("steering", &panel);
    brake.set_active(false);
    steering.set_active(false);
    auto& car = world->create("car");
    car.set_active(false);
    auto& pos = world->create("level_pos");
    pos.transform().set_position({3, 0, 7});
    game::GameManager& gm = gm_obj.add<game::GameManager>();
    gm.tutorial_panel = &panel;
    gm.tutorial_panel_race = &race;
    gm.tutorial_panel_brake = &brake;
    gm.tutorial_panel_steering = &steering;
    gm.player_car = &car;
    gm.level_pos = &pos;
    return &gm;
  };
  game::GameManager* gm = make_level();
  run_seconds(0.3);
  EXPECT_TRUE(game::SessionState::dohide);
  EXPECT_TRUE(gm->tutorial_panel->active_self());
  EXPECT_TRUE(gm->player_car->active_self());
  // The test never positions the car, so a z of 7 can only have come from level_pos.
  EXPECT_NEAR(gm->player_car->transform().position().z, 7, 1e-5);
  EXPECT_EQ(store.get_int(pref_keys::gameplaytutorail), 1);

  // The three handlers run in the order of the hints: race, brake, steering, then the panel
  // closes.
  gm->tutorial_race_of_brake_on();
  EXPECT_FALSE(gm->tutorial_panel_race->active_self());
  EXPECT_TRUE(gm->tutorial_panel_brake->active_self());
  gm->tutorial_brake_of_steering_on();
  EXPECT_TRUE(gm->tutorial_panel_steering->active_self());
  gm->tutorial_panel_of();
  EXPECT_FALSE(gm->tutorial_panel->active_self());
  gm->camera_rot_game_play(true);
  EXPECT_TRUE(game::GameManager::move_camera);

  gm = make_level();  // the next level: hints were seen, nothing shows
  run_seconds(0.3);
  EXPECT_FALSE(gm->tutorial_panel->active_self());
}

// The pref is read at each spark_play call: the same object stays silent, then sounds once the
// value is stored, with no reload between.
TEST_F(StartupFlow, LogoSparkSoundsOnlyAfterTheMenuEntrance) {
  world->load_scene_now(0);
  auto* spark = world->find_first<game::LogoSpark>();
  ASSERT_NE(spark, nullptr);
  spark->spark_play();
  EXPECT_FALSE(spark->sound->is_playing());
  store.set_int(pref_keys::enternace_done_logo, 1);
  spark->spark_play();
  EXPECT_TRUE(spark->sound->is_playing());
  spark->spark_stop();
  EXPECT_FALSE(spark->sound->is_playing());
}

TEST_F(StartupFlow, IntroFadeChainHandsOverAndPlaysItsSoundOnce) {
  world->load_scene_now(9);
  auto& first_cam = world->create("first_cam");
  auto& next_cam = world->create("next_cam");
  next_cam.set_active(false);
  auto& purchase = world->create("ui_car_purchase");
  purchase.set_active(false);
  auto& next_fade = world->create("next_fade");
  next_fade.set_active(false);
  auto& fade = world->create("fade");
  auto& anim = fade.add<eng::Animator>();
  anim.set_enabled(false);
  auto& sound = fade.add<eng::AudioSource>();
  sound.clip = eng::AudioClip::silent("cps", 0.5f);
  // Keeps the source silent until sound_play, so is_playing reflects the chain alone. No tick runs
  // in this test, so the clip can't end by itself.
  sound.play_on_awake = false;
  auto& chain = fade.add<game::lateload>();
  chain.img = &anim;
  chain.isfirstcam = true;
  chain.previouscam = &first_cam;
  chain.nextcam = &next_cam;
  chain.ui_car_purchase = &purchase;
  chain.cps = &sound;

  chain.img_fade_out();
  EXPECT_TRUE(anim.enabled());
  EXPECT_FALSE(first_cam.active_self());
  EXPECT_TRUE(next_cam.active_self());

  chain.sound_play();
  EXPECT_TRUE(sound.is_playing());
  sound.stop();
  chain.sound_play();
  EXPECT_FALSE(sound.is_playing());  // only the first time

  chain.nextfade();
  EXPECT_FALSE(fade.active_self());
  EXPECT_TRUE(purchase.active_self());  // no next fade: the purchase screen follows
  // The previous nextfade switched its own object off, so it is turned back on to try the other
  // branch, where hasnext leads to nextfadeobj.
  fade.set_active(true);
  chain.hasnext = true;
  chain.nextfadeobj = &next_fade;
  chain.nextfade();
  EXPECT_TRUE(next_fade.active_self());
}

TEST(SessionStateTest, MenuManagerPublishesItselfAndTheStaticsOutliveIt) {
  // This test has no fixture, and the session statics may still hold values from an earlier test
  // in the same process.
  game::reset_session();
  eng::World world;
  world.set_scene(2, [](eng::World& w) { w.create("menu").add<game::MenuManager>(); });
  world.set_scene(5, [](eng::World& w) { w.create("race"); });
  world.load_scene_now(2);
  world.tick(1.0 / 60);
  ASSERT_TRUE(game::MenuManager::instance);
  game::MenuManager::ai_level_no = 7;
  game::MenuManager::isofflinemode = true;
  world.load_scene(5);
  // load_scene, unlike load_scene_now, needs a tick to take effect.
  world.tick(1.0 / 60);
  EXPECT_FALSE(game::MenuManager::instance);  // the menu is gone; its handle reads empty
  EXPECT_EQ(game::MenuManager::ai_level_no, 7);
  // Written through MenuManager and read through SessionState, so both names must reach the same
  // flag.
  EXPECT_TRUE(game::SessionState::isofflinemode);
}
