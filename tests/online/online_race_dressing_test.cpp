// The online race (build index 4) wears what the race against the computer
// wears: the route props, the labels canvas, both cars set up as racers with
// headlights, a day-night mood with its TIME & WEATHER row, and the finish
// cinematic that reports this player's own arrival to the race controller.
// And its no-connection notice follows the online screens' network check.
#include <cmath>
#include <memory>
#include <string>

#include "engine/input/input.h"
#include "engine/media/camera.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/effects/day_night_cycle.h"
#include "game/effects/ui_switches.h"
#include "game/online/eased_model.h"
#include "game/online/finish_cinematic.h"
#include "game/online/lobby_widgets.h"
#include "game/online/multiplayer_manager.h"
#include "game/online/name_tag.h"
#include "game/online/player_data.h"
#include "game/online/race_spawner.h"
#include "game/online/racing_car_setup.h"
#include "game/online/room_link.h"
#include "game/online/route_props.h"
#include "game/scenes/scenes.h"
#include "game/session/build_index.h"
#include "platform/network.h"
#include "tests/ai/lap_end.h"
#include "tests/online/fake_room.h"
#include "tests/online/props_fixture.h"

namespace {

using game::MultiPlayer_Manager;
using game::SessionState;

// Plays the online race and its result through real world ticks against a fake room, checking what
// each seat sees. The fixture makes preferences and configuration current, registers the game's
// scenes, and hands a FakeRoom to the online code. A room and a loaded scene must come first,
// through open() or by hand, because the other helpers reach into them. In the race, opponent()
// then adds the second car through a room message. Tests advance time with run() and read either
// scene objects or the calls that the room recorded.
class OnlineRaceScene : public ::testing::Test {
 protected:
  eng::PrefStore store;
  test::PlatformConfig platform_config;
  // Refers into platform_config, so it has to be declared after it.
  eng::Config& config = platform_config.config;
  eng::World world;
  // Not owned: the online code holds the room, so this pointer must not be used once the client is
  // replaced.
  test::FakeRoom* room = nullptr;

  // Preferences become current before templates and scenes are registered, and the path is stored
  // before a scene is built. The two names differ so that a name tag proves whose it is.
  OnlineRaceScene() {
    eng::set_current_prefs(&store);
    eng::Physics::gravity = {0, -9.81f, 0};
    store.set_int(pref_keys::racedemo, 1);
    store.set_int(pref_keys::path, 1);
    game::PlayerData::player1name = "Ada";
    game::PlayerData::player2name = "Bo";
    game::register_templates(world);
    game::register_scenes(world);
    // Leaving the race loads this index. An empty builder is enough, because the tests ask only
    // which scene is active.
    world.set_scene(game::index_of(game::BuildIndex::online_lobby), [](eng::World&) {});
  }
  // Puts back the process-wide state, which would otherwise reach the next test. This body runs
  // before the members are destroyed, so the store is still alive when it stops being current. The
  // world, declared after platform_config, goes while the configuration is still current.
  ~OnlineRaceScene() override {
    game::online::set_room_client(nullptr);
    game::reset_session();
    eng::VehicleTouchControls::reset();
    eng::PlayerCarRegistry::clear();
    eng::set_current_prefs(nullptr);
  }
  // This game as player `me` (0 the room's creator) in the online race.
  void open(int me) {
    // The plain pointer is taken before the move empties the unique_ptr, and the client is set
    // before the load so that the race starts with its room in place.
    auto fake = std::make_unique<test::FakeRoom>(static_cast<std::uint8_t>(me));
    room = fake.get();
    game::online::set_room_client(std::move(fake));
    world.load_scene_now(game::index_of(game::BuildIndex::online_race));
    run(0.1);
  }
  // Steps of 0.02 s, 50 to the second: run(0.1) is 5 ticks and run(4.5) is 225. Rounding keeps a
  // product just under a whole number from losing a tick.
  void run(double seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 50)); ++i) world.tick(0.02);
  }
  // Looked up on each call, so after another scene is loaded it gives the manager current then.
  // There is no null check: a scene with a manager must be loaded.
  MultiPlayer_Manager& manager() const { return *MultiPlayer_Manager::instance.get(); }
  game::RaceSpawner& spawner() const { return *manager().spawner.get(); }
  // The opponent's car, as the room announces it.
  eng::GameObject& opponent(int me) {
    const std::string& model = spawner().selectableVehicles[3];
    // The owner is the other seat, 1 - me, so the car arrives as a remote one. It is placed at (0,
    // 1, 20) with no rotation, and the ticks after it let the car be set up before it is returned.
    room->deliver_event(protocol::Message{
        protocol::ObjectCreated{5, static_cast<std::uint8_t>(1 - me), model, {{0, 1, 20}, {0, 0, 0, 1}}}});
    run(0.1);
    return *spawner().opponent_car();
  }
  // Counts since the room was created, as nothing here empties the list; a test can therefore also
  // prove that a call was not repeated.
  int sent(std::string_view name) const {
    int n = 0;
    for (const auto& c : room->sent) n += c.name == name ? 1 : 0;
    return n;
  }
};

