// What a player hears in each scene, recorded through the game's own mixer:
// every scene that makes sound is heard through a listener on the view the
// player sees, lands inside its loudness band and never reaches full scale;
// the music and game-sound settings move what is heard by the step they show;
// and a scene built with sounds but no ears is reported when it is built.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/media/audio_listener.h"
#include "engine/media/camera.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/canvas.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_car_registry.h"
#include "game/art/art.h"
#include "game/career/parking_collisions.h"
#include "game/career/parking_game_controller.h"
#include "game/online/race_spawner.h"
#include "game/online/room_link.h"
#include "game/profile/pref_keys.h"
#include "game/session/build_index.h"
#include "tests/media/log_watch.h"
#include "tests/online/fake_room.h"
#include "tests/scenes/scene_recorder.h"
#include "tests/scenes/scene_world.h"

namespace {

using game::BuildIndex;
using game::SessionState;

struct SceneCase {
  const char* name;
  BuildIndex scene;
  std::function<void(eng::PrefStore&)> before;  // session and profile for the scene
  double lufs_lo, lufs_hi;
  double seconds = 12;  // the splash moves on to the loading screen after 5
};

void career_level(int n) {
  SessionState::isofflinemode = true;
  SessionState::ai_level_no = n;
}

// The online race as the room's creator; the room, for the test to speak as
// the server.
test::FakeRoom* online(eng::PrefStore& store, int racedemo) {
  store.set_int(pref_keys::racedemo, racedemo);
  store.set_int(pref_keys::path, 1);
  auto room = std::make_unique<test::FakeRoom>(0);
  test::FakeRoom* fake = room.get();
  game::online::set_room_client(std::move(room));
  return fake;
}

class SceneSound : public test::SceneWorld {
 protected:
  LogWatch log;
  // As a windowed game starts: the art (and so every clip) exists before the
  // first scene.
  SceneSound() { game::art::build_art(); }
  ~SceneSound() override {
    game::online::set_room_client(nullptr);
    eng::Input::instance().reset();
    eng::AudioListener::volume = 1;
  }
  // The first half as it opens, then the rest with the accelerator held (the
  // menus ignore it); what the player heard.
  eng::audio_out::Loudness play(BuildIndex scene, double seconds = 12) {
    eng::default_random().reseed(7);
    world.load_scene_now(game::index_of(scene));
    test::SceneRecorder rec;
    rec.run(world, seconds / 2);
    eng::Input::instance().set_axis("Vertical", 1);
    rec.run(world, seconds / 2);
    eng::Input::instance().set_axis("Vertical", 0);
    return rec.loudness();
  }
};

class EachScene : public SceneSound, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(EachScene, IsHeardThroughThePlayersViewInsideItsBandAndUnderFullScale) {
  const SceneCase& c = GetParam();
  c.before(store);
  const auto heard = play(c.scene, c.seconds);
  std::printf("%s: %.1f LUFS, loudest moment %.1f LUFS, peak %.1f dBFS\n", c.name, heard.integrated_lufs,
              heard.momentary_max_lufs, heard.peak_dbfs());
  for (const std::string& e : log.errors()) EXPECT_EQ(e.find("listener"), std::string::npos) << e;
  const eng::AudioListener* ears = eng::AudioListener::active(world);
  ASSERT_NE(ears, nullptr) << "nobody listens";
  const eng::GameObject& at = ears->game_object();
  const auto* camera = at.get<eng::Camera>();
  EXPECT_TRUE((camera && camera->is_active_and_enabled()) || at.get<eng::Canvas>())
      << "the listener is on \"" << at.name() << "\", not on what the player sees";
  EXPECT_GT(heard.integrated_lufs, c.lufs_lo);
  EXPECT_LT(heard.integrated_lufs, c.lufs_hi);
  EXPECT_LT(heard.peak, 0.95) << "no sample near full scale";
}

const SceneCase kScenes[] = {
    {"splash", BuildIndex::splash, [](eng::PrefStore& s) { s.set_int(pref_keys::enternace_done_logo, 1); }, -26, -17,
     4},
    {"main_menu", BuildIndex::main_menu, [](eng::PrefStore&) {}, -24, -17},
    {"career_solo", BuildIndex::ai_race, [](eng::PrefStore&) { career_level(1); }, -22, -14},
    {"career_race", BuildIndex::ai_race, [](eng::PrefStore&) { career_level(2); }, -22, -14},
    {"stand_in_race", BuildIndex::ai_race, [](eng::PrefStore&) { SessionState::isaimode = true; }, -22, -14},
    {"free_drive", BuildIndex::playground, [](eng::PrefStore&) {}, -22, -14},
    {"parking", BuildIndex::parking_1, [](eng::PrefStore&) { SessionState::level_num = 1; }, -22, -14},
    {"online_race", BuildIndex::online_race, [](eng::PrefStore& s) { online(s, 1); }, -24, -16},
    {"guided_drive", BuildIndex::online_race, [](eng::PrefStore& s) { online(s, 0); }, -25, -17},
};
INSTANTIATE_TEST_SUITE_P(Scenes, EachScene, ::testing::ValuesIn(kScenes),
                         [](const auto& info) { return std::string(info.param.name); });

// A level's step down in the settings is what the player hears: half the
// level, 6 dB less, wherever the player drives.
struct GameSoundCase {
  const char* name;
  BuildIndex scene;
  std::function<void(eng::PrefStore&)> before;
};

class GameSoundLevel : public SceneSound, public ::testing::WithParamInterface<GameSoundCase> {};

TEST_P(GameSoundLevel, HalvingItTakesSixDecibelsOff) {
  const GameSoundCase& c = GetParam();
  c.before(store);
  store.set_float(pref_keys::gamesound, 1.0f);
  const double full = play(c.scene).integrated_lufs;
  store.set_float(pref_keys::gamesound, 0.5f);
  const double half = play(c.scene).integrated_lufs;
  EXPECT_NEAR(half - full, -6.02, 0.3);
}

const GameSoundCase kGameSoundScenes[] = {
    {"parking", BuildIndex::parking_1, [](eng::PrefStore&) { SessionState::level_num = 1; }},
    {"career_race", BuildIndex::ai_race, [](eng::PrefStore&) { career_level(2); }},
    {"free_drive", BuildIndex::playground, [](eng::PrefStore&) {}},
    {"online_race", BuildIndex::online_race, [](eng::PrefStore& s) { online(s, 1); }},
};
INSTANTIATE_TEST_SUITE_P(Scenes, GameSoundLevel, ::testing::ValuesIn(kGameSoundScenes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneSound, TheMusicLevelSetsWhatTheMenuPlays) {
  store.set_float(pref_keys::ambient, 0);  // the music alone
  store.set_float(pref_keys::music, 0.2f);
  const double low = play(BuildIndex::main_menu).integrated_lufs;
  store.set_float(pref_keys::music, 0.4f);
  const double high = play(BuildIndex::main_menu).integrated_lufs;
  EXPECT_NEAR(high - low, 6.02, 0.3);
}

// At the finish the race hides the driving camera and shows the finish from
// the cinematic one; the finish sound must still be heard.
TEST_F(SceneSound, TheFinishIsHeardFromTheCinematicCamera) {
  career_level(2);
  world.load_scene_now(game::index_of(BuildIndex::ai_race));
  world.tick(1.0 / 60);
  eng::GameObject* driving = world.find_with_tag("MainCamera");
  eng::GameObject* cinematic = world.find("CinematicCamera");
  ASSERT_TRUE(driving && cinematic);
  driving->set_active(false);
  cinematic->set_active(true);
  world.tick(1.0 / 60);
  const eng::AudioListener* ears = eng::AudioListener::active(world);
  ASSERT_NE(ears, nullptr);
  EXPECT_EQ(&ears->game_object(), cinematic);
}

// The computer's car is heard from where it is on the track; the player's
// own car from the driver's seat.
TEST_F(SceneSound, TheComputersCarIsPlacedAndThePlayersIsNot) {
  SessionState::isaimode = true;
  play(BuildIndex::ai_race, 8);
  eng::GameObject* computer = world.find_with_tag("AI");
  ASSERT_NE(computer, nullptr);
  const auto* theirs = computer->get<eng::CarController>();
  const auto* mine = eng::PlayerCarRegistry::current();
  ASSERT_TRUE(theirs && mine && theirs->engine_sound.get() && mine->engine_sound.get());
  EXPECT_EQ(theirs->engine_sound->spatial_blend, 1);
  EXPECT_EQ(mine->engine_sound->spatial_blend, 0);
  bool heard = false;
  for (const eng::AudibleVoice& v : eng::audible_voices(world))
    heard = heard || (v.source.get() == theirs->engine_sound.get() && v.volume > 0);
  EXPECT_TRUE(heard) << "the computer's engine sounds";
}

// The third crash of a parking level fails it: the hit, the crash at 50 km/h
// and the failure sting all sound at once, and the limiter keeps them off full
// scale.
TEST_F(SceneSound, TheThirdCrashWithTheFailureSoundStaysUnderFullScale) {
  SessionState::level_num = 1;
  eng::default_random().reseed(7);
  world.load_scene_now(game::index_of(BuildIndex::parking_1));
  test::SceneRecorder rec;
  rec.run(world, 1);
  game::GameController* gc = game::GameController::gamecontrol.get();
  ASSERT_TRUE(gc && gc->player && gc->gamefinish);
  eng::GameObject& car = *gc->player;
  eng::GameObject& wall = world.create("crash_wall");
  wall.add<eng::BoxCollider>().size = {8, 3, 1};
  bool failure_heard = false;
  for (int crash = 1; crash <= game::kFailingCollision; ++crash) {
    wall.transform().set_position(car.transform().position() + car.transform().forward() * 4 + eng::Vec3{0, 1, 0});
    wall.transform().set_rotation(car.transform().rotation());
    car.get<eng::Rigidbody>()->set_velocity(car.transform().forward() * (50 / 3.6f));
    rec.clear();
    for (int frame = 0; frame < 150; ++frame) {  // past the counter's two seconds
      rec.tick(world, 1.0 / 60);
      for (const eng::AudibleVoice& v : eng::audible_voices(world))
        failure_heard = failure_heard || (v.source.get() == gc->gamefinish.get() && v.volume > 0);
    }
    ASSERT_EQ(gc->countcollision, crash) << "each run into the wall is one counted crash";
  }
  const auto heard = rec.loudness();
  std::printf("third crash: loudest moment %.1f LUFS, peak %.1f dBFS\n", heard.momentary_max_lufs, heard.peak_dbfs());
  EXPECT_TRUE(failure_heard) << "the failure sting sounds with the third crash";
  EXPECT_TRUE(gc->GameFinished);
  EXPECT_GT(heard.momentary_max_lufs, -20) << "a crash is loud";
  EXPECT_LT(heard.peak, 0.95) << "no sample near full scale";
}

// The opponent's car in an online race is heard from where it is: placed to
// the right of the player, its engine sounds in the right ear more than the
// left, while the player's own car sits in the middle.
TEST_F(SceneSound, TheOnlineOpponentsCarIsHeardFromWhereItIs) {
  test::FakeRoom* room = online(store, 1);
  eng::default_random().reseed(7);
  world.load_scene_now(game::index_of(BuildIndex::online_race));
  world.tick(1.0 / 60);
  auto* spawner = world.find_first<game::RaceSpawner>();
  ASSERT_TRUE(spawner && spawner->player_car());
  const eng::Transform& mine = spawner->player_car()->transform();
  const eng::Vec3 beside = mine.position() + mine.right() * 5;
  room->deliver_event(protocol::Message{
      protocol::ObjectCreated{5, 1, spawner->selectableVehicles[3], {{beside.x, beside.y, beside.z}, {0, 0, 0, 1}}}});
  test::SceneRecorder rec;
  rec.run(world, 0.5);
  eng::GameObject* opponent = spawner->opponent_car();
  ASSERT_NE(opponent, nullptr);
  const auto* theirs = opponent->get<eng::CarController>();
  ASSERT_TRUE(theirs && theirs->engine_sound.get() && theirs->idle_sound.get());
  EXPECT_EQ(theirs->engine_sound->spatial_blend, 1);
  rec.clear();
  rec.run(world, 3);
  float pan = 0, volume = 0;  // its engine's louder layer (idle before the start)
  for (const eng::AudibleVoice& v : eng::audible_voices(world)) {
    const bool engine = v.source.get() == theirs->engine_sound.get() || v.source.get() == theirs->idle_sound.get();
    if (!engine || v.volume <= volume) continue;
    pan = v.pan;
    volume = v.volume;
  }
  std::printf("opponent's engine: volume %.2f, pan %.2f; right/left energy %.2f\n", volume, pan,
              rec.energy(1) / std::max(1e-12, rec.energy(0)));
  EXPECT_GT(volume, 0) << "the opponent's engine sounds";
  EXPECT_GT(pan, 0.3) << "on the right, where the car is";
  EXPECT_GT(rec.energy(1), rec.energy(0) * 1.2) << "the recording is louder on the opponent's side";
}

TEST_F(SceneSound, ASceneWithSoundsButNoListenerIsReportedWhenBuilt) {
  game::set_scene(world, BuildIndex::online_result, [](eng::World& w) { w.create("radio").add<eng::AudioSource>(); });
  world.load_scene_now(game::index_of(BuildIndex::online_result));
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("no audio listener"), std::string::npos) << log.errors()[0];
}

}  // namespace
