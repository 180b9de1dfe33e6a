// The small race props: the ghost look, the racing-car set-up, labels, panel
// switches and the ones that act when they start.
#include <memory>
#include <string>
#include <vector>

#include "engine/media/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/car_network_sync.h"
#include "game/online/ghost_mode.h"
#include "game/online/race_props.h"
#include "game/online/racing_car_setup.h"
#include "tests/online/props_fixture.h"

namespace {

using game::SessionState;

// --- ghost look --------------------------------------------------------------

class Ghost : public test::PropsFixture {
 protected:
  // Tests tell ghost from normal by comparing these shared pointers, so the two must stay separate
  // objects; how either material looks plays no part.
  std::shared_ptr<eng::Material> paint = eng::Material::make("paint");
  std::shared_ptr<eng::Material> see_through = eng::Material::make("ghost");
  // The pointers do not own anything. The components belong to objects in the fixture's world, so
  // a Rig must not outlive them.
  struct Rig {
    Car car;
    game::GhostMode* volume;
    eng::MeshRenderer* mesh;
  };
  // A car with two materials on its body and a ghost volume tagged like the car.
  Rig ghost_car(const std::string& tag) {
    Car c = car(tag, tag);
    // Two slots rather than one let a test notice a swap that changes the number of materials or
    // restores only the first.
    auto& mesh = c.body->add<eng::MeshRenderer>(nullptr, std::vector<std::shared_ptr<eng::Material>>{paint, paint});
    auto& g = c.body->add<game::setghost>();
    g.ghostMaterial = see_through;
    eng::GameObject& v = world.create("ghost_volume", c.root);
    v.set_tag(tag);
    auto& volume = v.add<game::GhostMode>();
    // This entry ties the volume, which gets the trigger callbacks, to the component on the body
    // that carries the ghost material.
    volume.Ghost_Scripts.emplace_back(g);
    return {c, &volume, &mesh};
  }
  // Looks at slot 0 alone. A test that cares about the other slot has to compare the whole list
  // itself.
  bool ghostly(const Rig& r) const { return r.mesh->materials[0] == see_through; }
};

// Three contacts reach the same volume and differ in their tags: "AI" and "Untagged" must leave
// the paint alone, and the car tagged "Player" must change it.
TEST_F(Ghost, AgainstTheComputerTheOtherCarMakesItAGhostUntilItLeaves) {
  in_scene(5);
  Rig computer = ghost_car("AI");
  Car player = car("Player", "Untagged");
  frames(1);                                              // the meshes start and remember their materials
  computer.volume->on_trigger_stay(touch(computer.car));  // its own body
  EXPECT_FALSE(ghostly(computer));
  computer.volume->on_trigger_stay(touch(car("Untagged", "Untagged")));  // a sliding block
  EXPECT_FALSE(ghostly(computer));
  computer.volume->on_trigger_stay(touch(player));
  EXPECT_TRUE(ghostly(computer));
  // The ghost look has to fill both existing slots; a list of another length would no longer match
  // the mesh that was set up.
  EXPECT_EQ(computer.mesh->materials.size(), 2u);
  computer.volume->on_trigger_exit(touch(player));
  // Comparing the full list proves that the second slot got its paint back too, which ghostly()
  // would not show.
  EXPECT_EQ(computer.mesh->materials, (std::vector<std::shared_ptr<eng::Material>>{paint, paint}));
}

// The two contacts mirror each other, each volume being touched by the other car, so only the
// registration can explain the different outcomes.
TEST_F(Ghost, OnlineOnlyTheCarDrivenElsewhereTurnsGhostNeverTheLocalOne) {
  in_scene(4);
  Rig mine = ghost_car("Player0");
  Rig theirs = ghost_car("Player1");
  mine.car.root->add<eng::CarController>();
  // This makes Player0 the local car. It has to happen before the contacts below, and Player1
  // stays unregistered so that it counts as driven elsewhere.
  eng::PlayerCarRegistry::register_player_car(*mine.car.root->get<eng::CarController>(), true);
  frames(1);
  mine.volume->on_trigger_stay(touch(theirs.car));
  EXPECT_FALSE(ghostly(mine));
  theirs.volume->on_trigger_stay(touch(mine.car));
  EXPECT_TRUE(ghostly(theirs));
  // Called directly, with no exit contact before it, so the paint must come back from this call
  // alone.
  theirs.volume->setghostoff();
  EXPECT_FALSE(ghostly(theirs));
}

TEST_F(Ghost, StaticSceneryNeverMakesAGhost) {
  in_scene(4);
  Rig theirs = ghost_car("Player1");
  eng::GameObject& wall = world.create("wall");
  auto& box = wall.add<eng::BoxCollider>();
  // The contact is filled in by hand because a wall is not a Car that touch() could take. The wall
  // has no parent, so object and root are the same.
  eng::Contact c;
  c.other_collider = eng::Ref<eng::Component>(box);
  c.other_object = c.other_root = eng::Ref<eng::GameObject>(wall);
  frames(1);
  theirs.volume->on_trigger_stay(c);
  EXPECT_FALSE(ghostly(theirs));
}

// --- racing-car set-up --------------------------------------------------------

struct SetupCase {
  std::string name;
  int scene;
  // The first value is expected after one frame, the second after a further 2.1 seconds.
  float idle_at_start, idle_after_2s;
  // marker_shown is the expectation for both the marker and the map object.
  bool sync_on, marker_shown;
};

class SetupScenes : public test::PropsFixture, public ::testing::WithParamInterface<SetupCase> {};

TEST_P(SetupScenes, SoundSyncAndMiniMapFollowTheScene) {
  const SetupCase& c = GetParam();
  in_scene(c.scene);
  eng::GameObject& car = world.create("car");
  auto& engine = car.add<eng::CarController>();
  // A start value that is neither 0 nor 1 lets the checks tell "left alone" (0.6) from "silenced"
  // (0) and "raised" (1).
  engine.idle_engine_sound_volume = 0.6f;
  auto& sync = car.add<eng::CarNetworkSync>();
  eng::GameObject& marker = world.create("marker", &car);
  eng::GameObject& map = world.create("map", &car);
  auto& setup = car.add<game::setchildcollidertag>();
  setup.sphere = eng::Ref<eng::GameObject>(marker);
  setup.minimapcam = eng::Ref<eng::GameObject>(map);
  frames(1);
  EXPECT_FLOAT_EQ(engine.idle_engine_sound_volume, c.idle_at_start);
  EXPECT_EQ(sync.enabled(), c.sync_on);
  EXPECT_EQ(marker.active_self(), c.marker_shown);
  EXPECT_EQ(map.active_self(), c.marker_shown);
  // The extra 0.1 s carries the run past the two-second mark, so a change due at 2 s has surely
  // been made.
  run(2.1);
  EXPECT_FLOAT_EQ(engine.idle_engine_sound_volume, c.idle_after_2s);
  // Holds for the two race cases only. The display cases expect 0 here, and their minimum and
  // maximum volumes are not checked.
  if (c.idle_after_2s == 1) {
    EXPECT_FLOAT_EQ(engine.min_engine_sound_volume, 0);
    EXPECT_FLOAT_EQ(engine.max_engine_sound_volume, 1);
  }
}

// Scenes 4 and 5 agree on sound and sync but differ in the marker and map, which only the online
// race shows. The display scenes 3 and 7 turn everything off from the first frame.
INSTANTIATE_TEST_SUITE_P(Scenes, SetupScenes,
                         ::testing::Values(SetupCase{"lobby_display", 3, 0, 0, false, false},
                                           SetupCase{"online_race", 4, 0.6f, 1, true, true},
                                           SetupCase{"computer_race", 5, 0.6f, 1, true, false},
                                           SetupCase{"online_result_display", 7, 0, 0, false, false}),
                         [](const ::testing::TestParamInfo<SetupCase>& info) { return info.param.name; });

TEST_F(Ghost, SetchildTagsTheCarsPartsAndMarksOnlyTheLocalCarsMarker) {
  in_scene(4);
  auto own = eng::Material::make("own");
  // Builds one complete car and returns pointers to its set-up and engine, which remain owned by
  // the world.
  auto prepare = [&](const std::string& tag) {
    eng::GameObject& car = world.create("car");
    car.set_tag(tag);
    auto& engine = car.add<eng::CarController>();
    eng::GameObject& body = world.create("colliders", &car);
    eng::GameObject& trigger = world.create("trigger", &car);
    eng::GameObject& marker = world.create("marker", &car);
    // Both markers begin with the plain paint, so finding "own" later can only come from
    // setchild().
    marker.add<eng::MeshRenderer>(nullptr, std::vector<std::shared_ptr<eng::Material>>{paint});
    eng::GameObject& map = world.create("map", &car);
    auto& setup = car.add<game::setchildcollidertag>();
    setup.colliders = eng::Ref<eng::GameObject>(body);
    setup.triggertag = eng::Ref<eng::GameObject>(trigger);
    setup.sphere = eng::Ref<eng::GameObject>(marker);
    setup.minimapcam = eng::Ref<eng::GameObject>(map);
    setup.enemymat = own;
    return std::pair{&setup, &engine};
  };
  auto [mine, my_engine] = prepare("Player0");
  auto [theirs, their_engine] = prepare("Player1");
  (void)their_engine;
  // Registration comes after both cars exist and before either setchild(), which needs to know
  // which car is local. No frame runs in between, so the results checked below come from the
  // direct calls.
  eng::PlayerCarRegistry::register_player_car(*my_engine, true);
  mine->setchild();
  theirs->setchild();
  EXPECT_EQ(mine->colliders->tag(), "Player0");
  EXPECT_EQ(theirs->triggertag->tag(), "Player1");
  EXPECT_EQ(mine->sphere->get<eng::MeshRenderer>()->materials[0], own);
  EXPECT_EQ(theirs->sphere->get<eng::MeshRenderer>()->materials[0], paint);
  EXPECT_TRUE(mine->minimapcam->active_self());
  EXPECT_FALSE(theirs->minimapcam->active_self());
}

// --- labels and panel switches -----------------------------------------------

TEST_F(Ghost, TheNameLabelShowsTheLocalPlayersOwnCard) {
  in_scene(4);
  eng::prefs().set_string(pref_keys::name1, "Ann");
  eng::prefs().set_string(pref_keys::xp1, "7");
  eng::prefs().set_string(pref_keys::name2, "Bo");
  eng::prefs().set_string(pref_keys::xp2, "12");
  // Seat 0 must read the first card (Ann, 7) and seat 1 the second (Bo, 12).
  for (int local : {0, 1}) {
    game::OnlineSeat::identify_number = local;
    eng::GameObject& label = world.create("name");
    auto& name = label.add<eng::Text>();
    auto& xp = world.create("xp").add<eng::Text>();
    auto& tag = label.add<game::setnamegameplay>();
    // Set in both passes, yet seat 0 still expects Ann: the seat number decides which card is
    // shown, not this flag.
    tag.issecond = true;
    tag.xpvalue = eng::Ref<eng::Text>(xp);
    frames(1);
    EXPECT_EQ(name.text, local == 1 ? "Bo" : "Ann");
    EXPECT_EQ(xp.text, local == 1 ? "12" : "7");
  }
}

TEST_F(Ghost, OffInMultiplayerStaysOnlyPastTheMenuWithTheCarOffFlag) {
  struct Case {
    int scene;
    bool setcaroff, shown;
  };
  // Both conditions are needed. Scene 6 without the flag hides the object, and so does scene 2
  // with it, while scene 3 with the flag shows it, which puts the boundary between 2 and 3.
  for (const Case& c : {Case{6, true, true}, Case{6, false, false}, Case{3, true, true}, Case{2, true, false}}) {
    world.set_scene(2, [](eng::World&) {});
    in_scene(c.scene);
    // The flag is shared state and must be set before the frame below, in which the object decides
    // whether to stay.
    SessionState::setcaroff = c.setcaroff;
    eng::GameObject& o = world.create("trophy");
    o.add<game::offinmultiplayer>();
    frames(1);
    EXPECT_EQ(o.active_self(), c.shown) << "scene " << c.scene << " setcaroff " << c.setcaroff;
  }
}

TEST_F(Ghost, PanelSwitchesShowAndHideWhatTheyName) {
  in_scene(5);
  eng::GameObject& help = world.create("help");
  eng::GameObject& page1 = world.create("page1", &help);
  eng::GameObject& page2 = world.create("page2", &help);
  // active_self() reads each object's own flag, so hiding the parent next does not alter what
  // page1 reports.
  page2.set_active(false);
  help.set_active(false);
  auto& open = world.create("open").add<game::setmeactive>();
  open.gc = eng::Ref<eng::GameObject>(help);
  auto& next = page1.add<game::setgamebobjecton>();
  next.nextobj = eng::Ref<eng::GameObject>(page2);
  auto& done = page2.add<game::setgamebobjecton>();
  // With isend set, Onme() closes the whole help panel and shows page1 again through slider, so
  // the next opening begins at the first page.
  done.isend = true;
  done.slider = eng::Ref<eng::GameObject>(page1);
  open.activegc();
  EXPECT_TRUE(help.active_self());
  // Without isend, Onme() hides the object it sits on and shows nextobj.
  next.Onme();
  EXPECT_FALSE(page1.active_self());
  EXPECT_TRUE(page2.active_self());
  done.Onme();
  EXPECT_TRUE(page1.active_self());
  EXPECT_FALSE(help.active_self());

  auto& reveal = world.create("reveal").add<game::setcimematicfalse>();
  eng::GameObject& a = world.create("a");
  eng::GameObject& b = world.create("b");
  a.set_active(false);
  b.set_active(false);
  reveal.mypanel = eng::Ref<eng::GameObject>(a);
  reveal.nextpanel = eng::Ref<eng::GameObject>(b);
  // Despite its name, the call switches both panels on.
  reveal.setfalse();
  EXPECT_TRUE(a.active_self() && b.active_self());
}

TEST_F(Ghost, SetPositionTakesThePlayersCarPoseHalfASecondAfterItStarts) {
  in_scene(5);
  eng::GameObject& car = world.create("car");
  car.transform().set_position({5, 0, 9});
  car.transform().set_euler_angles({0, 30, 0});
  // The car has to be registered before the glow starts, since the glow finds its target through
  // the registry.
  eng::PlayerCarRegistry::register_player_car(car.add<eng::CarController>(), true);
  eng::GameObject& glow = world.create("glow");
  glow.add<game::setposition>();
  // At 0.4 s the glow must still be at the origin; the next run brings the total to 0.6 s, past
  // the half-second delay.
  run(0.4);
  EXPECT_NEAR(glow.transform().position().x, 0, 1e-4f);
  run(0.2);
  EXPECT_NEAR(glow.transform().position().x, 5, 1e-4f);
  EXPECT_NEAR(glow.transform().position().z, 9, 1e-4f);
}

}  // namespace
