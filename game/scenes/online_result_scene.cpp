// The result of an online race (build index 7): both cars on the podium under
// falling confetti, the winner's card on the left, the result and the money, and the way on: a
// rematch for the same stake on the same route (both must ask within the
// 10-second countdown), not now (the lobby), or the end of the game.
#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/ui_builder.h"
#include "game/art/art.h"
#include "game/art/mesh_builder.h"
#include "game/garage/car_templates.h"
#include "game/online/multiplayer_manager.h"
#include "game/online/race_cards.h"
#include "game/online/race_props.h"
#include "game/online/room_link.h"
#include "game/scenes/race_palette.h"
#include "game/scenes/result_set.h"
#include "game/scenes/result_top_bar.h"
#include "game/scenes/scene_light.h"
#include "game/scenes/scenes.h"
#include "game/scenes/xp_widgets.h"

namespace game {
namespace {

using A = eng::ui::Anchors;
using eng::Vec3;

using namespace race_palette;

// The evening over the stands.
const SceneLight kEveningLight{.sky_name = "online_result_sky",
                               .sky_tint = {0.55f, 0.42f, 0.70f, 1},
                               .horizon = {0.98f, 0.72f, 0.52f, 1},
                               .ground = {0.22f, 0.22f, 0.28f, 1},
                               .ambient = {0.55f, 0.50f, 0.55f, 1},
                               .sun_angles = {30, 210, 0},
                               .sun_intensity = 1.1f};

// The master, or a player outside a room, counts as 0 and gets card 1; a guest counts as 1 and
// gets card 0.
std::string opponent_name() {
  const platform::Multiplayer& room = online::room_client();
  const int me = room.in_room() && !room.is_master() ? 1 : 0;
  return card_of_player(1 - me).name;
}

// The podium in the evening's stadium set, the winner's step higher with the
// cup on its front corner; the cars stand at pos1 and pos2.
void stands(eng::World& world, MultiPlayer_Manager& m) {
  // Backdrop, steps and cup all go into one mesh drawn with one material. The cup takes no
  // position of its own, so it is placed by setting the builder's offset just before it is added;
  // 0.8 is the height of the winner's step.
  art::MeshBuilder mesh;
  add_result_backdrop(mesh);
  add_podium_step(mesh, {-3.4f, 0.4f, 0}, {5.8f, 0.8f, 6.4f}, kGold);
  add_podium_step(mesh, {3.4f, 0.2f, 0}, {5.8f, 0.4f, 6.4f}, {0.78f, 0.8f, 0.85f, 1});
  mesh.offset = {-5.5f, 0.8f, -2.5f};
  add_trophy_cup(mesh);
  // Cleared so that a shape added after the cup is not shifted with it.
  mesh.offset = {};
  auto& floor = world.create("stands");
  floor.add<eng::MeshRenderer>(mesh.finish("online_result/stands"),
                               std::vector<std::shared_ptr<eng::Material>>{art::material("kit")});
  // Both cars get the same heading: 205 degrees is a half turn from the camera's 0, plus 25, so
  // they are seen at an angle and not head on.
  auto spot = [&](const char* name, Vec3 at) {
    auto& s = world.create(name);
    s.transform().set_position(at);
    s.transform().set_euler_angles({0, 205, 0});
    return eng::Ref<eng::GameObject>(s);
  };
  // Each spot is 0.65 above its step: the winner's step is 0.8 high, giving 1.45, and the second
  // 0.4, giving 1.05. Change a step's height and its spot must move with it.
  m.pos1 = spot("pos1", {-3.4f, 1.45f, 0});
  m.pos2 = spot("pos2", {3.4f, 1.05f, 0});
}

// Confetti drifting down over the podium: five colours, each its own
// emitter spread along the steps, small square pieces that fade as they fall.
void confetti(eng::World& world) {
  const eng::Color colours[] = {
      kGold, {0.95f, 0.30f, 0.35f, 1}, {0.30f, 0.75f, 1.0f, 1}, {0.45f, 0.90f, 0.45f, 1}, {1.0f, 1.0f, 1.0f, 1}};
  // Made on the first call and kept for later ones; all the emitters share it.
  static const auto piece = std::make_shared<eng::Texture>(eng::Texture::solid(4, 4, eng::Color::white(), "confetti"));
  auto& fall = world.create("confetti");
  // The count must match the colour list, which is indexed by `i`. The emitters stand 3 apart, at
  // x -6, -3, 0, 3 and 6, which spans both steps.
  for (int i = 0; i < 5; ++i) {
    auto& emitter = world.create("confetti_" + std::to_string(i), &fall);
    emitter.transform().set_position({-6.0f + 3.0f * static_cast<float>(i), 6.8f, -1.5f});
    emitter.transform().set_euler_angles({90, 0, 0});  // pointing down
    auto& p = emitter.add<eng::ParticleSystem>();
    p.texture = piece;
    // 20 pieces a second living 4 seconds make 80 alive at once, exactly `max_particles`. Raise
    // the rate or the lifetime alone and the cap would hold emission back.
    p.emission_rate = 20;
    p.start_lifetime = 4;
    p.start_speed = 1.2f;
    p.spread_degrees = 70;
    p.gravity_modifier = 0.06f;
    p.start_size = 0.18f;
    p.start_color = colours[i];
    // The same colour with zero alpha, so a piece fades out without changing hue.
    p.end_color = {colours[i].r, colours[i].g, colours[i].b, 0};
    p.max_particles = 80;
  }
}

void money(eng::GameObject& canvas, MultiPlayer_Manager& m) {
  // The amounts and the result are built empty and filled through the controller's fields. The
  // PRIZE label is handed over too, so its wording can change, while STAKE is fixed. `ResultText`
  // is the same field the race screen fills with its left panel's text.
  m.ResultText = eng::ui::text(canvas, "result", "", A::top(), {0, -160}, {900, 100}, 80,
                               eng::TextAlignment::middle_center, kGold);
  auto& box = eng::ui::image(canvas, "money", A::top(), {0, -275}, {760, 90}, kPanel).game_object();
  eng::ui::text(box, "bet_label", "STAKE", A::left(), {90, 0}, {160, 60}, 30, eng::TextAlignment::middle_center, kSoft);
  m.betamount = eng::ui::text(box, "bet", "", A::left(), {250, 0}, {160, 60}, 38);
  m.prizelabel = eng::ui::text(box, "prize_label", "PRIZE", A::right(), {-290, 0}, {220, 60}, 30,
                               eng::TextAlignment::middle_center, kSoft);
  m.prizetext =
      eng::ui::text(box, "prize", "", A::right(), {-100, 0}, {180, 60}, 38, eng::TextAlignment::middle_center, kGreen);
  m.collectamount = eng::ui::text(canvas, "collect_amount", "", A::top(), {0, -340}, {400, 40}, 28);
}

// A notice under the money box; `who` is said first.
eng::Ref<eng::GameObject> notice(eng::GameObject& canvas, const std::string& name, const std::string& line) {
  // Every notice made here takes the same place and starts hidden, so two shown together would
  // cover each other.
  auto& n = eng::ui::image(canvas, name, A::center(), {0, 60}, {820, 90}, kPanel).game_object();
  eng::ui::text(n, "label", line, A::stretch(), {}, {}, 38, eng::TextAlignment::middle_center, kGold);
  n.set_active(false);
  return eng::Ref<eng::GameObject>(n);
}

void controls(eng::GameObject& canvas, MultiPlayer_Manager& m) {
  auto& rematch = eng::ui::button(canvas, "rematch_btn", "REMATCH", A::bottom(), {0, 110}, {320, 100}, kGreen);
  eng::ui::bind(rematch, m, &MultiPlayer_Manager::setdecision);
  m.rematchbutton = eng::Ref<eng::Button>(rematch);
  auto& later = eng::ui::button(canvas, "notnow_btn", "NOT NOW", A::bottom(), {-360, 110}, {300, 100}, kGrey);
  eng::ui::bind(later, m, &MultiPlayer_Manager::exitallevent);
  // This is the NOT NOW button's own caption, so writing to `collecttext` relabels that button. It
  // relies on the caption being the button's first child.
  m.collecttext = eng::Ref<eng::Text>(later.game_object().children()[0]->get<eng::Text>());
  auto& end = eng::ui::button(canvas, "endgame_btn", "END GAME", A::bottom(), {360, 110}, {300, 100}, kGrey);
  eng::ui::bind(end, m, &MultiPlayer_Manager::endgame);
  // A child of the REMATCH button, so it moves and hides with it. It starts hidden and has to be
  // activated before a count can be seen.
  m.countext = eng::ui::text(rematch.game_object(), "countdown", "", A::top(), {0, 40}, {120, 60}, 48,
                             eng::TextAlignment::middle_center, kGold);
  m.countext->game_object().set_active(false);
}

void notices(eng::GameObject& canvas, MultiPlayer_Manager& m) {
  // Read once and written into the lines below, so they keep the right name even if this player is
  // out of the room by the time one is shown.
  const std::string other = opponent_name();
  m.notifyreplay = notice(canvas, "notifyreplay", other + " wants a rematch: press REMATCH");
  m.notifyreplay1 = notice(canvas, "notifyreplay1", other + " wants revenge: press REMATCH");
  m.notnow1 = notice(canvas, "notnow1", other + " will not race again now");
  m.notnow2 = notice(canvas, "notnow2", other + " declined the rematch");
  auto& bet = eng::ui::image(canvas, "betnotification", A::center(), {0, 0}, {760, 300}, kPanel).game_object();
  eng::ui::text(bet, "label", "Not enough cash for this stake", A::top(), {0, -90}, {700, 80}, 44);
  auto& video = eng::ui::button(bet, "free_cash_btn", "FREE CASH", A::bottom(), {-140, 70}, {260, 90}, kGreen);
  eng::ui::bind(video, m, &MultiPlayer_Manager::free_cash_ad_click);
  auto& ok = eng::ui::button(bet, "ok_btn", "OK", A::bottom(), {140, 70}, {240, 90});
  // OK acts through a component on the box itself and does not go through the controller, unlike
  // FREE CASH.
  eng::ui::bind(ok, bet.add<noti_destroyer>(), &noti_destroyer::Destruct);
  bet.set_active(false);
  m.betnotification = eng::Ref<eng::GameObject>(bet);
}

// Fields ending in 1 belong to the winner and those in 2 to the second, here on the cards as on
// the podium, where `pos1` is the higher step. Swapping one pair alone would put a name beside the
// wrong car.
void result_screen(eng::World& world, MultiPlayer_Manager& m) {
  auto& canvas = eng::ui::canvas(world, "Canvas");
  const ResultTopBar bar = result_top_bar(canvas);
  m.top_bar_player_icon = bar.icon;
  m.top_bar_player_name = bar.name;
  m.cash_value = bar.cash;
  m.gold_value = bar.gold;
  money(canvas, m);
  podium_card(canvas, "winner_card", {-690, 330}, "WINNER", m.name1, m.xp1, m.pic1);
  podium_card(canvas, "second_card", {690, 330}, "SECOND", m.name2, m.xp2, m.pic2);
  controls(canvas, m);
  notices(canvas, m);
}

}  // namespace

// `winner` is read before this scene has a controller: it is a static member, so its value carries
// over from the race.
void build_online_result_scene(eng::World& world) {
  art::build_art();
  light_scene(world, kEveningLight);
  // A won race's XP award, started before the result pays it (as the stand-in race's result).
  if (MultiPlayer_Manager::winner) build_xp_award_panel(eng::ui::canvas(world, "XpCanvas", 1), {0, 120});
  auto& m = world.create("MultiPlayer_Manager").add<MultiPlayer_Manager>();
  // The race and this scene use the same controller class; this flag marks the result scene, and
  // the race's build leaves it unset.
  m.iswinscene = true;
  // Filled in template order, exactly as the race scene does, so a car index means the same car in
  // both.
  for (const CarTemplate& t : car_templates()) m.car1.emplace_back(t.name);
  stands(world, m);
  confetti(world);
  auto& cam = world.create("Main Camera");
  cam.set_tag("MainCamera");
  // With a 16 degree tilt the centre of view drops about 4.9 over the 17 units to the podium's
  // middle, reaching it at a height of about 0.3. That is below both step tops, so the cars appear
  // above the middle of the screen. Height, distance and tilt need changing together.
  cam.transform().set_position({0, 5.2f, -17});
  cam.transform().set_euler_angles({16, 0, 0});  // the steps stand clear above the drivers' cards
  cam.add<eng::Camera>().field_of_view = 45;
  result_screen(world, m);
}

}  // namespace game
