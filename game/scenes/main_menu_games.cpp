// The games-service panel, on the main menu (opened by the main panel's
// LEADERBOARD) and in the online lobby (its own LEADERBOARD): the player as the
// service knows them (their picture and name, or a guest name and the picture
// chosen on the first-run form), the beginner's status, SIGN IN, the service's
// leaderboard and achievement screens, SIGN OUT and CLOSE. Opening the panel
// enables its GamesServiceDemo, which signs in once ("log_with_google").
#include <fmt/format.h>

#include "engine/prefs/prefs.h"
#include "game/art/art.h"
#include "game/profile/pref_keys.h"
#include "game/progression/games_service_demo.h"
#include "game/scenes/games_panel.h"
#include "game/scenes/main_menu_parts.h"
#include "game/scenes/main_menu_style.h"

namespace game {

using namespace menu_style;
using eng::TextAlignment;
using eng::ui::text;

namespace {

// The picture a guest shows: the one chosen on the first-run form.
std::shared_ptr<eng::Sprite> guest_picture() {
  const eng::PrefStore& store = eng::prefs();
  std::string gender = store.get_string(pref_keys::gender);
  if (gender.empty()) gender = "male";
  auto texture = art::driver_picture(gender, store.get_int(pref_keys::avatar_icon));
  return texture ? eng::Sprite::whole(texture) : nullptr;
}

// The panel's buttons; CLOSE is left for the screen that holds the panel to bind.
eng::Button& games_buttons(eng::GameObject& root, GamesServiceDemo& games) {
  struct Row {
    const char* name;
    const char* label;
    float x;
    eng::Color color;
    void (GamesServiceDemo::*op)();
  };
  const Row rows[] = {
      {"sign_in_btn", "SIGN IN", -330, kGreen, &GamesServiceDemo::login_in},
      {"leaderboard_btn", "LEADERBOARD", 0, kBlue, &GamesServiceDemo::OnShowLeaderBoard},
      {"achievements_btn", "ACHIEVEMENTS", 330, kPurple, &GamesServiceDemo::OnShowAchievement},
  };
  for (const Row& r : rows) {
    eng::Button& b = big_button(root, r.name, r.label, Anchors::center(), {r.x, -70}, {310, 90}, r.color, 32);
    eng::ui::bind(b, games, r.op);
  }
  eng::Button& out =
      big_button(root, "sign_out_btn", "SIGN OUT", Anchors::center(), {-170, -185}, {310, 90}, kGrey, 32);
  eng::ui::bind(out, games, &GamesServiceDemo::OnLogOut);
  return big_button(root, "close_btn", "CLOSE", Anchors::center(), {170, -185}, {310, 90}, kGrey, 32);
}

}  // namespace

GamesPanel games_service_panel(eng::GameObject& canvas) {
  eng::Image& veil = eng::ui::image(canvas, "games_panel", Anchors::stretch(), {}, {}, kDim);
  eng::GameObject& root = veil.game_object();
  panel(root, "card", Anchors::center(), {}, {1100, 560});
  text(root, "title", "GAMES SERVICE", Anchors::center(), {0, 215}, {900, 70}, 50, TextAlignment::middle_center, kGold);
  eng::GameObject& card = root;
  auto& games = card.add<GamesServiceDemo>();
  games.dummy_sprite = guest_picture();
  games.xys = &picture(card, "picture", nullptr, Anchors::center(), {-400, 80}, {140, 140});
  games.username =
      &text(card, "username", "", Anchors::center(), {30, 110}, {620, 64}, 48, TextAlignment::middle_left, kText);
  games.status =
      &text(card, "status", "", Anchors::center(), {-100, 50}, {360, 44}, 32, TextAlignment::middle_left, kSubtle);
  games.driving_license_type =
      &text(card, "licence_type", "", Anchors::center(), {200, 50}, {300, 44}, 32, TextAlignment::middle_left, kSubtle);
  eng::Button& close = games_buttons(card, games);
  root.set_active(false);
  return {root, close};
}

namespace main_menu {

eng::GameObject& build_games_panel(Parts& p) {
  GamesPanel panel = games_service_panel(p.canvas);
  eng::ui::bind(panel.close, p.menu, &MenuManager::games_panel_of);
  p.menu.games_panel = &panel.root;
  return panel.root;
}

}  // namespace main_menu
}  // namespace game
