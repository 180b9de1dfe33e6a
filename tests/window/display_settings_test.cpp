// The window and quality entries of the configuration and the remembered
// window size.
#include <gtest/gtest.h>

#include <fstream>

#include "app/display_settings.h"
#include "engine/app/config.h"
#include "engine/media/quality_settings.h"

namespace {

// Checks how configuration entries become a window placement and a quality choice, and when a
// saved window size takes the configuration's place. Each test works in an empty directory of its
// own and builds its configurations from the schema filled in SetUp, so an entry it does not set
// has its default. Applying a quality writes process-wide settings, which TearDown puts back.
class DisplaySettings : public ::testing::Test {
 protected:
  void SetUp() override {
    kerbside::add_display_config(schema);
    // The process id and the test's name keep tests that run at the same time out of each other's
    // files.
    dir = std::filesystem::temp_directory_path() / ("kerbside_display_" + std::to_string(::getpid()) + "_" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A window file left by an earlier run with the same id would override the configuration under
    // test.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    eng::QualitySettings::reset();
  }
  // The temporary stream closes at the end of the statement, so the text is in the file before
  // anything reads it.
  void write_state(const std::string& text) { std::ofstream(kerbside::window_state_file(dir)) << text; }

  eng::ConfigSchema schema;
  std::filesystem::path dir;
};

TEST_F(DisplaySettings, PresetsAndCustomChooseTheQuality) {
  // In order: shadows, halvings of the texture size, anti-aliasing, shadow map limit and shadow
  // filter taps.
  const kerbside::QualityChoice low{false, 1, 0, 1024, 1}, medium{true, 0, 0, 1024, 4}, high{true, 0, 4, 2048, 9};
  const struct {
    std::string preset;
    kerbside::QualityRequest expected;
  } cases[] = {{"low", {false, "low", low}},
               {"medium", {false, "medium", medium}},
               {"high", {false, "high", high}},
               {"auto", {true, "auto", medium}},
               {"ultra", {true, "auto", medium}}};
  // An unknown preset, "ultra", must give the same request as "auto": automatic, with medium's
  // choice.
  for (const auto& c : cases) {
    eng::Config config(schema);
    config.set_string("quality.preset", c.preset);
    EXPECT_EQ(kerbside::quality_request(config), c.expected) << c.preset;
  }
  EXPECT_TRUE(kerbside::quality_request(eng::Config(schema)).automatic) << "auto is the default";
  eng::Config custom(schema);
  custom.set_string("quality.preset", "custom");
  custom.set_bool("quality.shadows", false);
  custom.set_string("quality.texture_size", "quarter");
  custom.set_int("quality.anti_aliasing", 8);
  kerbside::QualityChoice q = kerbside::quality_request(custom).choice;
  EXPECT_EQ(q, (kerbside::QualityChoice{false, 2, 8}));
  kerbside::apply_quality(q);
  EXPECT_FALSE(eng::QualitySettings::shadows);
  // "quarter" is two halvings: 1024 to 512 to 256.
  EXPECT_EQ(eng::QualitySettings::limited_side(1024), 256);
  EXPECT_EQ(eng::QualitySettings::anti_aliasing, 8);
  kerbside::apply_quality(high);
  EXPECT_EQ(eng::QualitySettings::shadow_map_limit, 2048);
  EXPECT_EQ(eng::QualitySettings::shadow_filter_taps, 9);
  // Neither value is one the entries accept, so both fall back to 0, while the shadows switched
  // off above stay off.
  custom.set_int("quality.anti_aliasing", 3);
  custom.set_string("quality.texture_size", "tiny");
  EXPECT_EQ(kerbside::quality_request(custom).choice, (kerbside::QualityChoice{false, 0, 0}));
}

TEST_F(DisplaySettings, RememberedSizeWinsOverTheConfigurationWhileRememberingIsOn) {
  eng::Config config(schema);
  config.set_int("window.width", 1600);
  config.set_int("window.height", 900);
  EXPECT_EQ(kerbside::window_from_config(config, dir), (kerbside::WindowPlacement{1600, 900, false}));
  // Differs from the configuration in all three fields, so none of them can have come from there.
  ASSERT_TRUE(kerbside::save_window_state(kerbside::window_state_file(dir), {1024, 600, true}));
  EXPECT_EQ(kerbside::window_from_config(config, dir), (kerbside::WindowPlacement{1024, 600, true}));
  config.set_bool("window.remember_size", false);
  EXPECT_EQ(kerbside::window_from_config(config, dir), (kerbside::WindowPlacement{1600, 900, false}));
}

TEST_F(DisplaySettings, UnreadableRememberedSizeIsSetAsideAndTheConfigurationUsed) {
  // Each text fails in its own way: no numbers, a missing third value, a word too many, a size
  // below the minimum, and a flag that is neither 0 nor 1.
  for (const char* text : {"wide tall", "1024 600", "1024 600 1 extra", "5 5 0", "1024 600 7"}) {
    write_state(text);
    eng::Config config(schema);
    EXPECT_EQ(kerbside::window_from_config(config, dir), (kerbside::WindowPlacement{1280, 720, false})) << text;
    EXPECT_FALSE(std::filesystem::exists(kerbside::window_state_file(dir))) << text;
  }
  int set_aside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (entry.path().filename().string().rfind("window.txt.broken-", 0) == 0) ++set_aside;
  }
  // Five files set aside in quick succession must each get a name of their own; a shared one would
  // leave fewer.
  EXPECT_EQ(set_aside, 5);
}

TEST_F(DisplaySettings, SizesOutsideTheWindowsLimitsAreNotSavedAndSaySo) {
  std::string why;
  EXPECT_FALSE(kerbside::save_window_state(kerbside::window_state_file(dir), {300, 200, false}, &why));
  EXPECT_FALSE(std::filesystem::exists(kerbside::window_state_file(dir)));
  EXPECT_EQ(why, "300x200 is outside the window's limits (640x360 to 16384x16384)");
  // The smallest window the player can make is one the game remembers.
  const kerbside::WindowPlacement smallest{kerbside::kMinWindowWidth, kerbside::kMinWindowHeight, false};
  // The limits are inclusive: the minimum itself is saved and reads back unchanged.
  ASSERT_TRUE(kerbside::save_window_state(kerbside::window_state_file(dir), smallest));
  EXPECT_EQ(kerbside::load_window_state(kerbside::window_state_file(dir)), smallest);
}

TEST_F(DisplaySettings, AStateFileThatCannotBeWrittenSaysWhichFile) {
  std::string why;
  // The parent directory is never made, so the write fails even for a user whom file permissions
  // do not stop.
  const std::filesystem::path nowhere = dir / "missing" / "window.txt";
  EXPECT_FALSE(kerbside::save_window_state(nowhere, {1280, 720, false}, &why));
  EXPECT_NE(why.find(nowhere.string()), std::string::npos) << why;
}

}  // namespace
