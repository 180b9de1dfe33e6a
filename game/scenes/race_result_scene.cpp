// The result of a race against the computer that stood in for an online
// opponent (build index 6): the two cars on a podium in the stadium, the
// winner's and the loser's cards, the stake and the prize, and the way on
// (another race for the same stake, or back to the lobby).
#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/audio_listener.h"
#include "engine/media/camera.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui_builder.h"
#include "engine/vehicle/car_controller.h"
#include "game/ai/ai_manager.h"
#include "game/art/art.h"
#include "game/art/mesh_builder.h"
#include "game/garage/car_templates.h"
#include "game/garage/driven_car.h"
#include "game/menu/garage_interface.h"
#include "game/online/race_props.h"
#include "game/profile/pref_keys.h"
#include "game/scenes/race_palette.h"
#include "game/scenes/result_set.h"
#include "game/scenes/result_top_bar.h"
#include "game/scenes/scene_decorations.h"
#include "game/scenes/scene_light.h"
#include "game/scenes/scenes.h"
#include "game/scenes/xp_widgets.h"

namespace game {
namespace {

using A = eng::ui::Anchors;
using eng::Color;
using eng::Vec3;

using namespace race_palette;

// A clear day over the stadium.
const SceneLight kStadiumLight{.sky_name = "result_sky",
                               .sky_tint = {0.28f, 0.50f, 0.88f, 1},
                               .horizon = {0.80f, 0.86f, 0.94f, 1},
                               .ground = {0.35f, 0.45f, 0.35f, 1},
                               .ambient = {0.50f, 0.50f, 0.54f, 1},
                               .sun_angles = {45, 150, 0},
                               .sun_intensity = 1.05f};

// Two steps, the winner's higher, in the stadium's set; returns the spots the cars stand on.
void podium(eng::World& world, AiManager& m) {
  art::MeshBuilder mesh;
  add_result_backdrop(mesh);
  add_podium_step(mesh, {-3.2f, 0.6f, 0}, {5.6f, 1.2f, 6}, kGold);
  add_podium_step(mesh, {3.2f, 0.3f, 0}, {5.6f, 0.6f, 6}, {0.78f, 0.8f, 0.85f, 1});
  auto& stage = world.create("podium");
  stage.add<eng::MeshRenderer>(mesh.finish("result/podium"),
                               std::vector<std::shared_ptr<eng::Material>>{art::material("kit")});
  for (const auto& [name, at] : {std::pair{"first", Vec3{-3.2f, 1.9f, 0}}, std::pair{"second", Vec3{3.2f, 1.3f, 0}}}) {
    auto& spot = world.create(name);
    spot.transform().set_position(at);
    spot.transform().set_euler_angles({0, 200, 0});
    m.end_pos.emplace_back(spot);
  }
}

// A gold cup on the winner's step, at its front corner clear of the car: the
// win's trophy (hidden for a loss), shown only once a result has been reached
// (offinmultiplayer).
void trophy(eng::World& world, AiManager& m) {
  art::MeshBuilder cup;
  add_trophy_cup(cup);
  auto& o = world.create("trophy");
  o.transform().set_position({-5.2f, 1.2f, -2.3f});
  o.add<eng::MeshRenderer>(cup.finish("result/trophy"),
                           std::vector<std::shared_ptr<eng::Material>>{art::material("kit")});
  o.add<offinmultiplayer>();
  m.trophyvfx = eng::Ref<eng::GameObject>(o);
}

// The index is used unchecked, so it must be a valid place in car_templates(). The car comes back
// where the roster builder left it; setting it on a podium spot is not done here.
eng::GameObject& podium_car(eng::World& world, int template_index) {
  eng::GameObject& car = build_roster_car(world, car_templates()[static_cast<std::size_t>(template_index)]);
  // Kinematic, so gravity and contacts do not move a car that is only on show.
  car.get<eng::Rigidbody>()->set_kinematic(true);
  if (auto* c = car.get<eng::CarController>()) {
    // Idle, lowest and highest volume are all zeroed, so the engine stays silent at whatever speed
    // the controller believes it runs.
    c->idle_engine_sound_volume = c->min_engine_sound_volume = c->max_engine_sound_volume = 0;
  }
  return car;
}

// The driver's own picture, as chosen on the first-run panel.
std::shared_ptr<eng::Sprite> driver_picture() {
  // With no gender saved the picture is looked up as "male". If art has no texture for the pair,
  // the result is null and the caller gets no picture.
  std::string gender = eng::prefs().get_string(pref_keys::gender);
  if (gender.empty()) gender = "male";
  auto texture = art::driver_picture(gender, eng::prefs().get_int(pref_keys::avatar_icon));
  return texture ? eng::Sprite::whole(texture) : nullptr;
}

void result_screen(eng::World& world, AiManager& m) {
  auto& canvas = eng::ui::canvas(world, "Canvas");
  const ResultTopBar bar = result_top_bar(canvas);
  m.top_bar_player_icon = bar.icon;
  m.top_bar_player_name = bar.name;
  m.cash_value = bar.cash;
  m.gold_value = bar.gold;
  m.ResultText = eng::ui::text(canvas, "result", "", A::top(), {0, -160}, {900, 100}, 76,
                               eng::TextAlignment::middle_center, kGold);
  auto& money = eng::ui::image(canvas, "money", A::top(), {0, -270}, {700, 90}, kPanel).game_object();
  eng::ui::text(money, "bet_label", "STAKE", A::left(), {90, 0}, {160, 60}, 30);
  m.bet_amount = eng::ui::text(money, "bet", "", A::left(), {250, 0}, {160, 60}, 36);
  eng::ui::text(money, "collect_label", "PRIZE", A::right(), {-250, 0}, {160, 60}, 30);
  m.collect_amount = eng::ui::text(money, "collect", "", A::right(), {-90, 0}, {160, 60}, 36);
  m.prizetext = eng::ui::text(canvas, "prize", "", A::top(), {0, -350}, {600, 50}, 1);
  m.prizetext->set_enabled(false);  // kept for the panels that show it
  podium_card(canvas, "winner_card", {-680, 330}, "1ST", m.name1, m.xp1, m.player_avatar_icon);
  podium_card(canvas, "loser_card", {680, 330}, "2ND", m.name2, m.xp2, m.ai_avatar_icon);
  auto& home = eng::ui::button(canvas, "home_btn", "LOBBY", A::bottom(), {-170, 110}, {300, 100}, kGrey);
  eng::ui::bind(home, m, &AiManager::btns, std::string("home"));
  auto& retry = eng::ui::button(canvas, "retry_btn", "RACE AGAIN", A::bottom(), {170, 110}, {300, 100}, kGreen);
  eng::ui::bind(retry, m, &AiManager::btns, std::string("retry"));
  auto& notice = eng::ui::image(canvas, "betnotification", A::center(), {0, 0}, {760, 300}, kPanel).game_object();
  eng::ui::text(notice, "label", "Not enough cash for this stake", A::top(), {0, -90}, {700, 80}, 44);
  auto& ok = eng::ui::button(notice, "ok_btn", "OK", A::bottom(), {0, 70}, {240, 90});
  eng::ui::bind(ok, notice.add<noti_destroyer>(), &noti_destroyer::Destruct);
  notice.set_active(false);
  m.betnotification = eng::Ref<eng::GameObject>(notice);
}

}  // namespace

void build_ai_result_scene(eng::World& world) {
  art::build_art();
  light_scene(world, kStadiumLight);
  // A won race's XP award, shown from the result's first frame: it starts
  // before the result pays the award, so it fills from the total before it.
  if (AiManager::win) build_xp_award_panel(eng::ui::canvas(world, "XpCanvas", 1), {0, 120});
  auto& m = world.create("AiManager").add<AiManager>();
  m.win_scene = true;
  m.ai_player_names = {"Rocket Ray", "Lina Turbo", "Max Drift", "Sunny Apex"};
  // The four opponents' faces, from the drivers' pictures: a man, a woman, a man, a woman.
  for (const auto& [gender, n] :
       {std::pair{"male", 3}, std::pair{"female", 1}, std::pair{"male", 5}, std::pair{"female", 4}})
    m.ai_player_avatars.push_back(eng::Sprite::whole(art::driver_picture(gender, n)));
  m.player_picture = driver_picture();
  podium(world, m);
  trophy(world, m);
  add_fireworks(world, {0, 3, 9});
  m.selected_car = driven_car(kDefaultGarageCar);
  m.dummy_player_car = podium_car(world, m.selected_car);
  m.dummy_aicar = podium_car(world, 6);
  auto& cam = world.create("Main Camera");
  cam.set_tag("MainCamera");
  cam.transform().set_position({0, 5.5f, -17});
  cam.transform().set_euler_angles({16, 0, 0});  // the steps stand clear above the drivers' cards
  cam.add<eng::Camera>().field_of_view = 45;
  cam.add<eng::AudioListener>();
  result_screen(world, m);
}

}  // namespace game
