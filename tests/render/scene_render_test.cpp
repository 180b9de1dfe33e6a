// What the 3D pass must show: meshes where the camera looks, the car paint's
// three zones, the mirror's flipped picture, cameras layered by depth, the sky,
// fog, blob shadows and particles.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/media/material.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/particle_system.h"
#include "engine/render/projector.h"
#include "tests/render/render_fixture.h"

namespace render_test {
namespace {

using eng::Color;

// Adds nothing to the fixture, but gives these tests a suite of their own, so they share one
// window and renderer.
class SceneRender : public RenderTest {};

// Every mix of lighting, texture, paint, fog, shadow taps and headlight count
// the renderer can ask for compiles and links.
TEST_F(SceneRender, EveryProgramVariantBuilds) {
  std::string error;
  // Asks for all the variants at once, so a broken one shows even if no scene below happens to use
  // it.
  EXPECT_TRUE(renderer_->build_every_program(&error)) << error;
}

// 300 cubes 1.5 m apart along x, the mesh's origin `shift` metres from the first, as one submesh.
std::shared_ptr<eng::Mesh> cube_row(float shift) {
  auto row = std::make_shared<eng::Mesh>();
  auto cube = cube_mesh(1);
  for (int i = 0; i < 300; ++i) row->append(*cube, {static_cast<float>(i) * 1.5f + shift, 0, 0});
  // With the list emptied the whole row counts as one submesh and takes one material.
  row->submeshes.clear();
  return row;
}

// The row as one mesh draws the picture its cubes draw one by one, from
// beside it and from high above, leaving out the parts out of view and, from
// above, the groups of faces turned away (its bottoms): fewer triangles than
// the cubes one by one, which skip only those out of view.
TEST_F(SceneRender, ABigMeshDrawsTheSamePictureAsItsPiecesAndOnlyWhatCanBeSeen) {
  const struct {
    const char* view;
    eng::Vec3 eye, look_at;
    bool fewer;
  } views[] = {{"beside", {0, 0.3f, -4}, {0, 0.3f, 0}, false}, {"from above", {10, 60, -30}, {0, 0, 0}, true}};
  for (const auto& v : views) {
    SCOPED_TRACE(v.view);
    world_.reset();  // one World at a time
    world_ = std::make_unique<eng::World>();
    add_camera(v.eye).transform().look_at(v.look_at);
    add_sun({0.3f, -0.6f, 1}, 0.2f);
    auto paint = eng::Material::make("grey");
    paint->set_color({0.8f, 0.7f, 0.6f, 1});
    // Placed away from its own origin, so its pieces are culled where they stand.
    eng::GameObject& whole = add_mesh(cube_row(60), paint, {-225 - 60, 0, 0});
    draw();
    const eng::Texture big = frame_;
    const long big_triangles = renderer_->stats().triangles;
    EXPECT_GT(big_triangles, 0);

    whole.set_active(false);
    auto cube = cube_mesh(1);
    for (int i = 0; i < 300; ++i) add_mesh(cube, paint, {static_cast<float>(i) * 1.5f - 225, 0, 0});
    draw();
    int differ = 0;
    for (std::size_t i = 0; i < big.rgba.size(); ++i) differ += std::abs(big.rgba[i] - frame_.rgba[i]) > 2 ? 1 : 0;
    EXPECT_EQ(differ, 0);
    if (v.fewer) {
      EXPECT_LT(big_triangles, renderer_->stats().triangles);
    }
    EXPECT_LT(big_triangles, 300 * 12 / 4) << "the cubes far off to the sides are not drawn";
    EXPECT_FALSE(near_color(at(kWidth / 2, kHeight / 2), Color::black())) << "the row is in the picture";
  }
}

TEST_F(SceneRender, RedCubeInFrontOfTheCameraIsRedAtTheCentreAndNotAtTheEdge) {
  add_camera({0, 0, -3});
  // The tilted sun meets the front face at a cosine of about 0.89 (1 / sqrt(1.25)), so the red
  // there should be well above the 150 asked for.
  add_sun({0.3f, -0.4f, 1}, 0.2f);
  auto red = eng::Material::make("red");
  red->set_color({1, 0, 0, 1});
  add_mesh(cube_mesh(1), red);
  draw();
  Rgb centre = at(kWidth / 2, kHeight / 2);
  EXPECT_GT(centre.r, 150) << describe(centre);
  EXPECT_LT(centre.g, 40) << describe(centre);
  EXPECT_LT(centre.b, 40) << describe(centre);
  EXPECT_TRUE(near_color(at(2, 2), Color::black(), 2)) << describe(at(2, 2));
}

TEST_F(SceneRender, CubeBehindTheCameraIsNotDrawn) {
  add_camera({0, 0, -3});
  // Unlit, so a black centre cannot be put down to missing light: with the camera at z = -3
  // looking along +z, a cube at z = -6 is behind it.
  add_mesh(cube_mesh(1), unlit({1, 0, 0, 1}), {0, 0, -6});
  draw();
  EXPECT_TRUE(near_color(at(kWidth / 2, kHeight / 2), Color::black(), 2));
}

TEST_F(SceneRender, TwoToneCarMaterialShowsItsThreeColours) {
  add_camera({0, 0, -3});
  add_sun({0, 0, 1}, 0);  // straight onto the quads: full light, no ambient
  auto mesh = std::make_shared<eng::Mesh>();
  // Zone 0 takes the main colour, zone 1 _ColOut and zone 2 _ColIn. Each is a different pure
  // primary, so a mixed-up zone shows at once.
  add_quad(*mesh, -1.5f, -0.5f, -0.5f, 0.5f, 0);
  add_quad(*mesh, -0.5f, -0.5f, 0.5f, 0.5f, 1);
  add_quad(*mesh, 0.5f, -0.5f, 1.5f, 0.5f, 2);
  auto paint = eng::Material::make("body", std::string(eng::kCarBodyShader));
  paint->set_color({1, 0, 0, 1});
  paint->set_color("_ColOut", {0, 1, 0, 1});
  paint->set_color("_ColIn", {0, 0, 1, 1});
  add_mesh(mesh, paint);
  draw();
  // The quads span x = -1.5 .. 1.5 at distance 3: sample the middle of each third.
  const struct {
    int x;
    Color expected;
  } zones[] = {{kWidth / 2 - 45, {1, 0, 0, 1}}, {kWidth / 2, {0, 1, 0, 1}}, {kWidth / 2 + 45, {0, 0, 1, 1}}};
  for (const auto& z : zones) {
    Rgb p = at(z.x, kHeight / 2);
    EXPECT_TRUE(near_color(p, z.expected)) << "x=" << z.x << " " << describe(p);
  }
}

TEST_F(SceneRender, CarBodyWithoutZoneColoursFallsBackToTheMainColour) {
  add_camera({0, 0, -3});
  add_sun({0, 0, 1}, 0);
  auto mesh = std::make_shared<eng::Mesh>();
  // Zone 2 would take _ColIn, which this material does not set. The main colour is yellow so that
  // neither a black nor a white default could pass for it.
  add_quad(*mesh, -0.5f, -0.5f, 0.5f, 0.5f, 2);
  auto paint = eng::Material::make("body", std::string(eng::kCarBodyShader));
  paint->set_color({1, 1, 0, 1});
  add_mesh(mesh, paint);
  draw();
  EXPECT_TRUE(near_color(at(kWidth / 2, kHeight / 2), {1, 1, 0, 1})) << describe(at(kWidth / 2, kHeight / 2));
}

// Red on the left of the world, green on the right, seen from behind.
void build_left_right(eng::World& world) {
  // The two quads meet at x = 0, the middle of the picture, and are unlit, so the scene needs no
  // sun and a sample gives the plain colour.
  auto left = std::make_shared<eng::Mesh>();
  add_quad(*left, -2, -1, 0, 1);
  auto right = std::make_shared<eng::Mesh>();
  add_quad(*right, 0, -1, 2, 1);
  world.create("left").add<eng::MeshRenderer>(left, std::vector{unlit({1, 0, 0, 1})});
  world.create("right").add<eng::MeshRenderer>(right, std::vector{unlit({0, 1, 0, 1})});
}

TEST_F(SceneRender, MirrorCameraPictureIsFlippedAndItsFacesStillShow) {
  eng::Camera& camera = *add_camera({0, 0, -3}).get<eng::Camera>();
  build_left_right(*world_);
  draw();
  // The unflipped picture is checked first, to show that the swap below comes from the projection
  // and not from the scene.
  EXPECT_TRUE(near_color(at(kWidth / 4, kHeight / 2), {1, 0, 0, 1})) << describe(at(kWidth / 4, kHeight / 2));
  EXPECT_TRUE(near_color(at(kWidth * 3 / 4, kHeight / 2), {0, 1, 0, 1}));

  float aspect = static_cast<float>(kWidth) / kHeight;
  // Negating x swaps left and right on the screen, and with them the winding of each triangle:
  // counter-clockwise becomes clockwise. That is why invert_culling has to go with it.
  camera.projection_override = eng::multiply(eng::scale_matrix({-1, 1, 1}), camera.default_projection_matrix(aspect));
  camera.invert_culling = true;
  draw();
  EXPECT_TRUE(near_color(at(kWidth / 4, kHeight / 2), {0, 1, 0, 1})) << describe(at(kWidth / 4, kHeight / 2));
  EXPECT_TRUE(near_color(at(kWidth * 3 / 4, kHeight / 2), {1, 0, 0, 1})) << describe(at(kWidth * 3 / 4, kHeight / 2));

  // Without inverted culling the mirrored faces turn their backs and vanish.
  camera.invert_culling = false;
  draw();
  EXPECT_TRUE(near_color(at(kWidth / 4, kHeight / 2), Color::black(), 2)) << describe(at(kWidth / 4, kHeight / 2));
}

TEST_F(SceneRender, HigherDepthCameraDrawsOverItsViewportOnly) {
  // There are no meshes here: the clear colours alone, blue for the main camera and yellow for the
  // inset, tell which camera drew a pixel last.
  add_camera({0, 0, -3}, {0, 0, 1, 1});
  eng::GameObject& inset = world_->create("mirror");
  inset.transform().set_position({0, 0, -3});
  auto& cam = inset.add<eng::Camera>();
  cam.depth = 1;
  cam.clear_color = {1, 1, 0, 1};
  // Fractions of the frame: the inset covers x from 160 to 320 and y from 90 to 180, so the sample
  // at (240, 135) falls inside it and the one at (80, 45) outside.
  cam.rect = {0.5f, 0.5f, 0.5f, 0.5f};
  draw();
  EXPECT_TRUE(near_color(at(kWidth * 3 / 4, kHeight * 3 / 4), {1, 1, 0, 1}));
  EXPECT_TRUE(near_color(at(kWidth / 4, kHeight / 4), {0, 0, 1, 1}));
  cam.depth = -1;  // now under the main camera, which covers everything
  draw();
  EXPECT_TRUE(near_color(at(kWidth * 3 / 4, kHeight * 3 / 4), {0, 0, 1, 1}));
}

TEST_F(SceneRender, SkyMaterialReplacesTheClearColourAboveAndBelowTheHorizon) {
  // The magenta clear colour has full red and no green, so it fails both the upward and the
  // downward checks if the sky is not drawn.
  add_camera({0, 0, 0}, {1, 0, 1, 1});
  auto sky = eng::Material::make("sky", "Skybox");
  sky->set_color("_SkyTint", {0, 0, 1, 1});
  sky->set_color("_HorizonColor", {1, 1, 1, 1});
  sky->set_color("_GroundColor", {0, 0.5f, 0, 1});
  eng::RenderSettings::skybox = sky;
  world_->find("Main Camera")->transform().set_euler_angles({-60, 0, 0});  // looking up
  draw();
  Rgb up = at(kWidth / 2, kHeight / 2);
  // Blue alone would not do, since the white horizon and the magenta clear colour are full of it
  // too; the limit on red rules out both.
  EXPECT_GT(up.b, 200) << describe(up);
  EXPECT_LT(up.r, 160) << describe(up);
  world_->find("Main Camera")->transform().set_euler_angles({60, 0, 0});  // looking down
  draw();
  Rgb down = at(kWidth / 2, kHeight / 2);
  // Compared with the other channels rather than with a fixed value, as the ground colour is only
  // half green, about 128.
  EXPECT_GT(down.g, down.r + 30) << describe(down);
  EXPECT_GT(down.g, down.b + 30) << describe(down);
}

TEST_F(SceneRender, FogTurnsFarSurfacesToTheFogColour) {
  add_camera({0, 0, -3});
  add_sun({0, 0, 1}, 0);
  auto white = eng::Material::make("white");
  white->set_color({1, 1, 1, 1});
  eng::GameObject& cube = add_mesh(cube_mesh(1), white);
  eng::RenderSettings::fog = true;
  eng::RenderSettings::fog_mode = eng::FogMode::linear;
  eng::RenderSettings::fog_color = {1, 0, 0, 1};
  eng::RenderSettings::fog_start_distance = 10;
  eng::RenderSettings::fog_end_distance = 20;
  // The cube's front face is 2.5 m from the camera, well before the fog starts at 10, so it keeps
  // its white.
  draw();
  EXPECT_TRUE(near_color(at(kWidth / 2, kHeight / 2), {1, 1, 1, 1})) << describe(at(kWidth / 2, kHeight / 2));
  // Twelve times as large at z = 40, the cube has its front face at z = 34, which is 37 m away and
  // past the end of the fog at 20. The background is black, so red at the centre can only be the
  // fogged cube.
  cube.transform().set_local_scale({12, 12, 12});
  cube.transform().set_position({0, 0, 40});
  draw();
  EXPECT_TRUE(near_color(at(kWidth / 2, kHeight / 2), {1, 0, 0, 1})) << describe(at(kWidth / 2, kHeight / 2));
}

TEST_F(SceneRender, SunColourAndAmbientLightTheSurface) {
  add_camera({0, 0, -3});
  eng::Light& sun = add_sun({0, 0, 1}, 0);
  auto white = eng::Material::make("white");
  white->set_color({1, 1, 1, 1});
  add_mesh(cube_mesh(1), white);
  sun.color = {0, 1, 0, 1};
  sun.intensity = 0.5f;
  // The sun shines straight onto the face with no ambient light, so white times green at half
  // intensity gives 128 in green and nothing else.
  draw();
  EXPECT_TRUE(near_color(at(kWidth / 2, kHeight / 2), {0, 0.5f, 0, 1}, 8)) << describe(at(kWidth / 2, kHeight / 2));
  // With the sun out, what remains is the ambient light alone: 0.25 is 64 in red and blue.
  sun.intensity = 0;
  eng::RenderSettings::ambient_light = {0.25f, 0, 0.25f, 1};
  draw();
  EXPECT_TRUE(near_color(at(kWidth / 2, kHeight / 2), {0.25f, 0, 0.25f, 1}, 8))
      << describe(at(kWidth / 2, kHeight / 2));
}

TEST_F(SceneRender, HeadlightProjectorLightsOnlyInsideItsCone) {
  add_camera({0, 0, -6});
  // The sun is put out and its ambient light is 0, which leaves the projector as the only light on
  // the wall.
  add_sun({0, 0, 1}, 0).intensity = 0;
  auto wall = std::make_shared<eng::Mesh>();
  add_quad(*wall, -4, -3, 4, 3);
  auto white = eng::Material::make("wall");
  white->set_color({1, 1, 1, 1});
  add_mesh(wall, white);
  eng::GameObject& lamp = world_->create("headlight");
  // The lamp is not turned, so it faces +z, towards the wall 2 m ahead. At that distance its cone
  // reaches little more than a metre to either side, while the wall goes on to 4 m.
  lamp.transform().set_position({0, 0, -2});
  auto& projector = lamp.add<eng::Projector>();
  projector.color = {1, 1, 1, 1};
  projector.spot_angle = 30;
  draw();
  Rgb lit = at(kWidth / 2, kHeight / 2);
  EXPECT_GT(lit.r, 60) << describe(lit);
  // This point is expected to be black because the cone misses it.
  EXPECT_TRUE(near_color(at(kWidth / 2 + 100, kHeight / 2), Color::black(), 4))
      << describe(at(kWidth / 2 + 100, kHeight / 2));
}

TEST_F(SceneRender, BlobShadowDarkensTheGroundUnderACarWhenShadowsAreOff) {
  eng::GameObject& cam = world_->create("Main Camera");
  cam.set_tag("MainCamera");
  cam.transform().set_position({0, 10, 0});
  cam.transform().set_euler_angles({90, 0, 0});
  cam.add<eng::Camera>();
  auto floor = std::make_shared<eng::Mesh>(*cube_mesh(1));
  auto white = eng::Material::make("ground");
  white->set_color({1, 1, 1, 1});
  // The slab is 1 m thick and centred at y = -0.5, so its top lies at y = 0.
  eng::GameObject& ground = add_mesh(floor, white, {0, -0.5f, 0});
  ground.transform().set_local_scale({40, 1, 40});
  // The small z keeps the direction from being exactly parallel to the up axis, where a look
  // rotation has no definite sideways direction.
  add_sun({0, -1, 0.01f}, 0);
  eng::GameObject& car = world_->create("car");
  // The car has no mesh, so a dark centre can only be its blob shadow. It stands 0.5 m above the
  // ground, the same as the height given to the shadow.
  car.transform().set_position({0, 0.5f, 0});
  car.add<eng::BlobShadow>().height = 0.5f;
  draw();
  Rgb under = at(kWidth / 2, kHeight / 2);
  Rgb away = at(10, 10);
  // Judged against a far corner of the same white ground, so the darkening is measured under the
  // same sun.
  EXPECT_LT(under.r, away.r - 60) << describe(under) << " vs " << describe(away);
  EXPECT_GT(away.r, 200) << describe(away);
}

TEST_F(SceneRender, ParticlesShowWhilePlayingAndGoAfterStopWithClear) {
  add_camera({0, 0, -3});
  eng::GameObject& smoke = world_->create("smoke");
  auto& ps = smoke.add<eng::ParticleSystem>();
  // Without speed the particles stay at the emitter, in the middle of the picture, and with equal
  // start and end colours their age does not change their white.
  ps.start_speed = 0;
  ps.start_size = 1.5f;
  ps.start_color = {1, 1, 1, 1};
  ps.end_color = {1, 1, 1, 1};
  ps.emission_rate = 100;
  // 0.1 s at 100 a second makes about ten particles.
  ps.simulate(0.1f);
  ASSERT_FALSE(ps.particles().empty());
  draw();
  Rgb centre = at(kWidth / 2, kHeight / 2);
  EXPECT_GT(centre.r, 200) << describe(centre);
  EXPECT_GT(renderer_->stats().particles, 0);
  // The true also clears the living particles at once; a plain stop() would let them finish and
  // they would still be in the next picture.
  ps.stop(true);
  draw();
  EXPECT_TRUE(near_color(at(kWidth / 2, kHeight / 2), Color::black(), 2));
}

// A wall of small quads filling a 1280x720 picture, long enough to draw that
// the driver's threads are still at it when the picture is read.
std::shared_ptr<eng::Mesh> quad_wall() {
  auto wall = std::make_shared<eng::Mesh>();
  wall->name = "wall";
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 80; ++x) {
      const float x0 = -6 + 0.15f * static_cast<float>(x), y0 = -4 + 0.135f * static_cast<float>(y);
      add_quad(*wall, x0, y0, x0 + 0.15f, y0 + 0.135f);
    }
  }
  return wall;
}

