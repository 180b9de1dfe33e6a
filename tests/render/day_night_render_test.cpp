// The day-night moods as a player sees them in the race scene: a night frame is
// much darker than a noon frame of the same view, the sky overhead is the
// mood's own colour, and at night the headlights light the road ahead.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/world.h"
#include "engine/media/camera.h"
#include "engine/render/projector.h"
#include "game/career/hazards.h"
#include "game/effects/day_night_cycle.h"
#include "game/effects/day_night_moods.h"
#include "game/profile/session_state.h"
#include "game/scenes/scenes.h"
#include "game/session/build_index.h"
#include "render_fixture.h"

namespace {

using render_test::RenderTest;
using render_test::Rgb;

constexpr int kNoon = 7, kNight = 3, kMidnight = 4;

class DayNightRender : public RenderTest {
 protected:
  static constexpr int kW = 480, kH = 270;

  void SetUp() override {
    RenderTest::SetUp();
    game::register_templates(*world_);
    game::register_scenes(*world_);
    game::SessionState::ai_level_no = 1;
    world_->load_scene_now(game::index_of(game::BuildIndex::ai_race));
    for (int i = 0; i < 30; ++i) world_->tick(1.0 / 60);  // the car settles, the lights check the sky
    cycle = game::DayNightCycle::instance.get();
    ASSERT_NE(cycle, nullptr);
    if (eng::GameObject* canvas = world_->find("Canvas")) canvas->set_active(false);
  }

  void mood(int n) {
    cycle->apply(n);
    world_->tick(1.0 / 60);
  }

  float mean_luminance() const {
    double sum = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const Rgb p = at(x, y);
        sum += 0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b;
      }
    return static_cast<float>(sum / (kW * kH));
  }

  // The median of each channel over a patch at the centre (a star may sit on one pixel).
  Rgb centre_patch() const {
    std::vector<int> r, g, b;
    for (int y = kH / 2 - 3; y <= kH / 2 + 3; ++y)
      for (int x = kW / 2 - 3; x <= kW / 2 + 3; ++x) {
        const Rgb p = at(x, y);
        r.push_back(p.r), g.push_back(p.g), b.push_back(p.b);
      }
    auto median = [](std::vector<int>& v) {
      std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
      return v[v.size() / 2];
    };
    return {median(r), median(g), median(b)};
  }

  void look_straight_up() {
    eng::Camera* cam = eng::Camera::main();
    ASSERT_NE(cam, nullptr);
    cam->transform().set_euler_angles({-90, 0, 0});
  }

  game::DayNightCycle* cycle = nullptr;
};

TEST_F(DayNightRender, ANightFrameIsMuchDarkerThanNoon) {
  mood(kNoon);
  draw(kW, kH);
  const float noon = mean_luminance();
  for (int n : {kNight, kMidnight}) {
    mood(n);
    draw(kW, kH);
    const float night = mean_luminance();
    EXPECT_LT(night * 3, noon) << "mood " << n << ": night " << night << ", noon " << noon;
  }
}

TEST_F(DayNightRender, TheSkyOverheadIsTheMoodsSkyColour) {
  for (int n : {kNoon, kNight, 9, 5}) {
    mood(n);
    look_straight_up();
    draw(kW, kH);
    const eng::Color top = game::mood_looks()[static_cast<std::size_t>(n - 1)].sky_top;
    const Rgb got = centre_patch();
    EXPECT_TRUE(render_test::near_color(got, top, 3)) << "mood " << n << ": " << render_test::describe(got);
  }
}

// The road ahead of the car shows above its roof in the chase view: the rows
// from the middle of the picture to a fifth above it.
TEST_F(DayNightRender, AtNightTheHeadlightsLightTheRoadAhead) {
  mood(kNight);
  eng::GameObject* beam = world_->find_all_with_tag("Player").front()->find("headlights/beam");
  ASSERT_NE(beam, nullptr);
  EXPECT_EQ(beam->get<eng::Projector>()->spot_angle, game::Lights::kNightBeam);
  auto road_ahead = [this] {
    draw(kW, kH);
    double sum = 0;
    int n = 0;
    for (int y = kH / 2; y < kH / 2 + kH / 5; ++y)
      for (int x = kW * 3 / 8; x < kW * 5 / 8; ++x, ++n) sum += at(x, y).r + at(x, y).g + at(x, y).b;
    return static_cast<float>(sum / n);
  };
  const float lit = road_ahead();
  beam->set_active(false);
  const float dark = road_ahead();
  EXPECT_GT(lit, dark * 1.3f) << lit << " vs " << dark;
}

}  // namespace
