// Renderer::prepare_scene: what a scene may draw once it runs is readied while
// it loads, and the frames after it are the frames an unprepared renderer draws.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/media/material.h"
#include "engine/render/projector.h"
#include "tests/render/render_fixture.h"

namespace render_test {
namespace {

using eng::Color;

class PrepareScene : public RenderTest {
 protected:
  // A small street at dusk: a lit cube, a car body, a backdrop quad, a sky with
  // a halo, fog and the sun's shadows; hidden at first, a textured sign and two
  // headlights, switched off.
  void build_street() {
    world_.reset();
    world_ = std::make_unique<eng::World>();
    lamps.clear();
    eng::RenderSettings::reset();
    eng::QualitySettings::shadows = true;
    eng::QualitySettings::shadow_filter_taps = 4;
    eng::RenderSettings::fog = true;
    eng::RenderSettings::fog_mode = eng::FogMode::exponential_squared;
    eng::RenderSettings::fog_density = 0.02f;
    sky = eng::Material::make("sky");
    sky->set_color({0.3f, 0.4f, 0.7f, 1});
    sky->set_color("_SunHalo", {1, 0.8f, 0.5f, 0.3f});
    eng::RenderSettings::skybox = sky;
    add_camera({0, 1, -4}).transform().look_at({0, 0, 0});
    add_sun({0.3f, -0.7f, 0.6f}, 0.25f).casts_shadows = true;
    auto grey = eng::Material::make("grey");
    grey->set_color({0.7f, 0.7f, 0.7f, 1});
    add_mesh(cube_mesh(1), grey, {-1, 0, 0});
    body = eng::Material::make("body", std::string(eng::kCarBodyShader));
    body->set_color({0.8f, 0.1f, 0.1f, 1});
    add_mesh(cube_mesh(1), body, {1, 0, 0});
    auto far = std::make_shared<eng::Mesh>();
    add_quad(*far, -6, -1, 6, 3);
    add_mesh(far, eng::Material::make("far", std::string(eng::kBackgroundShader)), {0, 0, 8});
    auto sign_material = unlit(Color::white());
    sign_material->set_main_texture(
        std::make_shared<eng::Texture>(eng::Texture::solid(16, 16, {0.2f, 0.8f, 0.2f, 1}, "sign")));
    auto quad = std::make_shared<eng::Mesh>();
    add_quad(*quad, -0.5f, 0.8f, 0.5f, 1.4f);
    sign = &add_mesh(quad, sign_material, {0, 0, 1});
    sign->set_active(false);
    for (float x : {-0.8f, 0.8f}) {
      eng::GameObject& lamp = world_->create("headlight");
      lamp.transform().set_position({x, 0.5f, -2});
      lamp.add<eng::Projector>().set_enabled(false);
      lamps.push_back(&lamp);
    }
  }

  // What the scene turns on once it runs: the sign, a decal, the stars and one headlight, then both.
  void run_the_scene(eng::Renderer& renderer, int& programs_built) {
    auto frame = [&] {
      renderer.draw_frame(*world_, kWidth, kHeight);
      programs_built += renderer.stats().programs_built;
    };
    frame();
    sign->set_active(true);
    body->set_main_texture(std::make_shared<eng::Texture>(eng::Texture::solid(8, 8, Color::white(), "decal")));
    sky->set_color("_Stars", {1, 1, 1, 0.5f});
    frame();
    lamps[0]->get<eng::Projector>()->set_enabled(true);
    frame();
    lamps[1]->get<eng::Projector>()->set_enabled(true);
    frame();
  }

  static std::unique_ptr<eng::Renderer> fresh_renderer() {
    auto renderer = std::make_unique<eng::Renderer>();
    std::string error;
    EXPECT_TRUE(renderer->init(&error)) << error;
    return renderer;
  }

  std::shared_ptr<eng::Material> sky, body;
  eng::GameObject* sign = nullptr;
  std::vector<eng::GameObject*> lamps;
};

TEST_F(PrepareScene, TheFramesAfterItBuildNoProgramAsTheSceneTurnsThingsOn) {
  build_street();
  auto renderer = fresh_renderer();
  renderer->prepare_scene(*world_, kWidth, kHeight);
  EXPECT_GT(renderer->stats().programs_built, 0);
  int built = 0;
  run_the_scene(*renderer, built);
  EXPECT_EQ(built, 0);
}

TEST_F(PrepareScene, LeavesThePictureAsAnUnpreparedRendererDrawsIt) {
  build_street();
  auto plain = fresh_renderer();
  int built = 0;
  run_the_scene(*plain, built);
  EXPECT_GT(built, 0) << "without it, the variants are built as the scene needs them";
  const eng::Texture expected = plain->read_frame();
  plain.reset();

  build_street();
  auto prepared = fresh_renderer();
  prepared->prepare_scene(*world_, kWidth, kHeight);
  built = 0;
  run_the_scene(*prepared, built);
  const eng::Texture got = prepared->read_frame();
  ASSERT_EQ(got.rgba.size(), expected.rgba.size());
  int differ = 0;
  for (std::size_t i = 0; i < got.rgba.size(); ++i) differ += std::abs(got.rgba[i] - expected.rgba[i]) > 2 ? 1 : 0;
  EXPECT_EQ(differ, 0);
}

}  // namespace
}  // namespace render_test