// The parameter is this player's seat: 0 for the creator, 1 for the joiner.
class OnlineRace : public OnlineRaceScene, public ::testing::WithParamInterface<int> {};

TEST_P(OnlineRace, TheRouteCarriesTheRaceProps) {
  const int me = GetParam();
  open(me);
  EXPECT_EQ(game::OnlineSeat::identify_number, me) << "the props know whose car is whose";
  auto* col = world.find_first<game::COl>();
  ASSERT_NE(col, nullptr);
  // Each slot must be filled; one empty reference fails the test.
  for (const auto& item : col->items_of_levels) EXPECT_TRUE(item);
  EXPECT_GE(world.find_all<game::turningindicator>().size(), 2u);
  EXPECT_EQ(world.find_all<game::triggerend>().size(), 1u);
  const eng::Canvas* labels = world.find("race_labels")->get<eng::Canvas>();
  EXPECT_EQ(labels->world_camera.get(), world.find("Main Camera")->get<eng::Camera>());
  auto* finish = world.find_first<game::finishCinematic>();
  ASSERT_NE(finish, nullptr);
  EXPECT_EQ(finish->race_controller.get(), &manager());
  // The object's address is compared, so a second finish line elsewhere on the route would not do.
  EXPECT_EQ(&finish->game_object(), manager().finishpoint[1].get()) << "on the route's finish line";
  ASSERT_NE(world.find_first<game::HalfwayGate>(), nullptr);
  EXPECT_EQ(finish->halfway.get(), world.find_first<game::HalfwayGate>()) << "checked against the halfway line";
  EXPECT_TRUE(finish->Handbrake && finish->Left && finish->right);
}

// Tags follow the seats: as joiner (me = 1) this car is Player1 and the other Player0. The name
// tag follows them too, so the creator reads "Bo" and the joiner "Ada".
TEST_P(OnlineRace, BothCarsAreRacersAndOnlyTheOpponentsIsEasedAndNamed) {
  const int me = GetParam();
  open(me);
  eng::GameObject& mine = *spawner().player_car();
  eng::GameObject& theirs = opponent(me);
  EXPECT_EQ(mine.tag(), "Player" + std::to_string(me));
  EXPECT_EQ(theirs.tag(), "Player" + std::to_string(1 - me));
  for (eng::GameObject* car : {&mine, &theirs}) {
    ASSERT_NE(car->get<game::setchildcollidertag>(), nullptr);
    EXPECT_EQ(car->find("ghost_volume")->tag(), car->tag()) << "setchild gave the volume the car's tag";
    EXPECT_NE(car->find("headlights"), nullptr) << "for the night moods";
  }
  // Both cars carry the mini-map camera, but only this player's may be active, or the map could
  // follow the opponent.
  EXPECT_TRUE(mine.find("minimap_camera")->active_self());
  EXPECT_FALSE(theirs.find("minimap_camera")->active_self());
  ASSERT_NE(theirs.get<game::NameTag>(), nullptr);
  EXPECT_EQ(theirs.get<game::NameTag>()->label, me == 0 ? "Bo" : "Ada");
  EXPECT_NE(theirs.get<game::EasedModel>(), nullptr);
  EXPECT_EQ(mine.get<game::NameTag>(), nullptr);
  EXPECT_EQ(mine.get<game::EasedModel>(), nullptr) << "this player's own car is drawn where it is";
}

