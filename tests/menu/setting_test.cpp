// The settings panel and the menu sound: stored levels and their defaults,
// the plus and minus steps at their ends, click names, the engine of the car
// on display, the music rotation.
#include "game/menu/setting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/vehicle/vehicle_settings.h"
#include "game/profile/pref_keys.h"

namespace {

// The preference store is installed as the current one for each test and taken away again
// afterwards. The destructor's body runs before the members are destroyed, so no store is current
// by the time the world goes. Control choices and vehicle settings are statics that outlive a
// test, hence the two resets.
class Settings : public ::testing::Test {
 protected:
  Settings() { eng::set_current_prefs(&store); }
  ~Settings() override {
    eng::set_current_prefs(nullptr);
    game::reset_session();
    eng::VehicleSettings::reset();
  }

  // Kept apart from the constructor so that a test can store levels first; the panel takes them up
  // as it starts, which happens in here.
  void build() {
    eng::GameObject& root = world.create("settings");
    // The panel stays inactive until its sources, clips, bars and sliders are wired. Activating it
    // and running one frame then lets it start with everything in place.
    root.set_active(false);
    setting = &root.add<game::Setting>();
    for (std::size_t i = 0; i < setting->sfx.size(); ++i) {
      eng::AudioSource& s = world.create("sfx" + std::to_string(i), &root).add<eng::AudioSource>();
      s.play_on_awake = false;
      s.clip = eng::AudioClip::silent("clip" + std::to_string(i), 0.5f);
      setting->sfx[i] = &s;
    }
    // Seven tracks, one more than the rotation draws from, so that track6 is reached only by
    // asking for it.
    for (int i = 0; i < 7; ++i)
      setting->in_game_music_list.push_back(eng::AudioClip::silent("track" + std::to_string(i), 30));
    for (int car = 0; car < 4; ++car) {
      setting->ignition_sounds.push_back(eng::AudioClip::silent("ignition" + std::to_string(car), 1.5f));
      setting->idle_sound.push_back(eng::AudioClip::silent("idle" + std::to_string(car), 2));
    }
    // The bound is inclusive because level n lights bars 0 to n: the panel needs one bar more than
    // there are steps, and level 20 lights 21.
    for (int i = 0; i <= game::kLevelSteps; ++i) {
      for (auto* bars : {&setting->music_volume_images, &setting->game_sound_volume_images}) {
        eng::Image& bar = world.create("bar", &root).add<eng::Image>();
        bar.set_enabled(false);
        bars->push_back(&bar);
      }
    }
    setting->engine_sound_slider = &world.create("engine_slider", &root).add<eng::Slider>();
    setting->ambient_slider = &world.create("ambient_slider", &root).add<eng::Slider>();
    root.set_active(true);
    run_seconds(1.0 / 60);
  }
  void run_seconds(double s) {
    // Rounding keeps a product such as 1.0 / 60 * 60 from losing its frame should it land just
    // under 1; 1.1 s makes 66 ticks.
    for (long i = 0; i < std::lround(s * 60); ++i) world.tick(1.0 / 60.0);
  }
  eng::AudioSource& sfx(int i) { return *setting->sfx[static_cast<std::size_t>(i)]; }
  int lit_bars(const std::vector<eng::Ref<eng::Image>>& bars) {
    int n = 0;
    for (auto& b : bars) n += b->enabled();
    return n;
  }