// A screenshot is taken after the frame before it was shown in the window:
// every pixel read is the new picture's, none left from the shown one.
TEST_F(SceneRender, APictureReadAfterAShownFrameHoldsNothingOfTheShownOne) {
  constexpr int kW = 1280, kH = 720;
  add_camera();
  eng::GameObject& red = add_mesh(quad_wall(), unlit(Color{1, 0, 0, 1}));
  eng::GameObject& blue = add_mesh(quad_wall(), unlit(Color{0, 0, 1, 1}));
  int stale_frames = 0;
  for (int round = 0; round < 12; ++round) {
    const bool red_first = round % 2 == 0;
    red.set_active(red_first);
    blue.set_active(!red_first);
    renderer_->draw_frame(*world_, kW, kH);
    renderer_->present(kWidth, kHeight);
    window_->swap_buffers();
    red.set_active(!red_first);
    blue.set_active(red_first);
    draw(kW, kH);
    const Color wanted = red_first ? Color{0, 0, 1, 1} : Color{1, 0, 0, 1};
    int stale = 0;
    for (int y = 0; y < kH; y += 8) {
      for (int x = 0; x < kW; x += 8) stale += near_color(at(x, y), wanted) ? 0 : 1;
    }
    stale_frames += stale > 0 ? 1 : 0;
  }
  EXPECT_EQ(stale_frames, 0) << "of 12 pictures read after a shown one";
}

// A picture seen from far off shows the average of its pixels: its smaller
// copies are all on the GPU (a missing one would draw it black) and each
// averages the one above it (a 1-pixel checkerboard turns mid grey, and an
// odd-sized one as well).
TEST_F(SceneRender, AFarPictureShowsTheAverageOfItsPixels) {
  for (int side : {64, 45}) {
    auto board = std::make_shared<eng::Texture>(eng::Texture::solid(side, side, Color::white()));
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        if ((x + y) % 2) board->set_pixel(x, y, Color::black());
      }
    }
    world_.reset();
    world_ = std::make_unique<eng::World>();
    add_camera({0, 0, -60});
    auto material = unlit(Color::white());
    material->set_main_texture(board);
    auto quad = std::make_shared<eng::Mesh>();
    add_quad(*quad, -1, -1, 1, 1);
    for (eng::Vertex& v : quad->vertices) v.uv = {(v.position.x + 1) / 2, (v.position.y + 1) / 2};
    add_mesh(quad, material);
    draw();
    const Rgb centre = at(kWidth / 2, kHeight / 2);
    EXPECT_NEAR(centre.r, 128, 30) << side << ": " << describe(centre);
  }
}

}  // namespace
}  // namespace render_test