// The mini-map looks down on the route's outline, drawn under both cars'
// markers and facing up only, so the driving camera below never sees it.
TEST_P(OnlineRace, TheMiniMapShowsTheRoutesOutlineUnderBothMarkers) {
  const int me = GetParam();
  open(me);
  eng::GameObject& mine = *spawner().player_car();
  eng::GameObject& theirs = opponent(me);
  // Found by object name among the mesh renderers; it stays null if the route was not drawn, which
  // the assertion below catches.
  const eng::GameObject* route = nullptr;
  for (eng::MeshRenderer* r : world.find_all<eng::MeshRenderer>()) {
    if (r->game_object().name() == "map_route") route = &r->game_object();
  }
  ASSERT_NE(route, nullptr);
  const eng::Mesh& mesh = *route->get<eng::MeshRenderer>()->mesh;
  // Without vertices the loop below would check nothing.
  ASSERT_FALSE(mesh.vertices.empty());
  const float map_y = mine.find("minimap_camera")->transform().position().y;
  float nearest = 1e9f;
  const eng::Vec3 at = mine.transform().position();
  // Vertices are compared with world positions as they stand, so the checks count on map_route
  // having no offset of its own. Height must run outline, then marker, then camera for the markers
  // to be drawn over the route.
  for (const eng::Vertex& v : mesh.vertices) {
    EXPECT_GT(v.normal.y, 0.99f) << "faces up only";
    for (eng::GameObject* car : {&mine, &theirs})
      EXPECT_LT(v.position.y, car->find("map_marker")->transform().position().y);
    EXPECT_LT(v.position.y, map_y);
    // Measured on the ground plane, leaving out height, since the outline does not lie at the
    // car's level.
    nearest = std::min(nearest, std::hypot(v.position.x - at.x, v.position.z - at.z));
  }
  EXPECT_LT(nearest, 20.0f) << "the outline runs under the car on the grid";
}

TEST_P(OnlineRace, ADayNightMoodWithItsSliderOnTheWeatherPanel) {
  open(GetParam());
  ASSERT_TRUE(game::DayNightCycle::instance);
  const game::DayNightCycle& cycle = *game::DayNightCycle::instance.get();
  eng::GameObject* slider = world.find("Canvas/weather_panel/mood/slider");
  ASSERT_NE(slider, nullptr);
  // The panel's slider must be the very one the cycle holds, or moving it would not change the
  // mood.
  EXPECT_EQ(cycle.slider.get(), slider->get<eng::Slider>());
  EXPECT_FALSE(world.find("Canvas/weather_panel")->active_self()) << "closed until WEATHER is pressed";
}

// The back key never pauses nor gives the race away: it closes the weather
// panel, and with nothing open the race simply goes on.
TEST_P(OnlineRace, TheBackKeyClosesTheWeatherPanelAndLeavesTheRaceRunning) {
  open(GetParam());
  // One tick with the key down and one with it up, so that a second call counts as a new press.
  auto back_key = [this] {
    eng::Input::instance().set_key("Escape", true);
    world.tick(0.02);
    eng::Input::instance().set_key("Escape", false);
    world.tick(0.02);
  };
  ASSERT_TRUE(world.find("Canvas/animcanvas/weather_btn")->get<eng::Button>()->press());
  ASSERT_TRUE(world.find("Canvas/weather_panel")->active_self());
  back_key();
  EXPECT_FALSE(world.find("Canvas/weather_panel")->active_self());
  // The panel is already closed here, so this press has nothing to close and must leave scene,
  // time and room calls alone.
  back_key();
  EXPECT_TRUE(game::is_active_scene(world, game::BuildIndex::online_race));
  EXPECT_EQ(sent("exitevent"), 0) << "LEAVE was not pressed";
  EXPECT_EQ(world.time().time_scale, 1) << "no pause against another driver";
  EXPECT_FALSE(manager().leftpanel->active_self());
}

