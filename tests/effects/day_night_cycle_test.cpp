// The day-night cycle: which mood a slider position picks (its ends and the
// float-against-double bounds), what applying a mood sets, the random mood at
// the start, and the ten moods every driving scene shares.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/media/render_settings.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/projector.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_builder.h"
#include "game/career/hazards.h"
#include "game/effects/day_night_cycle.h"
#include "game/effects/day_night_moods.h"
#include "game/scenes/day_night_setup.h"

namespace {

using game::DayNightCycle;

// One row of the table. The name becomes the test's suffix, so it must be unique and hold only
// letters, digits and underscores.
struct SliderCase {
  const char* name;
  float value;
  int preset;  // 0: nothing changes
};

class SliderToPreset : public ::testing::TestWithParam<SliderCase> {};

// Calls the static mapping directly, so neither a world nor a slider is involved.
TEST_P(SliderToPreset, PicksTheFirstRowThatHolds) {
  EXPECT_EQ(DayNightCycle::preset_for(GetParam().value), GetParam().preset) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SliderToPreset,
    ::testing::Values(SliderCase{"left_end", 0.0f, 1}, SliderCase{"below_the_range", -0.25f, 1},
                      SliderCase{"just_above_zero", 1e-6f, 2}, SliderCase{"mid_first_tenth", 0.05f, 2},
                      // The float nearest 0.1 is above the double 0.1.
                      SliderCase{"float_tenth", 0.1f, 3}, SliderCase{"below_float_tenth", 0.0999999f, 2},
                      SliderCase{"float_two_tenths", 0.2f, 4}, SliderCase{"quarter", 0.25f, 4},
                      SliderCase{"float_three_tenths", 0.3f, 5}, SliderCase{"float_four_tenths", 0.4f, 6},
                      // 0.5 is compared as a float and is exact either way.
                      SliderCase{"half", 0.5f, 6}, SliderCase{"just_above_half", std::nextafter(0.5f, 1.0f), 7},
                      SliderCase{"float_six_tenths", 0.6f, 8},
                      // The float nearest 0.7 is below the double 0.7.
                      SliderCase{"float_seven_tenths", 0.7f, 8}, SliderCase{"three_quarters", 0.75f, 9},
                      SliderCase{"float_eight_tenths", 0.8f, 10}, SliderCase{"float_nine_tenths", 0.9f, 10},
                      SliderCase{"above_nine_tenths", 0.9000001f, 0}, SliderCase{"right_end", 1.0f, 0},
                      SliderCase{"not_a_number", std::numeric_limits<float>::quiet_NaN(), 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A scene with a sun, a ground, two background materials, a slider bound to the
// cycle and ten presets each of its own sky, fog, pictures, ground and sun.
class Cycle : public ::testing::Test {
 protected:
  // The raw pointers below refer to components created in this world, so they are good only while
  // it and their objects live.
  eng::World world;
  DayNightCycle* cycle = nullptr;
  eng::Light* sun = nullptr;
  eng::MeshRenderer* ground = nullptr;
  eng::Slider* slider = nullptr;
  // Differs from the presets' skies, so a test can tell that no mood was applied.
  std::shared_ptr<eng::Material> own_sky = eng::Material::make("scene_sky");

  void SetUp() override {
    eng::RenderSettings::reset();
    eng::RenderSettings::skybox = own_sky;
    sun = &world.create("Sun").add<eng::Light>();
    auto& g = world.create("ground");
    ground =
        &g.add<eng::MeshRenderer>(nullptr, std::vector<std::shared_ptr<eng::Material>>{eng::Material::make("own")});
    auto& canvas = eng::ui::canvas(world);
    slider = &eng::ui::image(canvas, "slider", eng::ui::Anchors::center(), {}, {400, 20}, eng::Color::white())
                  .game_object()
                  .add<eng::Slider>();
    auto& holder = world.create("DayNightCycle");
    holder.set_active(false);  // configured before it wakes
    cycle = &holder.add<DayNightCycle>();
    cycle->sun = sun;
    cycle->slider = slider;
    cycle->Ground = g;
    cycle->BG1 = eng::Material::make("bg1");
    cycle->BG2 = eng::Material::make("bg2");
    for (int n = 1; n <= DayNightCycle::kPresets; ++n) {
      game::LightingPreset& p = cycle->presets[static_cast<std::size_t>(n - 1)];
      const float k = static_cast<float>(n) / 10;
      p.name = "mood " + std::to_string(n);
      p.LightingSun = {k, 0, 0, 1};
      p.Lightingfog = {0, k, 0, 1};
      p.LightingSkybox = eng::Material::make(std::to_string(n));
      p.Image1 = std::make_shared<eng::Texture>(eng::Texture::solid(2, 2, {k, k, k, 1}, "image1"));
      p.Image2 = std::make_shared<eng::Texture>(eng::Texture::solid(2, 2, {k, k, k, 1}, "image2"));
      p.GroundTex = eng::Material::make("ground " + std::to_string(n));
    }
    eng::ui::bind(*slider, *cycle, &DayNightCycle::DayNight);
  }
  void TearDown() override {
    eng::RenderSettings::reset();
    eng::default_random().reseed(0);
  }
  void wake() {
    cycle->game_object().set_active(true);
    world.tick(1.0 / 60);
  }
  void expect_preset(int n) {
    const game::LightingPreset& p = cycle->presets[static_cast<std::size_t>(n - 1)];
    EXPECT_EQ(cycle->applied(), n);
    EXPECT_EQ(eng::RenderSettings::skybox, p.LightingSkybox) << n;
    EXPECT_EQ(eng::RenderSettings::fog_color, p.Lightingfog) << n;
    EXPECT_EQ(cycle->BG1->main_texture(), p.Image1) << n;
    EXPECT_EQ(cycle->BG2->main_texture(), p.Image2) << n;
    ASSERT_EQ(ground->materials.size(), 1u);
    EXPECT_EQ(ground->materials[0], p.GroundTex) << n;
    EXPECT_EQ(sun->color, p.LightingSun) << n;
  }
};

TEST_F(Cycle, EachSliderBandAppliesItsPresetsSixFields) {
  wake();
  for (int n = DayNightCycle::kPresets; n >= 1; --n) {  // downwards, so each step is a change
    // Takes the middle of each band: n = 4 gives 0.3 - 0.05 = 0.25, between 0.2 and 0.3. Preset 1
    // has no width above zero, so it needs exactly 0.
    const float v = n == 1 ? 0.0f : 0.1f * static_cast<float>(n - 1) - 0.05f;
    slider->set_value(v);
    SCOPED_TRACE(v);
    expect_preset(n);
  }
}

TEST_F(Cycle, AboveNineTenthsKeepsTheMoodAppliedLast) {
  wake();
  // 0.35 lies between 0.3 and 0.4 and so picks preset 5; the two later values pick none and must
  // leave it in place.
  slider->set_value(0.35f);
  expect_preset(5);
  slider->set_value(0.95f);
  expect_preset(5);
  slider->set_value(1.0f);
  expect_preset(5);
}

// About one raw draw in ten lies above the moods; a start on such a seed must
// still open on a mood, never on the scene's own (blank) sky.
TEST_F(Cycle, AStartOnASeedWhoseFirstDrawIsAboveTheMoodsStillAppliesAMood) {
  std::uint64_t seed = 1;
  while (eng::Random(seed).value01() <= 0.9f) ++seed;
  eng::default_random().reseed(seed);
  wake();
  EXPECT_LE(slider->value(), DayNightCycle::kMoodsTop);
  ASSERT_NE(cycle->applied(), 0);
  expect_preset(cycle->applied());
  EXPECT_NE(eng::RenderSettings::skybox, own_sky);
}

TEST_F(Cycle, StartPutsTheSliderAtTheSeededRandomValueAndAppliesItsMood) {
  eng::default_random().reseed(42);
  eng::Random same(42);
  const float expected = DayNightCycle::start_value(same);
  wake();
  EXPECT_EQ(slider->value(), expected);
  const int n = DayNightCycle::preset_for(expected);
  if (n != 0) expect_preset(n);
}

TEST_F(Cycle, AStartOnTheValueTheSliderHoldsStillAppliesItsMood) {
  std::uint64_t seed = 1;
  auto start_on = [](std::uint64_t s) {
    eng::Random r(s);
    return DayNightCycle::start_value(r);
  };
  while (DayNightCycle::preset_for(start_on(seed)) != 4) ++seed;
  slider->set_value_without_notify(start_on(seed));
  eng::default_random().reseed(seed);
  wake();
  expect_preset(4);
}

// Preset 1 needs the slider's very left end, which a random start all but never
// hits; every other mood comes up, and never the scene's own lighting (0).
TEST_F(Cycle, StartsSpreadOverEveryMoodButTheLeftEnd) {
  std::set<int> seen;
  for (std::uint64_t seed = 1; seed <= 400; ++seed) {
    eng::Random r(seed);
    seen.insert(DayNightCycle::preset_for(DayNightCycle::start_value(r)));
  }
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(Cycle, ApplyingSetsTheAtmosphereAndCaptionWhenThePresetHasThem) {
  auto& caption = eng::ui::text(world.create("caption_root"), "caption", "", eng::ui::Anchors::center(), {}, {});
  cycle->caption = &caption;
  // Index 6 is preset 7. The values are, in order, the ambient colour, fog start, fog end, sun
  // intensity and sun angles, as the checks below read them.
  cycle->presets[6].atmosphere = game::MoodAtmosphere{{0.1f, 0.2f, 0.3f, 1}, 12, 34, 0.7f, {30, 90, 0}};
  wake();
  // Calls apply directly, so the mood set does not depend on where the random start left the
  // slider.
  cycle->apply(7);
  EXPECT_EQ(eng::RenderSettings::ambient_light, (eng::Color{0.1f, 0.2f, 0.3f, 1}));
  EXPECT_EQ(eng::RenderSettings::fog_start_distance, 12);
  EXPECT_EQ(eng::RenderSettings::fog_end_distance, 34);
  EXPECT_FLOAT_EQ(sun->intensity, 0.7f);
  EXPECT_NEAR(sun->transform().euler_angles().x, 30, 1e-3);
  EXPECT_EQ(caption.text, "mood 7");
  const eng::Color ambient = eng::RenderSettings::ambient_light;
  cycle->apply(2);  // no atmosphere: the last one stays
  EXPECT_EQ(eng::RenderSettings::ambient_light, ambient);
  EXPECT_EQ(caption.text, "mood 2");
}

TEST_F(Cycle, TheInstanceIsTheLiveCycle) {
  wake();
  EXPECT_EQ(DayNightCycle::instance.get(), cycle);
  world.destroy(cycle->game_object());
  // The destruction is given a frame to go through before the instance is expected to read null.
  world.tick(1.0 / 60);
  EXPECT_EQ(DayNightCycle::instance.get(), nullptr);
}

// --- the shared moods --------------------------------------------------------

TEST(Moods, TenNamedMoodsWithTheirSkiesNamedByNumber) {
  const auto presets = game::mood_presets(game::art::Backdrop::hills, *eng::Material::make("ground"));
  const char* names[] = {"AFTERNOON", "DAWN",  "DUSK", "FOG",      "MIDNIGHT",
                         "MORNING",   "NIGHT", "NOON", "OVERCAST", "STORM"};
  std::set<std::string> got;
  for (std::size_t i = 0; i < presets.size(); ++i) {
    const game::LightingPreset& p = presets[i];
    SCOPED_TRACE(p.name);
    got.insert(p.name);
    ASSERT_TRUE(p.LightingSkybox && p.Image1 && p.Image2 && p.GroundTex && p.atmosphere);
    EXPECT_EQ(p.LightingSkybox->name, std::to_string(i + 1));
    EXPECT_EQ(p.Image1->width, game::art::kBandWidth);
    EXPECT_EQ(p.Image2->height, game::art::kBandHeight);
    EXPECT_NE(p.Image1, presets[(i + 1) % presets.size()].Image1);
  }
  EXPECT_EQ(got, std::set<std::string>(std::begin(names), std::end(names)));
}

// Brightness a mood gives a white surface facing the sun: ambient plus sun.
float light_on_white(const game::MoodLook& m) {
  // Weighs the channels by Rec. 709 luminance. The weights add up to 1, so a grey ambient of 0.2
  // and a white sun at intensity 0.5 give 0.7.
  auto lum = [](eng::Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
  return lum(m.ambient) + lum(m.sun) * m.sun_intensity;
}

TEST(Moods, NightsAreDarkAndTheDayIsBrightest) {
  const auto& moods = game::mood_looks();
  float darkest_day = 10, brightest_night = 0;
  for (int n = 1; n <= DayNightCycle::kPresets; ++n) {
    const float light = light_on_white(moods[static_cast<std::size_t>(n - 1)]);
    if (game::is_night_mood(n)) {
      brightest_night = std::max(brightest_night, light);
    } else {
      darkest_day = std::min(darkest_day, light);
    }
  }
  // Asks for a clear gap and not just an order: with the brightest night at 0.4, each day mood
  // must exceed 0.6.
  EXPECT_LT(brightest_night * 1.5f, darkest_day);
  EXPECT_LT(moods[9].fog_end, moods[6].fog_end / 3);  // FOG closes in; NOON sees far
}

// The car lights look for the night skies "3" and "4": exactly the night moods
// turn the beam on, whichever way the slider moves.
TEST(Moods, TheHeadlightsFollowEveryChangeOfMood) {
  eng::World world;
  eng::RenderSettings::reset();
  game::DayNightCycle& cycle = game::add_day_night_cycle(world, {});
  eng::GameObject& car = world.create("car");
  game::fit_headlights(car, cycle);
  world.tick(1.0 / 60);
  const auto* beam = car.find("headlights/beam")->get<eng::Projector>();
  ASSERT_NE(beam, nullptr);
  // With 3 and 4 as the nights, this goes day, night, day, night, two days running, night, day. So
  // the beam must switch both ways and also stay off between two day moods.
  for (int n : {7, 3, 5, 4, 10, 1, 3, 2}) {
    cycle.apply(n);
    // An angle of zero stands for the beam being off.
    EXPECT_EQ(beam->spot_angle, game::is_night_mood(n) ? game::Lights::kNightBeam : 0.0f) << n;
  }
  // This test has no fixture to clean up after it, so it restores the shared settings itself.
  eng::RenderSettings::reset();
}

}  // namespace
