// The race against the computer (build index 5) carries the route props: where
// they stand, the labels canvas drawn by the gameplay camera, both cars set up
// as racers, the finish cinematic taking over from the gameplay camera, and the
// notice of a lost connection in the race that stands in for an online one.
#include <cmath>

#include "engine/media/camera.h"
#include "engine/media/sprite.h"
#include "engine/physics/physics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/ai/ai_manager.h"
#include "game/ai/race_tracks.h"
#include "game/online/finish_cinematic.h"
#include "game/online/ghost_mode.h"
#include "game/online/racing_car_setup.h"
#include "game/online/route_props.h"
#include "game/online/side_camera.h"
#include "game/scenes/scenes.h"
#include "game/session/build_index.h"
#include "platform/network.h"
#include "tests/ai/lap_end.h"
#include "tests/online/props_fixture.h"

namespace {

using game::SessionState;

// Loads the game's registered scenes into a bare world, so a test sees the race as a scene load
// leaves it. The constructor and destructor bracket each test, because the prefs pointer, gravity,
// session and car registry are process-wide.
class DressedRace : public ::testing::Test {
 protected:
  eng::PrefStore store;
  test::PlatformConfig platform_config;
  // An alias into platform_config, which is declared first so that it already exists when this
  // initialiser runs.
  eng::Config& config = platform_config.config;
  eng::World world;

  DressedRace() {
    eng::set_current_prefs(&store);
    eng::Physics::gravity = {0, -9.81f, 0};
    game::register_scenes(world);
  }
  // The body runs before the members are destroyed, so the global prefs pointer is dropped while
  // store still exists. The session, touch controls and car registry would otherwise carry over
  // into the next test.
  ~DressedRace() override {
    game::reset_session();
    eng::VehicleTouchControls::reset();
    eng::PlayerCarRegistry::clear();
    eng::set_current_prefs(nullptr);
  }
  // Both session values are written before the load, so the scene starts up with them already in
  // place.
  void play_level(int level) {
    SessionState::isofflinemode = true;
    SessionState::ai_level_no = level;
    world.load_scene_now(game::index_of(game::BuildIndex::ai_race));
  }
  // Steps in fifths of a tenth of a second, 50 ticks to the second: run(4.2) makes 210 ticks.
  // Rounding keeps a product that lands just under a whole number from losing a tick.
  void run(double seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 50)); ++i) world.tick(0.02);
  }
  // Dereferences without a check, so a scene that holds the manager must have been loaded first.
  game::AiManager& manager() const { return *game::AiManager::instance.get(); }
  // The halfway line reaches over the verges: no other stretch of the track may
  // run through it, or a car there would pass (or unpass) halfway.
  static void expect_halfway_line_spans_only_its_own_road(const game::HalfwayGate& gate, int track) {
    const game::TrackLine line = game::sample_line(game::race_tracks()[static_cast<std::size_t>(track)]);
    const eng::Transform& t = gate.game_object().transform();
    const eng::Vec3 size = gate.game_object().get<eng::BoxCollider>()->size;
    // With the box centred on the road, this leaves more than 10 m on either side of the track's
    // width.
    EXPECT_GT(size.x, line.width + 20) << "over the verges either side";
    for (const game::LinePoint& p : line.points) {
      // Measuring the offset along the gate's own right and forward axes makes the test hold
      // whichever way the gate is turned. The extra 2 on each half-size also catches a stretch
      // that only skims the box. Height plays no part.
      const eng::Vec3 d = p.position - t.position();
      const bool inside =
          std::abs(eng::dot(d, t.right())) < size.x / 2 + 2 && std::abs(eng::dot(d, t.forward())) < size.z / 2 + 2;
      // Distance along the track tells the gate's own road from another stretch lying close in
      // space. On a 1000 m line, a point inside the box at 508 m passes and one at 700 m fails.
      const float from_halfway = std::abs(p.s - line.length / 2);
      if (inside) {
        EXPECT_LT(from_halfway, 10) << "track " << track << " at " << p.s << " m";
      }
    }
  }
};

TEST_F(DressedRace, EveryTrackCarriesItsProps) {
  for (int level : {1, 2, 3, 4, 5, 6}) {  // tracks of the first six levels cover the six tracks
    play_level(level);
    const int track = game::AiManager::x;
    const eng::GameObject* props = world.find("track_" + std::to_string(track) + "/props");
    ASSERT_NE(props, nullptr) << "level " << level;
    auto* col = world.find_first<game::COl>();
    ASSERT_NE(col, nullptr);
    EXPECT_EQ(col->items_of_levels.size(), 14u);
    for (const auto& item : col->items_of_levels) EXPECT_TRUE(item) << "level " << level;
    // An arrow trigger at each corner's braking point and one past it.
    EXPECT_GE(world.find_all<game::turningindicator>().size(), 2u);
    // The triggers come in pairs, so an odd number means that a corner has lost one of its two.
    EXPECT_EQ(world.find_all<game::turningindicator>().size() % 2, 0u);
    // A track with hurdles is expected to carry one particle zone, and a track without them two.
    const bool blocks = !game::race_tracks()[static_cast<std::size_t>(track)].hurdles.empty();
    EXPECT_EQ(world.find_all<game::Particlestrigger>().size(), blocks ? 1u : 2u) << "no slow motion among blocks";
    EXPECT_EQ(world.find_all<game::triggerend>().size(), 1u);
    auto* finish = world.find_first<game::finishCinematic>();
    ASSERT_NE(finish, nullptr);
    auto* status = finish->game_object().get<game::FinishStatus>();
    ASSERT_NE(status, nullptr) << "on the finish trigger";
    auto* halfway = world.find_first<game::HalfwayGate>();
    ASSERT_NE(halfway, nullptr);
    EXPECT_EQ(finish->halfway.get(), halfway) << "arrivals are checked against the route's halfway line";
    EXPECT_EQ(status->halfway.get(), halfway);
    expect_halfway_line_spans_only_its_own_road(*halfway, track);
    EXPECT_TRUE(finish->Handbrake && finish->right && finish->Left);
    // Both cars, the computer's standing by unseen on a solo track.
    EXPECT_EQ(world.find_all<game::setchildcollidertag>(true).size(), 2u);
    EXPECT_EQ(world.find_all<game::GhostMode>(true).size(), 2u);
  }
}