  eng::PrefStore store;
  eng::World world;
  game::Setting* setting = nullptr;
};

TEST_F(Settings, ANewProfilePlaysAtTheDefaultLevels) {
  build();
  EXPECT_FLOAT_EQ(sfx(0).volume, 0.2f);
  EXPECT_FLOAT_EQ(sfx(2).volume, 1.0f);  // game sound shows what the parking levels play
  EXPECT_FLOAT_EQ(sfx(1).volume, 1.0f);
  for (int i = 3; i <= 9; ++i) EXPECT_FLOAT_EQ(sfx(i).volume, 0.35f) << i;
  // The default 0.2 is 4 steps of 0.05, the same scale on which full volume is level 20.
  EXPECT_EQ(setting->music_volume_value, 4);
  EXPECT_EQ(lit_bars(setting->music_volume_images), 5);  // bars 0 to 4
  EXPECT_EQ(lit_bars(setting->game_sound_volume_images), 21);
  EXPECT_FLOAT_EQ(setting->engine_sound_slider->value(), 1.0f);
  EXPECT_FLOAT_EQ(setting->ambient_slider->value(), 0.35f);
  EXPECT_EQ(game::Setting::instance.get(), setting);
}

struct StepCase {
  const char* name;
  float stored;
  int plus, minus;  // presses, plus first
  int level;
  float volume;
};
class MusicSteps : public Settings, public ::testing::WithParamInterface<StepCase> {};
TEST_P(MusicSteps, StayWithinOneToTwenty) {
  const StepCase& c = GetParam();
  store.set_float("music", c.stored);
  store.set_float("gamesound", c.stored);
  build();
  for (int i = 0; i < c.plus; ++i) {
    setting->music_volume_add(1);
    setting->game_sound_volume_add(1);
  }
  for (int i = 0; i < c.minus; ++i) {
    setting->music_volume_minus(1);
    setting->game_sound_volume_minus(1);
  }
  EXPECT_EQ(setting->music_volume_value, c.level);
  EXPECT_EQ(setting->game_volume_value, c.level);
  EXPECT_FLOAT_EQ(sfx(0).volume, c.volume);
  EXPECT_FLOAT_EQ(sfx(2).volume, c.volume);
  EXPECT_EQ(lit_bars(setting->music_volume_images), c.level + 1);
  // The stored level goes unchecked for a row without presses and for minus alone from a stored
  // zero; of the rows below just stored_zero_minus is skipped.
  if (c.plus + c.minus > 0 && !(c.stored == 0 && c.plus == 0)) {
    EXPECT_FLOAT_EQ(store.get_float("music"), c.volume);
  }
}
// The floor of one binds presses, not what was stored. From 0.2, level 4, ten minus presses stop
// at level 1 or 0.05 and thirty plus presses stop at 20. A stored zero stays at level 0 on minus
// instead of being lifted to 1, while a plus takes it to 1.
INSTANTIATE_TEST_SUITE_P(Presses, MusicSteps,
                         ::testing::Values(StepCase{"plus_at_twenty", 1.0f, 1, 0, 20, 1.0f},
                                           StepCase{"minus_at_one", 0.05f, 0, 1, 1, 0.05f},
                                           StepCase{"stored_zero_minus", 0, 0, 1, 0, 0},
                                           StepCase{"stored_zero_plus", 0, 1, 0, 1, 0.05f},
                                           StepCase{"plus_from_default", 0.2f, 1, 0, 5, 0.25f},
                                           StepCase{"down_to_the_floor", 0.2f, 0, 10, 1, 0.05f},
                                           StepCase{"up_to_the_ceiling", 0.2f, 30, 0, 20, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Settings, SlidersStoreAndSetTheirSources) {
  build();
  setting->engine_sound_slider->set_value_without_notify(0.4f);
  setting->engine_sound_value_change();
  setting->ambient_slider->set_value_without_notify(0.6f);
  setting->ambient_value_change();
  EXPECT_FLOAT_EQ(store.get_float("engine_sound"), 0.4f);
  EXPECT_FLOAT_EQ(sfx(1).volume, 0.4f);
  EXPECT_FLOAT_EQ(store.get_float("ambient"), 0.6f);
  EXPECT_FLOAT_EQ(sfx(3).volume, 0.6f);
  EXPECT_FLOAT_EQ(sfx(5).volume, 0.35f);  // the clicks take it the next time the panel starts
}

struct ClickCase {
  const char* name;
  // Index into sfx, or -1 when the name must play nothing: the loop over sources 0 to 9 never
  // meets -1, so it then expects silence from all ten.
  int source;
};
class ClickNames : public Settings, public ::testing::WithParamInterface<ClickCase> {};
TEST_P(ClickNames, PlayTheirOwnSource) {
  build();
  setting->sfx_click(GetParam().name);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(sfx(i).one_shots_playing(), i == GetParam().source ? 1 : 0) << i;
}
INSTANTIATE_TEST_SUITE_P(Names, ClickNames,
                         ::testing::Values(ClickCase{"next_car", 4}, ClickCase{"perv_car", 4}, ClickCase{"btnclick", 5},
                                           ClickCase{"startbtn", 6}, ClickCase{"backbtn", 7}, ClickCase{"carselect", 8},
                                           ClickCase{"buycash", 9}, ClickCase{"BtnClick", -1}, ClickCase{"", -1}),
                         [](const auto& info) {
                           // A test name may not be empty, and BtnClick would differ from btnclick
                           // by case alone, so both rows get names of their own.
                           std::string n = info.param.name;
                           return n.empty() ? std::string("empty") : n == "BtnClick" ? "wrong_case" : n;
                         });

TEST_F(Settings, TheDisplayCarStartsThenIdlesAndStopsWithTheGarage) {
  build();
  setting->car_ignition_on_btn_now();
  EXPECT_EQ(sfx(1).clip->name, "ignition2");  // car 2 with no garage registered
  EXPECT_FALSE(sfx(1).loop);
  run_seconds(1.6);
  EXPECT_EQ(sfx(1).clip->name, "idle2");
  EXPECT_TRUE(sfx(1).loop);
  EXPECT_TRUE(sfx(1).is_playing());
  // Starts the engine again and stops it while the change to idle is still due. The 2 s wait
  // outlasts the 1.5 s ignition clip, so an idle that survived the stop would be playing by then.
  setting->car_ignition_on_btn_now();
  setting->stop_engine();
  run_seconds(2);
  EXPECT_FALSE(sfx(1).is_playing());  // the pending idle went with it
}

TEST_F(Settings, ControlChoicesSetTheDrivingMode) {
  build();
  setting->change_control(3);
  EXPECT_EQ(game::Setting::control_option, 3);
  EXPECT_EQ(eng::VehicleSettings::mobile_controller, eng::VehicleSettings::kTouchScreen);
  setting->change_control(1);
  EXPECT_EQ(eng::VehicleSettings::mobile_controller, eng::VehicleSettings::kSteeringWheel);
  setting->change_control_side(2);
  EXPECT_EQ(game::Setting::control_side, 2);
}

TEST_F(Settings, SilentMusicGetsOneOfTheFirstSixTracks) {
  build();
  EXPECT_FALSE(sfx(0).is_playing());
  run_seconds(1.1);
  ASSERT_TRUE(sfx(0).is_playing());
  // Names compare as text: track0 to track5 sort before track6, so whichever of the six was drawn
  // passes.
  EXPECT_LT(sfx(0).clip->name, "track6");
  setting->music_change_on_btn_now(6);
  EXPECT_EQ(sfx(0).clip->name, "track6");
  setting->music_change_on_btn_now(40);  // no such track: nothing changes
  EXPECT_EQ(sfx(0).clip->name, "track6");
}

TEST_F(Settings, TheMusicPlayerAloneTakesTheStoredLevelAndRotates) {
  store.set_float(pref_keys::music, 0.6f);
  eng::GameObject& o = world.create("music");
  o.set_active(false);
  auto& player = o.add<game::MusicPlayer>();
  auto& source = o.add<eng::AudioSource>();
  source.play_on_awake = false;
  player.sfx = &source;
  for (int i = 0; i < 6; ++i) player.in_game_music_list.push_back(eng::AudioClip::silent("t" + std::to_string(i), 20));
  o.set_active(true);
  // The level must be in place by 0.5 s with the source still silent; playing has to begin between
  // 0.5 and 1.2 s.
  run_seconds(0.5);
  EXPECT_FLOAT_EQ(source.volume, 0.6f);
  EXPECT_FALSE(source.is_playing());
  run_seconds(0.7);
  EXPECT_TRUE(source.is_playing());
}

TEST_F(Settings, APanelSoundPlaysAtTheAmbientLevelOnlyWhenPlayable) {
  eng::GameObject& o = world.create("panel");
  o.set_active(false);
  auto& sound = o.add<game::panelsounds>();
  auto& source = o.add<eng::AudioSource>();
  source.play_on_awake = false;
  source.clip = eng::AudioClip::silent("whoosh", 1);
  sound.thisAudioSource = &source;
  o.set_active(true);
  run_seconds(1.0 / 60);
  // Nothing is stored here, so this is the default ambient level. It is set although playable is
  // still off; the flag holds back the playing, not the volume.
  EXPECT_FLOAT_EQ(source.volume, 0.35f);
  sound.PlaySound();
  EXPECT_FALSE(source.is_playing());
  sound.playable = true;
  sound.PlaySound();
  EXPECT_TRUE(source.is_playing());
}

}  // namespace
