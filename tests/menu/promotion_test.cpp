// The promotion card of the studio's other games and the car showcase.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/menu/car_showcase.h"
#include "game/menu/custom_ad_manager.h"
#include "game/profile/session_state.h"
#include "tests/menu/menu_fixture.h"

namespace {

using menu_test::MenuWorld;

// Keeps its own pointers to the sprites it hands to the card, so that a picture on screen can be
// traced back to its game by identity.
struct PromotionCard : MenuWorld {
  game::CustomAdManager* card = nullptr;
  std::vector<std::shared_ptr<eng::Sprite>> pictures;

  // Index i describes the same game in four lists: picture, name, number and link. The links
  // belong to the menu and not to the card, so the menu is built first and its two preset links
  // are removed; left in, they would shift the links against the pictures. ad_num starts at 1
  // while the index starts at 0.
  void make_card(int games) {
    build();
    menu->our_games_links.clear();
    card = &world.create("promotion").add<game::CustomAdManager>();
    for (int i = 0; i < games; ++i) {
      pictures.push_back(std::make_shared<eng::Sprite>());
      card->ads_img.push_back(pictures.back());
      card->ad_name.push_back("game " + std::to_string(i));
      card->ad_num.push_back(i + 1);
      menu->our_games_links.push_back("https://example.test/game" + std::to_string(i));
    }
    auto picture = [&](const char* name) { return eng::Ref<eng::Image>(&world.create(name).add<eng::Image>()); };
    auto text = [&](const char* name) { return eng::Ref<eng::Text>(&world.create(name).add<eng::Text>()); };
    card->base_ad = picture("base_ad");
    card->base_ad_1 = picture("base_ad_1");
    card->base_ad_name = text("base_ad_name");
    card->base_ad_name_1 = text("base_ad_name_1");
    card->base_ad_num = text("base_ad_num");
    card->base_ad_num_1 = text("base_ad_num_1");
  }
  // Compares pointers, not contents, because the sprites are otherwise alike. -1 means the image
  // holds none of the test's pictures.
  int shown_on(const eng::Ref<eng::Image>& image) const {
    for (std::size_t i = 0; i < pictures.size(); ++i)
      if (image->sprite == pictures[i]) return static_cast<int>(i);
    return -1;
  }
};

// The fourth turn wraps from game 2 back to game 0. The click in the middle checks that the link
// belongs to the game on display and not to the one coming next: game0 after turn four, game1
// after turn five.
TEST_F(PromotionCard, FiveTurnsOfThreeGamesShowZeroOneTwoZeroOneAndAClickOpensTheGameShown) {
  make_card(3);
  const int expected[] = {0, 1, 2, 0, 1};
  for (int turn = 0; turn < 5; ++turn) {
    card->ad_details();
    EXPECT_EQ(shown_on(card->base_ad), expected[turn]) << "turn " << turn + 1;
    EXPECT_EQ(card->base_ad_name->text, "game " + std::to_string(expected[turn]));
    if (turn == 3) {
      card->ad_click();
      ASSERT_EQ(app.opened_urls().size(), 1u);
      EXPECT_EQ(app.opened_urls().back(), "https://example.test/game0");
    }
  }
  card->ad_click();
  EXPECT_EQ(app.opened_urls().back(), "https://example.test/game1");
}

// The third turn shows index 2, whose number is 3, out of five entries. Both halves are padded to
// two digits, giving 03/05.
TEST_F(PromotionCard, CounterReadsTheEntrysNumberOutOfTheCount) {
  make_card(5);
  for (int turn = 0; turn < 3; ++turn) card->ad_details();
  EXPECT_EQ(card->base_ad_num->text, "03/05");
  EXPECT_EQ(game::promotion_counter(3, 5), "03/05");
}

// The first turn happens with the level list closed, so its copy stays blank while the main card
// shows game 0. The second turn, with the list open, brings both to game 1, and the counter reads
// 02/03.
TEST_F(PromotionCard, TheLevelListsCopyFollowsOnlyWhileTheListIsOpen) {
  make_card(3);
  card->ad_details();
  EXPECT_EQ(shown_on(card->base_ad_1), -1);
  EXPECT_EQ(card->base_ad_num_1->text, "");
  menu->level_selection_panel->set_active(true);
  card->ad_details();
  EXPECT_EQ(shown_on(card->base_ad_1), 1);
  EXPECT_EQ(card->base_ad_name_1->text, "game 1");
  EXPECT_EQ(card->base_ad_num_1->text, "02/03");
}

// With no entries a turn has nothing to index or wrap around, and the click that follows has no
// game to open.
TEST_F(PromotionCard, AClickBeforeAnyGameIsShownAndAnEmptyCardDoNothing) {
  make_card(0);
  card->ad_details();
  card->ad_click();
  EXPECT_TRUE(app.opened_urls().empty());
  EXPECT_EQ(card->base_ad_name->text, "");
}

// Uses the world of the menu fixture but does not build the menu, so menu stays null in these
// tests.
struct Showcase : MenuWorld {
  game::videoalert* showcase = nullptr;
  Showcase() {
    for (const char* name : {"car_a", "car_b"}) {
      // The capture copies a pointer to a string literal, which stays valid after the loop
      // variable is gone.
      world.add_template(name, [name](eng::World& w) -> eng::GameObject& { return w.create(name); });
    }
    world.set_scene(4, [](eng::World&) {});
  }
  // The chosen car is static and would otherwise be carried into the next test.
  ~Showcase() override { game::videoalert::car_to_show = 0; }
  // The car is chosen and the lists are filled while the object is inactive, because the showcase
  // picks its car when it wakes. cars and car_pos go by the same index, and the spots sit at x =
  // -3 and x = 5 so that the position alone tells which one was used.
  void make(int car) {
    game::videoalert::car_to_show = car;
    auto& o = world.create("showcase");
    o.set_active(false);
    showcase = &o.add<game::videoalert>();
    showcase->cars = {"car_a", "car_b"};
    for (float x : {-3.0f, 5.0f}) {
      auto& spot = world.create("spot", &o);
      spot.transform().set_position({x, 0, 2});
      showcase->car_pos.emplace_back(spot);
    }
    showcase->icon = &world.create("icon", &o).add<eng::Image>();
    showcase->icon_text = &world.create("icon_text", &o).add<eng::Text>("PLAY");
    showcase->garage = std::make_shared<eng::Sprite>();
    o.set_active(true);
    frame();
  }
};

// Car 0 keeps the PLAY badge and leads to scene 5; car 1 gets the garage picture and text and
// leads to scene 3. The second round begins with scene 5 active, so finding scene 3 proves a new
// load.
TEST_F(Showcase, TheFirstCarGoesRacingAndAnyOtherShowsTheGarageBadgeAndGoesOnline) {
  struct Case {
    int car;
    float x;
    std::string badge;
    int scene;
  };
  for (const Case& c : {Case{0, -3, "PLAY", 5}, Case{1, 5, "GARAGE", 3}}) {
    make(c.car);
    ASSERT_NE(showcase->shown_car(), nullptr) << "car " << c.car;
    EXPECT_EQ(showcase->shown_car()->name(), c.car == 0 ? "car_a" : "car_b");
    EXPECT_FLOAT_EQ(showcase->shown_car()->transform().position().x, c.x);
    EXPECT_EQ(showcase->icon_text->text, c.badge);
    EXPECT_EQ(showcase->icon->sprite == showcase->garage, c.car != 0);
    showcase->where_to_go();
    frame();
    EXPECT_EQ(world.active_scene_build_index(), c.scene) << "car " << c.car;
  }
}

// Index 7 is past the two configured cars and must give no car, not the nearest one.
TEST_F(Showcase, ACarOutsideTheShowcaseShowsNothing) {
  make(7);
  EXPECT_EQ(showcase->shown_car(), nullptr);
}

}  // namespace