TEST_P(OnlineRace, CrossingTheLineRollsTheCinematicAndAnnouncesThisPlayersWinTwoSecondsLater) {
  const int me = GetParam();
  open(me);
  eng::GameObject& theirs = opponent(me);
  run(4.5);  // the countdown
  const eng::GameObject& line = *manager().finishpoint[1].get();
  // Handed to finish_lap so that it can advance this world while it takes a car round.
  auto tick = [this] { world.tick(0.02); };
  // The opponent finishes first, while the cinematic has not yet been set off; after this player's
  // finish the camera would be on anyway and prove nothing.
  test::finish_lap(world, theirs, line, tick);
  run(0.3);
  EXPECT_FALSE(world.find("CinematicCamera")->active_self()) << "the other car is never looked at";
  test::finish_lap(world, *spawner().player_car(), line, tick);
  EXPECT_TRUE(world.find("CinematicCamera")->active_self());
  EXPECT_FALSE(world.find("Main Camera")->active_self());
  EXPECT_EQ(sent("loadwinscene"), 0) << "the announcement waits for the cinematic";
  run(game::finishCinematic::kOnlineDelay);
  // Exactly one, although both cars crossed the line: the opponent's arrival is not announced from
  // here.
  ASSERT_EQ(sent("loadwinscene"), 1);
  for (const auto& c : room->sent) {
    if (c.name == "loadwinscene") {
      // The single argument is this player's own seat, so the joiner sends 1.
      EXPECT_EQ(c.args, std::vector<protocol::CallArg>{me});
    }
  }
  EXPECT_EQ(sent("setfinishoff"), 1);
  EXPECT_TRUE(manager().cinematic->active_self()) << "the FINISH! banner";
}

TEST_P(OnlineRace, TheFinishAheadBannerShowsForThisPlayersCarOnly) {
  const int me = GetParam();
  open(me);
  eng::GameObject& theirs = opponent(me);
  const auto notices = world.find_all<game::TurnOn>();
  // Checked before notices[0] is read, and it also rules out a second banner.
  ASSERT_EQ(notices.size(), 1u);
  eng::GameObject& banner = *notices[0]->obj.get();
  ASSERT_EQ(banner.parent(), manager().animcanvas.get()) << "on the driving screen, gone at the finish";
  // Sets the body 0.6 below the notice's centre, turned as the notice is, then runs 10 ticks so
  // that physics can report the contact.
  auto drive_through = [&](eng::GameObject& car) {
    car.get<eng::Rigidbody>()->teleport(notices[0]->transform().position() + eng::Vec3{0, -0.6f, 0},
                                        notices[0]->transform().rotation());
    run(0.2);
  };
  // The opponent goes first, while the banner is still off; in the other order its passing could
  // not be told apart.
  drive_through(theirs);
  EXPECT_FALSE(banner.active_self()) << "the opponent's car passing says nothing to this player";
  drive_through(*spawner().player_car());
  EXPECT_TRUE(banner.active_self());
}