TEST_F(DressedRace, TheLabelsCanvasIsDrawnByTheGameplayCamera) {
  play_level(1);
  run(0.1);
  const eng::GameObject* labels = world.find("race_labels");
  ASSERT_NE(labels, nullptr);
  const eng::Canvas* canvas = labels->get<eng::Canvas>();
  EXPECT_EQ(canvas->render_mode, eng::CanvasRenderMode::screen_space_camera);
  // Compares the component's address, so another camera with the same settings would not do.
  EXPECT_EQ(canvas->world_camera.get(), world.find("Main Camera")->get<eng::Camera>());
  EXPECT_FLOAT_EQ(canvas->plane_distance, 0.1f);
  EXPECT_TRUE(canvas->is_drawn());
}

// The checks follow the order of the finish: the camera switch as soon as the lap ends, the
// look-at target after 0.1 s, the controls gone by 1.1 s and the win panel up by 2.6 s.
TEST_F(DressedRace, CrossingTheLineHandsTheViewToTheCinematicCamera) {
  play_level(1);
  run(4.2);  // the countdown
  eng::GameObject& car = *manager().player_car;
  // The lambda is the helper's way of advancing time, one 0.02 s tick per call, with this
  // fixture's world.
  test::finish_lap(world, car, world.find_first<game::FinishStatus>()->game_object(), [this] { world.tick(0.02); });
  eng::GameObject* cinematic = world.find("CinematicCamera");
  ASSERT_NE(cinematic, nullptr);
  EXPECT_TRUE(cinematic->active_self());
  EXPECT_FALSE(world.find("Main Camera")->active_self());
  EXPECT_FALSE(world.find("race_labels")->get<eng::Canvas>()->is_drawn()) << "the labels go with the gameplay camera";
  run(0.1);
  ASSERT_TRUE(game::Look_At::ins);
  EXPECT_EQ(game::Look_At::ins->target.get(), &car);
  run(1);
  EXPECT_FLOAT_EQ(manager().controls_group->alpha, 0);
  EXPECT_FALSE(manager().controlbuttons->active_self());
  run(1.5);
  EXPECT_TRUE(manager().win_panel->active_self());
}

TEST_F(DressedRace, TheStandInRaceShowsTheLostConnectionNoticeExactlyWhileOffline) {
  // Set before the load, so the race is offline from its first frame.
  config.set_string(platform::kReachableKey, "false");
  SessionState::isaimode = true;
  SessionState::ai_level_no = 2;
  world.load_scene_now(game::index_of(game::BuildIndex::ai_race));
  run(0.1);
  ASSERT_TRUE(manager().internetpanel);
  EXPECT_TRUE(manager().internetpanel->active_self());
  config.set_string(platform::kReachableKey, "true");
  // Thirty ticks leave the race time to notice the restored connection and take the notice down.
  run(0.6);
  EXPECT_FALSE(manager().internetpanel->active_self());
}

}  // namespace

namespace {

// The result scene's podium cards carry the winner's and the loser's pictures.
TEST_F(DressedRace, ThePodiumPicturesFollowTheResult) {
  auto face = std::make_shared<eng::Sprite>();
  SessionState::avtar_sprite = face;
  for (const bool player_won : {true, false}) {
    // Written before the load, and matched below by index 2 of the avatar list.
    eng::prefs().set_int(pref_keys::aidata, 2);
    game::AiManager::win = player_won;
    game::AiManager::lose = !player_won;
    world.load_scene_now(game::index_of(game::BuildIndex::ai_result));
    const game::AiManager& m = manager();
    ASSERT_EQ(m.ai_player_avatars.size(), 4u);
    const auto& computer = m.ai_player_avatars[2];
    // Despite the field names, player_avatar_icon is the winner's card and ai_avatar_icon the
    // loser's. When the player loses, the first shows the computer's avatar and the second shows
    // face, while the top bar keeps face either way.
    EXPECT_EQ(m.player_avatar_icon->sprite, player_won ? face : computer) << "won " << player_won;
    EXPECT_EQ(m.ai_avatar_icon->sprite, player_won ? computer : face) << "won " << player_won;
    EXPECT_EQ(m.top_bar_player_icon->sprite, face);
    run(0.1);
    EXPECT_EQ(world.find("trophy")->active_self(), player_won) << "the cup stands for a win only";
  }
}

}  // namespace
