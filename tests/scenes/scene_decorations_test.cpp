// The decorations where the scenes carry them: the race's roadside billboards
// flip, the result podium's fireworks burst in turn, the parking bay's sign
// faces the camera, and the menu's loading tip and breathing DRIVE button.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/animator.h"
#include "engine/media/camera.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_car_registry.h"
#include "engine/vehicle/touch_controls.h"
#include "game/ads/billboard.h"
#include "game/ai/ai_manager.h"
#include "game/effects/text_effects.h"
#include "game/effects/timed_effects.h"
#include "game/effects/ui_switches.h"
#include "game/menu/promotion_pictures.h"
#include "game/profile/session_state.h"
#include "game/scenes/scenes.h"
#include "tests/scenes/scene_world.h"

namespace {

using game::SessionState;

// Each test loads the scene it needs and lets run() pass game time between checks. SessionState is
// static and outlives a test, so tests that depend on it set its values before load_scene_now.
class Decorated : public test::SceneWorld {};

TEST_F(Decorated, TheRaceHasTwoRoadsideBillboardsFlippingTogether) {
  SessionState::isofflinemode = true;
  SessionState::ai_level_no = 1;
  world.load_scene_now(5);
  const auto boards = world.find_all<game::changead>();
  ASSERT_EQ(boards.size(), 2u);
  // Both boards hold the same material, so a face change shows on both and the checks below need
  // to read only one.
  EXPECT_EQ(boards[0]->mat, boards[1]->mat);
  run(1.3);
  EXPECT_EQ(boards[0]->mat->main_texture(), game::billboard_face(1));
  run(0.6);
  EXPECT_EQ(boards[0]->mat->main_texture(), game::billboard_face(0));
}

TEST_F(Decorated, TheFinishAheadBannerShowsForTwoSecondsWhenThePlayerPassesItsLine) {
  SessionState::isofflinemode = true;
  SessionState::ai_level_no = 1;
  world.load_scene_now(5);
  run(0.1);
  const auto notices = world.find_all<game::TurnOn>();
  ASSERT_EQ(notices.size(), 1u);
  eng::GameObject* banner = notices[0]->obj.get();
  ASSERT_NE(banner, nullptr);
  EXPECT_FALSE(banner->active_self());
  eng::GameObject& car = eng::PlayerCarRegistry::current()->game_object();
  // Puts the car at the notice's own place, 0.6 lower and turned its way, instead of driving it
  // there. The banner reacts during the run that follows.
  car.get<eng::Rigidbody>()->teleport(notices[0]->transform().position() + eng::Vec3{0, -0.6f, 0},
                                      notices[0]->transform().rotation());
  run(0.2);
  EXPECT_TRUE(banner->active_self());
  // A copy of the colour 0.2 s after the crossing. An alpha between 0.2 and 0.9 shows a fade under
  // way, and the backing must carry the same alpha so that the two fade together.
  const eng::Color words = banner->find("text")->get<eng::Text>()->color;
  EXPECT_GT(words.a, 0.2f);
  EXPECT_LT(words.a, 0.9f) << "still fading in";
  EXPECT_EQ(banner->find("backing")->get<eng::Image>()->color, (eng::Color{0, 0, 1, words.a}));
  run(2);
  EXPECT_FALSE(banner->active_self()) << "gone two seconds later";
}

TEST_F(Decorated, TheRacesFailurePanelShakesAsItOpensAndSettlesOnItsPlace) {
  SessionState::isofflinemode = true;
  SessionState::ai_level_no = 1;
  world.load_scene_now(5);
  run(0.1);
  eng::GameObject& panel = *game::AiManager::instance->fail_panel.get();
  // Read before the panel opens, because the shake starts with the opening and this is the place
  // to return to.
  const eng::Vec3 place = panel.transform().local_position();
  panel.set_active(true);
  run(0.1);
  EXPECT_NE(panel.transform().local_position(), place);
  // The shake may reach 14 units from the place, and 0.001 allows for float rounding. By 0.6 s the
  // panel must be back with no allowance, so dying down close to the place is not enough.
  EXPECT_LE(eng::distance(panel.transform().local_position(), place), 14.001f);
  run(0.5);
  EXPECT_EQ(panel.transform().local_position(), place);
}

TEST_F(Decorated, TheResultPodiumsFireworksBurstInTurnAndClear) {
  world.load_scene_now(6);
  eng::GameObject* fx = world.find("fireworks");
  ASSERT_NE(fx, nullptr);
  run(0.1);
  EXPECT_TRUE(fx->active_self()) << "set off as the scene starts";
  auto* rockets = fx->get<game::vfxcall>();
  ASSERT_NE(rockets, nullptr);
  ASSERT_EQ(rockets->vfxs.size(), 6u);
  // At 0.1 s the parent is on but the first rocket still waits. At 0.4 s the first is on and the
  // second is not, which shows that they go in turn. By 5.9 s all six must be off again.
  EXPECT_FALSE(rockets->vfxs[0]->active_self());
  run(0.3);
  EXPECT_TRUE(rockets->vfxs[0]->active_self());
  EXPECT_FALSE(rockets->vfxs[1]->active_self());
  EXPECT_GT(rockets->vfxs[0]->get<eng::ParticleSystem>()->particles().size(), 20u);
  run(5.5);
  for (const auto& r : rockets->vfxs) EXPECT_FALSE(r->active_self()) << r->name() << " cleared";
}

TEST_F(Decorated, TheParkingBaySignTurnsToTheCamera) {
  SessionState::scene_num = 11;
  SessionState::level_num = 1;
  world.load_scene_now(11);
  run(0.5);
  auto signs = world.find_all<game::AlertOFF>();
  ASSERT_EQ(signs.size(), 1u);
  eng::Camera* cam = eng::Camera::main();
  ASSERT_NE(cam, nullptr);
  const eng::Transform& sign = signs[0]->transform();
  const eng::Vec3 to_camera = (cam->transform().position() - sign.position()).normalized();
  // For unit vectors the dot product is the cosine of the angle between them, so a value above
  // 0.999 means the sign faces within about 2.6 degrees of the camera.
  EXPECT_GT(eng::dot(sign.forward(), to_camera), 0.999f);
  EXPECT_EQ(world.find_all<game::changead>().size(), 2u) << "the lot's billboards";
}

TEST_F(Decorated, TheMenusLoadingPanelShowsATipAndDriveBreathes) {
  store.set_int("racedemo", 2);
  store.set_int("tutorial", 1);
  world.load_scene_now(2);
  run(3);
  eng::GameObject* drive = world.find("Canvas/menu_panel/drive_btn");
  ASSERT_NE(drive, nullptr);
  EXPECT_EQ(drive->get<eng::Animator>()->current_state_name(), "pulse");
  eng::GameObject* loading = world.find("Canvas/loading_panel");
  ASSERT_NE(loading, nullptr);
  loading->set_active(true);
  run(0.1);
  const std::string tip = loading->find("tip")->get<eng::Text>()->text;
  // The test does not fix which tip appears, so it checks only the prefix. The shadow is a
  // separate text and must repeat the same words.
  EXPECT_TRUE(tip.starts_with("TIP: ")) << tip;
  EXPECT_EQ(loading->find("tip_shadow")->get<eng::Text>()->text, tip);
}

}  // namespace
