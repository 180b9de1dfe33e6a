// A canvas drawn by a camera: laid out in the camera's viewport, each of its
// pixels on the plane plane_distance in front of the camera, where the camera's
// own projection puts it back on the same pixel; and it is only there for the
// pointer while the camera draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/media/camera.h"
#include "engine/render/render_math.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_events.h"

namespace {

using eng::Vec2;
using eng::Vec3;

// One camera set-up for the pixel test. rect is in fractions of the screen, so {0.5, 0, 0.5, 1} on
// 1280x720 starts at pixel (640, 0) and is 640x720.
struct Pose {
  std::string name;
  Vec3 position;
  Vec3 angles;  // degrees
  float fov;
  eng::ViewportRect rect;
  float plane;
};

// Where the camera's own matrices put a world point: screen pixel and distance along its forward axis.
struct Seen {
  Vec2 pixel;
  float depth;
};
// Works the projection out from the camera's matrices without asking the canvas, so the test has
// an independent answer to hold world_point() against. The point must lie in front of the camera:
// the pixel comes from a division by w.
Seen project(const eng::Camera& camera, Vec3 world, Vec2 screen) {
  const float vw = camera.rect.w * screen.x, vh = camera.rect.h * screen.y;
  const eng::Mat4 view = eng::view_matrix(camera.transform().position(), camera.transform().rotation());
  // The aspect ratio is the viewport's, not the screen's: the right half of 1280x720 gives 640 /
  // 720, about 0.89.
  const eng::Mat4 vp = eng::multiply(camera.projection_matrix(vw / vh), view);
  // The matrix is stored column by column, so the terms of one row are four apart and its
  // translation is in the last column. Clip z is not needed, as depth is measured along the
  // forward axis.
  const float x = vp[0] * world.x + vp[4] * world.y + vp[8] * world.z + vp[12];
  const float y = vp[1] * world.x + vp[5] * world.y + vp[9] * world.z + vp[13];
  const float w = vp[3] * world.x + vp[7] * world.y + vp[11] * world.z + vp[15];
  const Vec3 forward = camera.transform().rotation() * Vec3{0, 0, 1};
  // Dividing by w gives -1..1 across the viewport, which is stretched to its pixels and moved by
  // its corner: x / w = 0 in the right half of 1280 lands on 640 + 0.5 * 640 = 960.
  return {{camera.rect.x * screen.x + (x / w + 1) / 2 * vw, camera.rect.y * screen.y + (y / w + 1) / 2 * vh},
          dot(world - camera.transform().position(), forward)};
}

class CameraCanvas : public ::testing::TestWithParam<Pose> {
 protected:
  // Input is one shared instance that outlives the test, so TearDown() has to put the size back:
  // CameraCanvasLayout sets none, and its expected pixels need 1920x1080.
  void SetUp() override { eng::Input::instance().set_screen_size(1280, 720); }
  void TearDown() override { eng::Input::instance().set_screen_size(1920, 1080); }
  eng::World world;
};

TEST_P(CameraCanvas, EveryPixelLiesOnThePlaneWhereTheCameraSeesIt) {
  const Pose& pose = GetParam();
  auto& cam_object = world.create("cam");
  cam_object.transform().set_position(pose.position);
  cam_object.transform().set_euler_angles(pose.angles);
  auto& camera = cam_object.add<eng::Camera>();
  camera.field_of_view = pose.fov;
  camera.rect = pose.rect;
  auto& canvas = *eng::ui::canvas(world, "labels").get<eng::Canvas>();
  canvas.render_mode = eng::CanvasRenderMode::screen_space_camera;
  canvas.world_camera = eng::Ref<eng::Camera>(camera);
  canvas.plane_distance = pose.plane;
  const Vec2 screen{1280, 720};
  const Vec2 origin{pose.rect.x * screen.x, pose.rect.y * screen.y};
  const Vec2 size{pose.rect.w * screen.x, pose.rect.h * screen.y};
  EXPECT_NEAR(canvas.pixel_origin().x, origin.x, 1e-3f);
  EXPECT_NEAR(canvas.pixel_size().y, size.y, 1e-3f);
  for (Vec2 f : {Vec2{0, 0}, Vec2{1, 1}, Vec2{0.5f, 0.5f}, Vec2{0.1f, 0.8f}, Vec2{1, 0}}) {
    const Vec2 p{origin.x + f.x * size.x, origin.y + f.y * size.y};
    // world_point() takes a pixel of the whole screen, not one counted from the viewport's corner,
    // hence the origin added into p.
    const Seen seen = project(camera, canvas.world_point(p), screen);
    EXPECT_NEAR(seen.pixel.x, p.x, 0.05f) << "pixel " << p.x << "," << p.y;
    EXPECT_NEAR(seen.pixel.y, p.y, 0.05f) << "pixel " << p.x << "," << p.y;
    // The tolerance scales with the distance: 0.00001 for a plane at 0.1, 0.01 for one at 100.
    EXPECT_NEAR(seen.depth, pose.plane, pose.plane * 1e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Poses, CameraCanvas,
    ::testing::Values(Pose{"straight_ahead", {0, 0, 0}, {0, 0, 0}, 60, {}, 0.1f},
                      Pose{"chase_camera_near_plane", {4, 3, -7}, {12, 35, 0}, 50, {}, 0.1f},
                      Pose{"far_plane_looking_down", {0, 40, 0}, {90, 0, 0}, 40, {}, 100},
                      Pose{"right_half_viewport", {-3, 2, 5}, {-5, 200, 0}, 70, {0.5f, 0, 0.5f, 1}, 2},
                      Pose{"corner_inset", {1, 60, 1}, {80, 10, 0}, 30, {0.7f, 0.6f, 0.28f, 0.36f}, 0.5f}),
    [](const ::testing::TestParamInfo<Pose>& info) { return info.param.name; });

class CameraCanvasLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& cam_object = world.create("cam");
    camera = &cam_object.add<eng::Camera>();
    camera->rect = {0.5f, 0, 0.5f, 0.5f};  // the bottom-right quarter
    canvas_object = &eng::ui::canvas(world, "labels");
    eng::Canvas* c = canvas_object->get<eng::Canvas>();
    c->render_mode = eng::CanvasRenderMode::screen_space_camera;
    c->world_camera = eng::Ref<eng::Camera>(*camera);
    // Stretched over the whole canvas, so its rect is the canvas's own area and a pointer anywhere
    // in the viewport has something to hit.
    panel = &eng::ui::image(*canvas_object, "panel", eng::ui::Anchors::stretch(), {}, {}, eng::Color::white());
  }
  eng::World world;
  eng::Camera* camera = nullptr;
  eng::GameObject* canvas_object = nullptr;
  eng::Image* panel = nullptr;
};

TEST_F(CameraCanvasLayout, FillsItsCamerasViewportAtTheViewportsScale) {
  const eng::Rect r = panel->screen_rect();
  EXPECT_EQ(r, (eng::Rect{960, 0, 960, 540}));
  // 960 / 1920 and 540 / 1080 both give 0.5.
  EXPECT_FLOAT_EQ(canvas_object->get<eng::Canvas>()->scale_factor(), 0.5f);
}

TEST_F(CameraCanvasLayout, IsUnderThePointerOnlyWhileItsCameraDraws) {
  eng::UiEvents events(world);
  EXPECT_EQ(events.raycast({1400, 200}), panel);
  EXPECT_EQ(events.raycast({400, 200}), nullptr);  // outside the viewport
  camera->set_enabled(false);
  EXPECT_EQ(events.raycast({1400, 200}), nullptr);
  camera->set_enabled(true);
  // The component is enabled again first, so this checks the other way to stop a camera: its
  // object is inactive while the canvas, on an object of its own, stays active.
  camera->game_object().set_active(false);
  EXPECT_EQ(events.raycast({1400, 200}), nullptr);
}

TEST_F(CameraCanvasLayout, OverlaysLieAboveCameraCanvasesWhateverTheirSortOrder) {
  canvas_object->get<eng::Canvas>()->sort_order = 10;
  auto& overlay = eng::ui::canvas(world, "hud");
  auto& cover = eng::ui::image(overlay, "cover", eng::ui::Anchors::stretch(), {}, {}, eng::Color::white());
  eng::UiEvents events(world);
  EXPECT_EQ(events.raycast({1400, 200}), &cover);
  // With the overlay gone the same pixel finds the panel, so the panel was there all along and
  // merely covered.
  overlay.set_active(false);
  EXPECT_EQ(events.raycast({1400, 200}), panel);
}

}  // namespace
