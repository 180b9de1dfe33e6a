// The online lobby (build index 3): connecting, the stake, the search for an
// opponent, both players' cards over their cars, and the computer opponent
// when nobody comes.
#include <fmt/format.h>

#include "engine/media/camera.h"
#include "engine/prefs/prefs.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/input_field.h"
#include "game/art/art.h"
#include "game/art/mesh_builder.h"
#include "game/effects/ui_switches.h"
#include "game/garage/car_templates.h"
#include "game/online/country_lookup.h"
#include "game/online/lobby_widgets.h"
#include "game/profile/pref_keys.h"
#include "game/scenes/games_panel.h"
#include "game/scenes/main_menu_style.h"
#include "game/scenes/main_menu_widgets.h"
#include "game/scenes/online_lobby_parts.h"
#include "game/scenes/scene_light.h"
#include "game/scenes/scenes.h"

namespace game {
namespace online_lobby {
namespace {

using namespace menu_style;
using eng::TextAlignment;
using eng::Vec3;
using eng::ui::text;

// The stakes and what each plays for (the winner takes twice the stake).
struct StakeRow {
  int stake;
  int prize;
};
// build_stakes walks exactly four rows and picks a colour by the same index, so adding a row here
// also means changing its loop count, its colours and the spacing.
constexpr StakeRow kStakes[] = {{500, 1000}, {1000, 2000}, {2500, 5000}, {5000, 10000}};

// The arena at dusk.
const SceneLight kHallLight{.sky_name = "lobby_sky",
                            .sky_tint = {0.10f, 0.14f, 0.30f, 1},
                            .horizon = {0.45f, 0.32f, 0.55f, 1},
                            .ground = {0.10f, 0.10f, 0.14f, 1},
                            .ambient = {0.45f, 0.45f, 0.52f, 1},
                            .sun_angles = {50, 160, 0},
                            .sun_intensity = 1.0f};

// The floor and the two plinths the players' cars stand on, raised so the cars
// show above their cards.
constexpr float kStandX = 4.6f, kStandTop = 1.2f;
constexpr float kCarAboveStand = 0.7f;  // a car's origin above the ground it stands on
// The camera stands at kCameraZ; the floor starts just in front of it (a floor
// running on behind the camera lost tiles of itself to the software
// rasteriser's clipping, showing the clear colour along the bottom).
constexpr float kCameraZ = -16, kFloorNear = kCameraZ + 1, kFloorFar = 40;

// Builds the floor and plinths as one mesh, then places two empty objects that mark where the cars
// go, lists the car names and sets up the camera. It appends to the lists in PlayerData, so it
// must run once for each holder.
void build_stands(eng::World& world, PlayerData& cards) {
  art::MeshBuilder mesh;
  mesh.color = {0.16f, 0.17f, 0.22f, 1};
  // Centred 0.05 below zero and 0.1 thick, so the floor's surface is at y 0. It runs from z -15 to
  // 40, which is 55 long.
  mesh.box({0, -0.05f, (kFloorNear + kFloorFar) / 2}, {80, 0.1f, kFloorFar - kFloorNear});
  for (float x : {-kStandX, kStandX}) {
    mesh.color = {0.22f, 0.24f, 0.30f, 1};
    // The body fills y 0 to 1.08 and the cap below fills 1.08 to 1.2, so they meet without
    // overlapping. The cap is 0.2 wider and stands out 0.1 on each side.
    mesh.box({x, kStandTop / 2 - 0.06f, 0}, {5.0f, kStandTop - 0.12f, 5.0f});
    mesh.color = {0.85f, 0.55f, 0.12f, 1};
    mesh.box({x, kStandTop - 0.06f, 0}, {5.2f, 0.12f, 5.2f});
  }
  auto& floor = world.create("lobby_floor");
  floor.add<eng::MeshRenderer>(mesh.finish("lobby/floor"),
                               std::vector<std::shared_ptr<eng::Material>>{art::material("kit")});
  // The order matters: the left stand becomes entry 0 of positioncar and the right one entry 1,
  // matching the card slots.
  for (auto [name, x] : {std::pair{"stand_1", -kStandX}, std::pair{"stand_2", kStandX}}) {
    auto& stand = world.create(name);
    // The height is 1.2 + 0.7 = 1.9, which puts the wheels rather than the car's origin on the
    // plinth.
    stand.transform().set_position({x, kStandTop + kCarAboveStand, 0});
    stand.transform().set_euler_angles({0, x < 0 ? 155.0f : 205.0f, 0});  // facing the camera, turned inwards
    cards.positioncar.emplace_back(stand);
  }
  // Keeps the order of the template table, so an index into cars is also an index into the
  // templates.
  for (const CarTemplate& t : car_templates()) cards.cars.emplace_back(t.name);
  auto& cam = world.create("Main Camera");
  cam.set_tag("MainCamera");
  // Looking down 11 degrees from 2.6 high and 16 back, the middle of the view passes the stands at
  // about y -0.5. Cars at 1.9 therefore appear in the upper half, while the cards end at 510 of
  // 1080, just below the middle.
  cam.transform().set_position({0, 2.6f, kCameraZ});
  cam.transform().set_euler_angles({11, 0, 0});
  cam.add<eng::Camera>().field_of_view = 40;
}

// The driver's own picture from the first-run choice: the card's picture when
// the games service has none.
std::shared_ptr<eng::Sprite> chosen_picture() {
  std::string gender = eng::prefs().get_string(pref_keys::gender);
  // Nothing is stored until the driver has chosen, so a default is needed to name a picture.
  if (gender.empty()) gender = "male";
  return eng::Sprite::whole(art::driver_picture(gender, eng::prefs().get_int(pref_keys::avatar_icon)));
}

// Four lists read side by side, one opponent to an index: entry 1 is Lina Turbo from IT, with car
// 7 and the second female picture. They must stay equally long. The first three are replaced but
// the pictures are appended, so a second call would leave the lists out of step.
void computer_opponents(PlayerData& cards) {
  cards.ainames = {"Rocket Ray", "Lina Turbo", "Max Drift", "Sunny Apex"};
  cards.aicountries = {"US", "IT", "DE", "BR"};
  cards.aicars = {6, 7, 4, 9};
  const char* looks[][2] = {{"male", "1"}, {"female", "2"}, {"male", "4"}, {"female", "0"}};
  for (const auto& look : looks) {
    cards.aiavatars.push_back(eng::Sprite::whole(art::driver_picture(look[0], std::atoi(look[1]))));
  }
}

}  // namespace

// Lays out the bar and, beside it, the online counter and the ping line. Those two hang from the
// canvas, so hiding the returned bar leaves them on show.
eng::GameObject& build_top_bar(Parts& p) {
  // The anchors stretch across the top edge, so the width of 0 means the full width of the parent;
  // centred 60 down and 120 high, the bar touches the top.
  auto& bar =
      eng::ui::image(p.canvas, "top_bar", {{0, 1}, {1, 1}}, {0, -60}, {0, 120}, rgb(8, 10, 16, 0.72f)).game_object();
  panel(bar, "avatar_frame", Anchors::left(), {80, 0}, {100, 100}, kOrange, 22);
  // Takes the sprite held by the lobby at this moment, so lobby.sp must be set before the bar is
  // built.
  eng::Image& icon = picture(bar, "avatar_icon", p.lobby.sp, Anchors::left(), {80, 0}, {88, 88});
  p.cards.top_bar_player_icon = eng::Ref<eng::Image>(icon);
  // Left empty, like the counter and the ping line; PlayerData and Net_Master receive the
  // references through which the texts can be filled.
  p.cards.top_bar_player_name =
      text(bar, "avatar_name", "", Anchors::left(), {330, 0}, {300, 60}, 42, TextAlignment::middle_left, kText);
  text(bar, "title", "ONLINE ARENA", Anchors::center(), {0, 0}, {600, 70}, 54, TextAlignment::middle_center, kGold);
  picture(bar, "cash_icon", coin_picture(), Anchors::right(), {-560, 0}, {52, 52});
  p.cards.cash_value =
      text(bar, "cash", "0", Anchors::right(), {-420, 0}, {200, 60}, 42, TextAlignment::middle_left, kText);
  picture(bar, "gold_icon", gold_picture(), Anchors::right(), {-250, 0}, {52, 52});
  p.cards.gold_value =
      text(bar, "gold", "0", Anchors::right(), {-120, 0}, {180, 60}, 42, TextAlignment::middle_left, kText);
  // Along the bottom: the players online and the version and ping line.
  auto& online = panel(p.canvas, "online_counter", Anchors::bottom_right(), {-230, 40}, {420, 56}, kPanel, 28);
  text(online.game_object(), "label", "PLAYERS ONLINE", Anchors::left(), {130, 0}, {240, 50}, 28,
       TextAlignment::middle_left, kSubtle);
  p.lobby.totalPlayers = text(online.game_object(), "count", "", Anchors::right(), {-80, 0}, {140, 50}, 34,
                              TextAlignment::middle_right, kGreen);
  p.lobby.pingtext =
      text(p.canvas, "ping", "", Anchors::bottom_left(), {340, 40}, {640, 44}, 26, TextAlignment::middle_left);
  return bar;
}

// The games service, as on the main menu: LEADERBOARD above the ping line opens
// its panel, CLOSE hides it.
void build_games_service(Parts& p) {
  // The button first, so the open panel's veil lies over it.
  eng::Button& open =
      big_button(p.canvas, "games_btn", "LEADERBOARD", Anchors::bottom_left(), {190, 120}, {330, 80}, kBlue, 30);
  GamesPanel games = games_service_panel(p.canvas);
  // The switch lives on an object of its own, outside the panel it opens and closes, so it stays
  // active while the panel is hidden.
  openit& shown = p.world.create("games_service", &p.canvas).add<openit>();
  shown.childs = eng::Ref<eng::GameObject>(games.root);
  eng::ui::bind(games.close, shown, &openit::close);
  eng::ui::bind(open, shown, &openit::open);
}

// Unlike the stake, search and card panels this one is left active, so the scene opens on it.
// RETRY and BACK call the lobby directly.
eng::GameObject& build_connecting(Parts& p) {
  eng::GameObject& veil = eng::ui::image(p.canvas, "arenawait", Anchors::stretch(), {}, {}, kDim).game_object();
  auto& card = panel(veil, "card", Anchors::center(), {0, 0}, {900, 420}).game_object();
  card.add<eng::CanvasGroup>();
  p.lobby.arenascript = eng::Ref<SetIn>(card.add<SetIn>());
  text(card, "title", "ENTERING THE ONLINE ARENA", Anchors::top(), {0, -70}, {840, 70}, 50,
       TextAlignment::middle_center, kGold);
  auto& row = eng::ui::rect(card, "dots", Anchors::center(), {0, 10}, {340, 40});
  row.add<connecting_check>();
  auto& dots = row.add<SearchingDots>();
  dots.lit = kOrange;
  dots.dim = kGrey;
  // Five dots 60 apart, from -120 to 120, are added from left to right. At 36 x 36 with radius 18
  // each one is a circle.
  for (int i = 0; i < 5; ++i) {
    dots.dots.emplace_back(
        panel(row, fmt::format("dot_{}", i), Anchors::center(), {-120.0f + 60 * i, 0}, {36, 36}, kGrey, 18));
  }
  p.lobby.connection_status = text(card, "status", "Connecting to the room server...", Anchors::bottom(), {0, 165},
                                   {840, 50}, 32, TextAlignment::middle_center, kSubtle);
  eng::Button& retry = big_button(card, "retry_btn", "RETRY", Anchors::bottom(), {150, 60}, {260, 84}, kBlue, 36);
  eng::ui::bind(retry, p.lobby, &Net_Master::setarena);
  eng::Button& back = big_button(card, "back_btn", "BACK", Anchors::bottom(), {-150, 60}, {260, 84}, kGrey, 36);
  eng::ui::bind(back, p.lobby, &Net_Master::exitlobby);
  p.lobby.arenawait = eng::Ref<eng::GameObject>(veil);
  return veil;
}

// The name the arena knows the player by (it names the rooms the player makes).
// Above the stake panel's right end; it goes with the panel when the search starts.
void build_nickname(eng::GameObject& bets, Net_Master& lobby) {
  // The box is a child of the stake panel, with its right edge in line with the panel's. Centred
  // 105 above the top edge and 90 high, it leaves a gap of 60.
  auto& box = panel(bets, "nickname", Anchors::top_right(), {-300, 105}, {600, 90}, kPanel, 26).game_object();
  text(box, "label", "ARENA NAME", Anchors::left(), {135, 0}, {230, 50}, 28, TextAlignment::middle_left, kSubtle);
  eng::Image& field_box = panel(box, "field", Anchors::right(), {-165, 0}, {300, 66}, rgb(12, 14, 22), 18);
  auto& field = field_box.game_object().add<eng::InputField>();
  field.character_limit = 16;
  auto& shown =
      text(field_box.game_object(), "text", "", Anchors::stretch(), {}, {}, 34, TextAlignment::middle_center, kText);
  // Joins the two halves of the control: the input field holds what is typed, and this component
  // copies it into the text each frame.
  auto& look = field_box.game_object().add<FieldText>();
  look.field = eng::Ref<eng::InputField>(field);
  look.shown = eng::Ref<eng::Text>(shown);
  // Copied once while building, so a later change of the lobby's name does not alter the
  // placeholder.
  look.placeholder = lobby.playername;
  auto& naming = box.add<SetPlayerName>();
  naming.nameInput = eng::Ref<eng::InputField>(field);
  naming.typepanel = eng::Ref<eng::GameObject>(box);
  // The field itself triggers the naming; there is no confirm button.
  eng::ui::bind(field, naming, &SetPlayerName::setname);
}

// Puts the stake panel, BACK and FREE CASH under one root. The two buttons are siblings of the
// stake panel, so hiding that panel leaves them, while hiding the root removes everything.
eng::GameObject& build_stakes(Parts& p) {
  eng::GameObject& root = eng::ui::rect(p.canvas, "typeroom", Anchors::stretch(), {}, {});
  auto& bets = panel(root, "betpanel", Anchors::center(), {0, -40}, {1500, 560}).game_object();
  text(bets, "title", "CHOOSE YOUR STAKE", Anchors::top(), {0, -70}, {1200, 80}, 60, TextAlignment::middle_center,
       kText);
  text(bets, "rule", "The stake is paid now. Win the race to take the prize.", Anchors::top(), {0, -140}, {1300, 50},
       32, TextAlignment::middle_center, kSubtle);
  const eng::Color colours[] = {kGreen, kBlue, kPurple, kOrange};
  // The buttons are centred at -525, -175, 175 and 525; each is 310 wide, which leaves 40 between
  // neighbours.
  for (int i = 0; i < 4; ++i) {
    const StakeRow row = kStakes[i];
    eng::Button& b = big_button(bets, fmt::format("bet_{}", row.stake), "", Anchors::center(), {-525.0f + 350 * i, -60},
                                {310, 250}, colours[i]);
    picture(b.game_object(), "coin", coin_picture(), Anchors::top(), {0, -55}, {60, 60});
    text(b.game_object(), "amount", std::to_string(row.stake), Anchors::center(), {0, 0}, {290, 80}, 72,
         TextAlignment::middle_center, kText);
    auto& stake = b.game_object().add<StakeButton>();
    stake.stake = row.stake;
    stake.prize = row.prize;
    // big_button has already put an image on the button, and this takes that same image, so a
    // colour set through face changes the button itself.
    stake.face = eng::Ref<eng::Image>(*b.game_object().get<eng::Image>());
    // The button's own colour is kept here as well, because the image's colour is lost once it has
    // been painted grey.
    stake.affordable = colours[i];
    stake.short_of_cash = kGrey;
    stake.hint = text(b.game_object(), "hint", "", Anchors::bottom(), {0, 45}, {290, 44}, 30,
                      TextAlignment::middle_center, kText);
    // Bound ahead of the stake, so that with actions run in the order they were bound the prize is
    // in place when SetRoomBet starts. The first button passes 1000 here and 500 below.
    eng::ui::bind(b, p.lobby, &Net_Master::setprize, row.prize);
    eng::ui::bind(b, p.lobby, &Net_Master::SetRoomBet, row.stake);
  }
  eng::Button& back = big_button(root, "roomback", "BACK", Anchors::top_left(), {150, -190}, {240, 90}, kGrey, 38);
  eng::ui::bind(back, p.lobby, &Net_Master::exitlobby);
  eng::Button& cash =
      big_button(root, "betback", "FREE CASH", Anchors::bottom_right(), {-200, 150}, {330, 90}, kGreen, 36);
  eng::ui::bind(cash, p.lobby, &Net_Master::free_cash_ad_click);
  build_nickname(bets, p.lobby);
  p.lobby.betpanel = eng::Ref<eng::GameObject>(bets);
  p.lobby.roomback = eng::Ref<eng::GameObject>(back.game_object());
  p.lobby.betback = eng::Ref<eng::GameObject>(cash.game_object());
  p.lobby.typeroom = eng::Ref<eng::GameObject>(root);
  // Hidden separately from the root, so showing the root brings up the stakes and FREE CASH but
  // not BACK, which has to be switched on by itself.
  back.game_object().set_active(false);
  root.set_active(false);
  return root;
}

// Holds two panels for the same spot, one for the search and one for its success. Both start
// hidden under a hidden root, so the root and the wanted panel must each be shown.
eng::GameObject& build_searching(Parts& p) {
  auto& wait = eng::ui::rect(p.canvas, "Roomwait", Anchors::stretch(), {}, {});
  auto& map = panel(wait, "map", Anchors::top(), {0, -230}, {900, 150}).game_object();
  text(map, "title", "SEARCHING FOR AN OPPONENT", Anchors::top(), {0, -50}, {860, 60}, 46, TextAlignment::middle_center,
       kGold);
  text(map, "stake_label", "STAKE", Anchors::bottom(), {-330, 40}, {140, 44}, 32, TextAlignment::middle_left, kSubtle);
  auto& stake = text(map, "stake", "", Anchors::bottom(), {-170, 40}, {160, 44}, 34, TextAlignment::middle_left, kText);
  text(map, "prize_label", "PRIZE", Anchors::bottom(), {-40, 40}, {120, 44}, 32, TextAlignment::middle_left, kSubtle);
  stake.game_object().add<setbettext>();
  auto& prize = text(map, "prize", "", Anchors::bottom(), {110, 40}, {200, 44}, 34, TextAlignment::middle_left, kGreen);
  prize.game_object().add<setprize>().setit = true;
  // The dots hang inside the search panel but are switched on their own, so that panel can be open
  // while they are still hidden.
  auto& connect = eng::ui::rect(map, "connect", Anchors::bottom(), {270, 42}, {300, 40});
  auto& dots = connect.add<SearchingDots>();
  dots.lit = kOrange;
  dots.dim = kGrey;
  // Six dots 48 apart, centred from 20 to 260 within a row 300 wide; a radius of 14 makes the 28 x
  // 28 panels round.
  for (int i = 0; i < 6; ++i) {
    dots.dots.emplace_back(
        panel(connect, fmt::format("dot_{}", i), Anchors::left(), {20.0f + 48 * i, 0}, {28, 28}, kGrey, 14));
  }
  // Same place and size as the search panel, so one takes over the other's spot; they would
  // overlap if both were shown.
  auto& found = panel(wait, "found", Anchors::top(), {0, -230}, {900, 150}).game_object();
  text(found, "title", "OPPONENT FOUND", Anchors::top(), {0, -50}, {860, 60}, 46, TextAlignment::middle_center, kGold);
  text(found, "line", "The race starts in a few seconds", Anchors::bottom(), {0, 40}, {860, 44}, 32,
       TextAlignment::middle_center, kSubtle);
  p.lobby.found = eng::Ref<eng::GameObject>(found);
  p.lobby.map = eng::Ref<eng::GameObject>(map);
  p.lobby.connect = eng::Ref<eng::GameObject>(connect);
  p.lobby.Roomwait = eng::Ref<eng::GameObject>(wait);
  found.set_active(false);
  map.set_active(false);
  connect.set_active(false);
  wait.set_active(false);
  return wait;
}

}  // namespace online_lobby

// Creates the controllers first, then the world, then the interface, because the builders store
// their references in Net_Master and PlayerData. Within the interface, what is built later is
// drawn on top, so the order of the builder calls is also the order of the layers.
void build_online_lobby_scene(eng::World& world) {
  using namespace online_lobby;
  // Comes first because the stands and the driver pictures below ask the art module for materials
  // and images.
  art::build_art();
  light_scene(world, kHallLight);
  auto& controller = world.create("Net_Master");
  Net_Master& lobby = controller.add<Net_Master>();
  controller.add<Internet>();
  PlayerData& cards = world.create("PlayerData").add<PlayerData>();
  world.create("Example").add<Example>();
  build_stands(world, cards);
  computer_opponents(cards);
  // Must come before build_top_bar, which copies this sprite into the avatar icon.
  lobby.sp = chosen_picture();
  auto& canvas = eng::ui::canvas(world);
  // Groups the bar, stakes, search and cards under one object, so the lobby can hide them together
  // while the notices outside it stay available.
  auto& main = eng::ui::rect(canvas, "main", eng::ui::Anchors::stretch(), {}, {});
  lobby.main = eng::Ref<eng::GameObject>(main);
  // Holds only references to objects owned elsewhere and lives just for this call, so a builder
  // must not keep the Parts itself.
  Parts p{world, main, lobby, cards};
  build_cards(p);
  build_stakes(p);
  build_searching(p);
  build_top_bar(p);
  // The same controllers but the outer canvas as parent. These parts become later siblings of
  // main, so they lie above its panels and do not vanish with it.
  Parts over{world, canvas, lobby, cards};
  build_games_service(over);
  build_notices(over);
  // Built last so that its veil covers the rest of the interface while the player is connecting.
  build_connecting(over);
}

}  // namespace game
