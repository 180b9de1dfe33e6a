// The follow, mirror, pointer-input, cinematic and support camera components.
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/media/audio_listener.h"
#include "engine/media/camera.h"
#include "game/garage/camera_follow.h"
#include "game/garage/camera_support.h"
#include "game/garage/cinematic_cameras.h"
#include "game/garage/flipcamera.h"
#include "game/garage/inputcamera.h"
#include "game/profile/session_state.h"
#include "tests/cameras/camera_fixture.h"

namespace {

using Components = test::CameraTest;

// Runs the camera components in a test world for a few frames and reads back the transforms, flags
// and static fields they leave behind. The follow camera here moves towards a point given in the
// car's own frame, so the car is turned 90 degrees to tell that frame from the world's.
TEST_F(Components, FollowCameraSettlesAtItsOffsetInTheCarsFrameLookingAtIt) {
  auto& car = floating_car({10, 1, 5}, 90);  // facing +x
  auto& cam = world.create("cam");
  auto& follow = cam.add<game::Camera_follow>();
  // With the car at (10, 1, 5) facing +x, this offset lands at (10 - 6, 1 + 2, 5 - 1) = (4, 3, 4),
  // the point expected below.
  follow.offset = {1, 2, -6};
  follow.followspeed = 5;
  follow.lookspeed = 5;
  follow.follow_car(car);
  seconds(6);
  // Right of a car facing +x is -z, behind it is -x.
  EXPECT_NEAR(eng::distance(cam.transform().position(), {4, 3, 4}), 0, 0.01f);
  const eng::Vec3 to_car = (car.transform().position() - cam.transform().position()).normalized();
  // A dot product of 0.999 between unit vectors allows about 2.6 degrees of aiming error.
  EXPECT_GT(eng::dot(cam.transform().forward(), to_car), 0.999f);
}

// The projection override and the inverted culling go together: mirroring x reverses the winding
// of triangles on screen, so one without the other would draw back faces.
TEST_F(Components, MirrorCameraFlipsTheProjectionAndCullingOnlyWhileEnabled) {
  auto& o = world.create("mirror");
  auto& cam = o.add<eng::Camera>();
  auto& flip = o.add<game::flipcamera>();
  frame();
  ASSERT_TRUE(cam.projection_override.has_value());
  EXPECT_TRUE(cam.invert_culling);
  // The override has to be built for the same 1920 by 1080 aspect, or the x scale compared below
  // would differ.
  const eng::Mat4 plain = cam.default_projection_matrix(1920.0f / 1080.0f);
  for (int i = 0; i < 16; ++i) {
    const float want =
        i < 4 ? -plain[static_cast<std::size_t>(i)] : plain[static_cast<std::size_t>(i)];  // x column negated
    EXPECT_FLOAT_EQ((*cam.projection_override)[static_cast<std::size_t>(i)], want) << i;
  }
  // Clearing the flag takes effect in the component's next frame, hence the frame before the
  // checks.
  flip.mirrorModeEnabled = false;
  frame();
  EXPECT_FALSE(cam.projection_override.has_value());
  EXPECT_FALSE(cam.invert_culling);
  flip.mirrorModeEnabled = true;
  frame();
  // Disabling has to undo both settings at once, as no frame runs before the checks. The flag was
  // turned back on first so that there is something to undo.
  flip.set_enabled(false);
  EXPECT_FALSE(cam.projection_override.has_value());
  EXPECT_FALSE(cam.invert_culling);
}

TEST_F(Components, PointerInputIsPublishedOnlyWhileThePointerIsHeld) {
  auto& o = world.create("pointer");
  auto& in = o.add<game::inputcamera>();
  int calls = 0;
  float last_x = 0;
  // The event is static and the callback captures locals by reference, so it has to be removed
  // before this test returns.
  const int id = game::inputcamera::MouseMoved.add([&](float x, float) {
    ++calls;
    last_x = x;
  });
  eng::Input::instance().set_pointer_position({100, 100});
  frame();
  eng::Input::instance().set_pointer_position({130, 100});  // moved but not held
  frame();
  EXPECT_EQ(calls, 0);
  eng::Input::instance().set_button(eng::PointerButton::left, true);
  // The published step counts from the previous frame, not from the last publication: 150 - 130 =
  // 20 pixels, although the pointer has come 50 since the start.
  eng::Input::instance().set_pointer_position({150, 100});
  frame();
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(last_x, 20 * eng::Input::kMouseAxisPerPixel);
  EXPECT_FLOAT_EQ(in._xMovement, last_x);
  // The button stays down, and the count must still stand at 1 after another frame.
  game::inputcamera::MouseMoved.remove(id);
  frame();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(game::inputcamera::MouseMoved.has_subscribers());
}

TEST_F(Components, CinematicPicksViewZeroOrOneFirstAndThreeOrFourAfter) {
  auto& o = world.create("director");
  // The object stays inactive until the views and the fade panel are filled in, because activating
  // it lets start() run on the next frame and pick a view.
  o.set_active(false);
  auto& algo = o.add<game::cameraanimalgo>();
  for (int i = 0; i < 5; ++i) {
    auto& view = world.create("view" + std::to_string(i));
    // The views begin inactive, so one found active later was switched on by the component.
    view.set_active(false);
    algo.cameras.emplace_back(view);
  }
  auto& fade = world.create("fade");
  fade.set_active(false);
  algo.fadepanel = eng::Ref<eng::GameObject>(fade);
  o.set_active(true);
  frame();  // start(): fade shown, first view started
  EXPECT_EQ(game::cameraanimalgo::instance.get(), &algo);
  EXPECT_TRUE(fade.active_self());
  EXPECT_EQ(algo.totalanim, 1);
  const bool first_is_0_or_1 = algo.cameras[0]->active_self() || algo.cameras[1]->active_self();
  EXPECT_TRUE(first_is_0_or_1);

  // The draw depends on totalanim: at 0 it gives view 0 or 1, and after the first view, with the
  // count at 1, it gives 3 or 4. View 2 is in neither set. Two hundred draws make it practically
  // certain that both values turn up.
  std::set<int> later;
  for (int i = 0; i < 200; ++i) later.insert(algo.randomgenerator());
  EXPECT_EQ(later, (std::set<int>{3, 4}));
  algo.totalanim = 0;
  std::set<int> first;
  for (int i = 0; i < 200; ++i) first.insert(algo.randomgenerator());
  EXPECT_EQ(first, (std::set<int>{0, 1}));
  // Only views 0 to 4 exist. The count was put back to 0 above, so reaching 1 here also shows that
  // the 200 draws left it alone.
  algo.playanim(7);  // no such view: only counted
  EXPECT_EQ(algo.totalanim, 1);
}

// The glide heads for one object while looking at another, placed off to the side so that the two
// directions can be told apart.
TEST_F(Components, CinematicGlideStopsForGoodWithinTwoMetres) {
  auto& goal = world.create("goal");
  goal.transform().set_position({0, 0, 20});
  auto& watched = world.create("watched");
  watched.transform().set_position({5, 0, 10});
  auto& cam = world.create("cam");
  auto& glide = cam.add<game::cameraanimscript>();
  glide.speed = 2;
  glide.positions = eng::Ref<eng::GameObject>(goal);
  glide.rootobj = eng::Ref<eng::GameObject>(watched);
  seconds(5);
  EXPECT_TRUE(glide.stopped());
  const eng::Vec3 stopped_at = cam.transform().position();
  EXPECT_LT(eng::distance(stopped_at, goal.transform().position()), 2);
  // The goal is now about 80 units away. A camera that measured the distance afresh each frame
  // would set off again, so an unchanged position shows that the stop is latched.
  goal.transform().set_position({0, 0, 100});
  seconds(2);
  EXPECT_EQ(cam.transform().position(), stopped_at);
  const eng::Vec3 to_watched = (watched.transform().position() - stopped_at).normalized();
  EXPECT_GT(eng::dot(cam.transform().forward(), to_watched), 0.999f);
}

TEST_F(Components, CinematicFlyByJumpsToItsFirstPointAndWatchesThePlayersCar) {
  auto& a = world.create("a");
  a.transform().set_position({-10, 5, 0});
  auto& b = world.create("b");
  b.transform().set_position({10, 5, 0});
  auto& cam = world.create("cam");
  auto& fly = cam.add<game::cameraanimations>();
  fly.positions = {eng::Ref<eng::GameObject>(a), eng::Ref<eng::GameObject>(b)};
  frame();
  // The camera starts at the origin, so an x below -9.5 after one frame can only come from a jump
  // to the first point, with less than half a unit of travel towards the second.
  EXPECT_LT(cam.transform().position().x, -9.5f);  // from a, one frame on
  seconds(8);
  EXPECT_NEAR(cam.transform().position().x, 10, 0.01f);
}

TEST_F(Components, HideCameraHidesWhenAskedAndAlwaysSilencesItsListener) {
  for (bool dohide : {false, true}) {
    // The flag is static and must be set before activation, since the checks follow
    // set_active(true) with no frame in between.
    game::SessionState::dohide = dohide;
    auto& o = world.create("menu_cam");
    o.set_active(false);
    auto& ears = o.add<eng::AudioListener>();
    o.add<game::hidecamera>();
    o.set_active(true);
    EXPECT_EQ(o.active_self(), !dohide);
    EXPECT_FALSE(ears.enabled());
  }
  // The last pass leaves the static flag true, which would carry over into later tests.
  game::SessionState::dohide = false;
}

TEST_F(Components, SetCamBindsTheCanvasCameraOrOnlyWarns) {
  std::string warned;
  // The sink keeps only the latest warning and writes to a local by reference, so it is removed
  // before the string goes out of scope.
  const int sink = eng::log::add_sink([&](eng::log::Level level, std::string_view m) {
    if (level == eng::log::Level::warning) warned = std::string(m);
  });
  auto& canvas = world.create("hud");
  auto& bind = canvas.add<game::setcam>();
  frame();
  EXPECT_EQ(warned, "Not to have found a camera to configure,please assign this.");
  EXPECT_EQ(bind.world_camera(), nullptr);

  auto& cam = world.create("cam").add<eng::Camera>();
  auto& other = world.create("hud2").add<game::setcam>();
  // The camera is assigned before this component's first frame, the one in which an unassigned
  // camera led to the warning above.
  other.cam = eng::Ref<eng::Camera>(cam);
  frame();
  EXPECT_EQ(other.world_camera(), &cam);
  EXPECT_FLOAT_EQ(cam.near_clip_plane, 0.015f);
  // The canvas plane at 0.1 lies beyond the near plane at 0.015, so it is not clipped away.
  EXPECT_FLOAT_EQ(other.plane_distance(), 0.1f);
  eng::log::remove_sink(sink);
}

}  // namespace