// The result's podium cards show both drivers' pictures as they are (not
// tinted), the winner's first, and the top bar shows this driver's own.
TEST_P(OnlineRace, TheResultShowsBothPicturesUntintedAndThisDriversInTheTopBar) {
  // Seat 0 owns photo1player and seat 1 photo2player, so the pictures are swapped for the joiner.
  const int me = GetParam();
  auto mine = std::make_shared<eng::Sprite>();
  auto theirs = std::make_shared<eng::Sprite>();
  (me == 0 ? game::PlayerData::photo1player : game::PlayerData::photo2player) = mine;
  (me == 0 ? game::PlayerData::photo2player : game::PlayerData::photo1player) = theirs;
  // The result scene is loaded directly, without open() and a race, so the room is installed by
  // hand.
  auto fake = std::make_unique<test::FakeRoom>(static_cast<std::uint8_t>(me));
  room = fake.get();
  game::online::set_room_client(std::move(fake));
  // The outcome lies in static members and is set before the load, so that the scene finds it when
  // it starts. For the creator the winner is seat 1.
  MultiPlayer_Manager::looser = true;
  MultiPlayer_Manager::referencecall = 1 - me;  // the other driver won
  world.load_scene_now(game::index_of(game::BuildIndex::online_result));
  run(0.1);
  const eng::Image& first = *manager().pic1.get();
  const eng::Image& second = *manager().pic2.get();
  EXPECT_EQ(first.sprite, theirs) << "the winner's card comes first";
  EXPECT_EQ(second.sprite, mine);
  // White leaves a picture's colours as they are when it is multiplied in.
  for (const eng::Image* picture : {&first, &second}) EXPECT_EQ(picture->color, eng::Color::white());
  ASSERT_TRUE(manager().top_bar_player_icon);
  EXPECT_EQ(manager().top_bar_player_icon->sprite, mine);
}

// Runs each OnlineRace test once per seat, with the seat's role in the test's name.
INSTANTIATE_TEST_SUITE_P(Seats, OnlineRace, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "creator" : "joiner"; });

// ------------------------------------------------------------ no connection

struct OfflineCase {
  const char* name;
  double offline_seconds;  // then the network comes back
  bool given_up;           // the watchdog ended the race
};

class NoConnection : public OnlineRaceScene, public ::testing::WithParamInterface<OfflineCase> {};

// Two separate signs are followed: the notice mirrors the network check and goes away with it,
// while connection_lost stays up once the watchdog has ended the race. With the 0.1 s before the
// wait, the cases are offline for about 6.1 s and 9.1 s, one on each side of the watchdog's limit.
TEST_P(NoConnection, TheNoticeFollowsTheNetworkCheckAndTheWatchdogLeavesTheWayOutShown) {
  const OfflineCase c = GetParam();
  open(0);
  eng::GameObject& notice = *manager().internetpanel.get();
  eng::GameObject& lost = *world.find("Canvas/connection_lost");
  EXPECT_FALSE(notice.active_self());
  config.set_string(platform::kReachableKey, "false");
  // Proves that the setting reaches the check; otherwise the rest would test a network that is
  // still up.
  ASSERT_FALSE(game::Internet::checkinternet());
  run(0.1);
  EXPECT_TRUE(notice.active_self());
  run(c.offline_seconds);
  config.set_string(platform::kReachableKey, "true");
  run(0.3);
  EXPECT_FALSE(notice.active_self()) << "shown exactly while the check fails";
  EXPECT_EQ(lost.active_self(), c.given_up) << "the way out stays once the race is given up";
  // The network is back by now, yet a race given up does not regain its room.
  EXPECT_EQ(room->connected(), !c.given_up);
  // Two more seconds show that the state is settled and not just late to change.
  run(2);
  EXPECT_EQ(lost.active_self(), c.given_up);
}

INSTANTIATE_TEST_SUITE_P(Outages, NoConnection,
                         ::testing::Values(OfflineCase{"back_within_the_watchdog", 6, false},
                                           OfflineCase{"gone_past_the_watchdog", 9, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OnlineRaceScene, ALostRoomServiceLeavesTheWayOutShownUntilTheRaceIsDecided) {
  open(1);
  eng::GameObject& lost = *world.find("Canvas/connection_lost");
  // A second with the room connected first, so that the panel seen later is due to the
  // disconnection.
  run(1);
  EXPECT_FALSE(lost.active_self());
  // The reachable setting is left alone, which is why the network notice must stay hidden while
  // the way out appears.
  room->disconnect();  // the server is gone; the network itself is fine
  run(0.1);
  EXPECT_FALSE(manager().internetpanel->active_self());
  EXPECT_TRUE(lost.active_self()) << "no finish can be announced any more";
  world.find("Canvas/connection_lost/lobby_btn")->get<eng::Button>()->press();
  run(0.1);
  EXPECT_EQ(world.active_scene_build_index(), game::index_of(game::BuildIndex::online_lobby));
}

}  // namespace
