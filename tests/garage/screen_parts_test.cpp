// The small screen components: the car card, the statistics panel, the card
// header, the opponent's texture, the picture checks, the snapping list, the
// pedal selector and setwheeloff.
#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_builder.h"
#include "game/ads/ads_manager.h"
#include "game/garage/screen_parts.h"
#include "game/profile/session_state.h"
#include "garage_fixture.h"

namespace {

using garage_test::FreshProfile;

// Session state is static, so it is cleared on both sides of each test: a value one test leaves
// behind, such as the opponent's texture counter, cannot reach the next.
class ScreenParts : public FreshProfile {
 protected:
  void SetUp() override { game::reset_session(); }
  void TearDown() override { game::reset_session(); }
  // Each step is a 60th of a second of game time, so 120 frames make two seconds.
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.tick(1.0 / 60);
  }
  // The label starts out empty, so any text a test finds in it later was written by the component
  // under test.
  eng::Text& label(eng::GameObject& parent, const char* name) {
    return eng::ui::text(parent, name, "", eng::ui::Anchors::center(), {}, {100, 40});
  }
  eng::Application app;  // the adverts ask it for the device's memory
  eng::World world;
};

// Which of cars 2 to 4 the profile owns, and the card number expected for that. The number also
// indexes the list of names.
struct CardCase {
  bool car2, car3, car4;
  int card;
};

class CarCard : public ScreenParts, public ::testing::WithParamInterface<CardCase> {};

// The card number indexes s1 directly: card 2 must read MINI and card 0 must read GOLF.
TEST_P(CarCard, ShowsTheFirstCarOfTwoToFourNotYetOwned) {
  const CardCase& c = GetParam();
  set(pref_keys::car_n(2), c.car2);
  set(pref_keys::car_n(3), c.car3);
  set(pref_keys::car_n(4), c.car4);
  eng::GameObject& canvas = eng::ui::canvas(world);
  // The canvas is off while the component is added and its fields are filled. Switching it on then
  // lets the component do its start-up work with everything in place, and the results are checked
  // without running a frame.
  canvas.set_active(false);
  auto& card = canvas.add<game::garagescript>();
  card.s1 = {"GOLF", "FIAT", "MINI", "89 GT"};
  card.carname = eng::Ref<eng::Text>(label(canvas, "name"));
  canvas.set_active(true);
  EXPECT_EQ(card.card(), c.card);
  EXPECT_EQ(card.carname->text, card.s1[static_cast<std::size_t>(c.card)]);
  EXPECT_EQ(card.rating, 1);
}

// Card 0 is expected at both ends: when none of the three cars is owned and when all of them are.
INSTANTIATE_TEST_SUITE_P(Owned, CarCard,
                         ::testing::Values(CardCase{true, false, false, 2}, CardCase{false, false, false, 0},
                                           CardCase{true, true, false, 3}, CardCase{true, true, true, 0}),
                         [](const auto& info) {
                           const auto& p = info.param;
                           // The owned cars are listed first and then the card, as in
                           // owned_23_card_3. With nothing owned the list is empty and the name
                           // becomes owned__card_0, still a legal and unique test name.
                           return std::string("owned_") + (p.car2 ? "2" : "") + (p.car3 ? "3" : "") +
                                  (p.car4 ? "4" : "") + "_card_" + std::to_string(p.card);
                         });

TEST_F(ScreenParts, StatisticsShowLostAsPlayedLessWon) {
  set(pref_keys::gameplayed, 10);
  set(pref_keys::wongames, 4);
  set(pref_keys::wonstreak, 2);
  set(pref_keys::xp, 1234);
  store.set_string(pref_keys::rank, "Pro");
  eng::GameObject& canvas = eng::ui::canvas(world);
  // As with the car card, the labels are connected before the canvas goes on, because the panel
  // fills them at that moment and no frame is run.
  canvas.set_active(false);
  auto& stats = canvas.add<game::setstats>();
  stats.gameplayed = eng::Ref<eng::Text>(label(canvas, "played"));
  stats.gamewon = eng::Ref<eng::Text>(label(canvas, "won"));
  stats.gamelost = eng::Ref<eng::Text>(label(canvas, "lost"));
  stats.winstreak = eng::Ref<eng::Text>(label(canvas, "streak"));
  stats.xp = eng::Ref<eng::Text>(label(canvas, "xp"));
  stats.rank = eng::Ref<eng::Text>(label(canvas, "rank"));
  canvas.set_active(true);
  EXPECT_EQ(stats.gameplayed->text, "10");
  EXPECT_EQ(stats.gamewon->text, "4");
  // No count of losses is stored by the test; the panel has to derive it, here 10 played less 4
  // won.
  EXPECT_EQ(stats.gamelost->text, "6");
  EXPECT_EQ(stats.winstreak->text, "2");
  EXPECT_EQ(stats.xp->text, "1234");
  EXPECT_EQ(stats.rank->text, "Pro");
}

TEST_F(ScreenParts, TheCardHeaderJoinsStatusAndDrivingClass) {
  store.set_string(pref_keys::avatar_name, "Sam");
  // The trailing space belongs to the stored status. The header adds no separator of its own, so
  // "Gold " and "Class A" come out as "Gold Class A".
  store.set_string(pref_keys::playerstatus, "Gold ");
  store.set_string(pref_keys::player_driving_class, "Class A");
  eng::GameObject& canvas = eng::ui::canvas(world);
  auto& header = canvas.add<game::statsplayer>();
  header.name = eng::Ref<eng::Text>(label(canvas, "name"));
  header.license_class = eng::Ref<eng::Text>(label(canvas, "licence"));
  // This canvas is active all along, so the labels only have to be connected before the first
  // frame, which is when the header is checked.
  frames(1);
  EXPECT_EQ(header.name->text, "Sam");
  EXPECT_EQ(header.license_class->text, "Gold Class A");
}

class OpponentTexture : public ScreenParts, public ::testing::WithParamInterface<std::pair<int, int>> {};

// Counters 2 to 9 pick the texture at counter less one, so 2 gives index 1 and 9 gives index 8.
// With any other tested counter (0, 1 and 10) the material keeps its own texture, written here as
// -1.
TEST_P(OpponentTexture, PicksTextureOneToEightByTheSessionCounter) {
  const auto [counter, expected] = GetParam();
  game::SessionState::ai_car_textute = counter;
  auto& car = world.create("ai_car").add<game::DummyTexture>();
  car.car_body_ai = eng::Material::make("ai_body");
  auto original = std::make_shared<eng::Texture>();
  car.car_body_ai->set_main_texture(original);
  // Ten textures are supplied, so index 9 exists. Counter 10 therefore leaves the material alone
  // because of the range limit and not because the list runs out.
  for (int k = 0; k < 10; ++k) car.ai_text.push_back(std::make_shared<eng::Texture>());
  frames(1);
  auto shown = car.car_body_ai->main_texture();
  // Textures are compared by pointer, so each one counts as different although they all have the
  // same contents.
  if (expected < 0) {
    EXPECT_EQ(shown, original);
  } else {
    EXPECT_EQ(shown, car.ai_text[static_cast<std::size_t>(expected)]);
  }
}

INSTANTIATE_TEST_SUITE_P(Counter, OpponentTexture,
                         ::testing::Values(std::pair{1, -1}, std::pair{2, 1}, std::pair{9, 8}, std::pair{10, -1},
                                           std::pair{0, -1}),
                         [](const auto& info) { return "counter_" + std::to_string(info.param.first); });

TEST_F(ScreenParts, CheckPicAsksForTheSignInAgain) {
  set(pref_keys::log_with_google, 1);
  // Adding the component is enough to clear the flag; no frame is run before the check.
  world.create("pic").add<game::CheckPic>();
  EXPECT_EQ(get(pref_keys::log_with_google), 0);
}

TEST_F(ScreenParts, SetwheeloffHidesItsObject) {
  eng::GameObject& wheel = world.create("wheel");
  wheel.add<game::setwheeloff>();
  frames(1);
  EXPECT_FALSE(wheel.active_self());
}

// Builds a list with its scroll bar for the snapping tests. The bar belongs to the world, so the
// pointer is good only after list() has been called.
class ScrollList : public ScreenParts {
 protected:
  game::ScrolMask& list(int entries) {
    eng::GameObject& canvas = eng::ui::canvas(world);
    bar = &canvas.add<eng::Scrollbar>();
    eng::GameObject& content = eng::ui::rect(canvas, "content", eng::ui::Anchors::center(), {}, {100, 100});
    auto& mask = content.add<game::ScrolMask>();
    mask.scroll_bar = eng::Ref<eng::Scrollbar>(*bar);
    // Labels are pushed in the same order as the entries are created, so game_name[i] is the label
    // of entry i.
    for (int i = 0; i < entries; ++i) {
      eng::GameObject& entry = eng::ui::rect(content, "entry" + std::to_string(i), eng::ui::Anchors::center(), {}, {});
      mask.game_name.push_back(eng::Ref<eng::Text>(label(entry, "name")));
    }
    return mask;
  }
  eng::Scrollbar* bar = nullptr;
};

// Five entries are 1 / (5 - 1) = 0.25 apart. The bar is let go at 0.3, which is 0.05 from entry 1
// and 0.2 from entry 2, so it has to settle on entry 1.
TEST_F(ScrollList, SnapsToTheNearestEntryAndLightsIt) {
  auto& mask = list(5);  // entries at 0, 0.25, 0.5, 0.75, 1
  // The bar is moved between scrolling() and scrolling_not(), as by a finger that holds it, and
  // gets two seconds to settle after the release.
  mask.scrolling();
  bar->set_value(0.3f);
  frames(1);
  mask.scrolling_not();
  frames(120);
  EXPECT_NEAR(bar->value(), 0.25f, 0.01f);
  EXPECT_EQ(mask.highlighted(), 1);
  EXPECT_FLOAT_EQ(mask.game_name[1]->color.a, 1.0f);
  EXPECT_FLOAT_EQ(mask.game_name[0]->color.a, 0.15f);
}

// With one entry the spacing 1 / (count - 1) would divide by zero. The bar must stay where it was
// put, and -1 says that no entry is lit.
TEST_F(ScrollList, ASingleEntryNeitherSnapsNorLights) {
  auto& mask = list(1);
  bar->set_value(0.4f);
  frames(30);
  EXPECT_FLOAT_EQ(bar->value(), 0.4f);
  EXPECT_EQ(mask.highlighted(), -1);
}

// Selectors hold their lever as a plain eng::Component, so this one is both a component and a
// GearCounter, from which it inherits the counter the test reads.
struct Lever : eng::Component, game::GearCounter {
  KB_COMPONENT(Lever)
};

TEST_F(ScreenParts, PedalSelectorsSetTheLeverAndSwapTheControls) {
  eng::GameObject& canvas = eng::ui::canvas(world);
  Lever& lever = canvas.add<Lever>();
  eng::GameObject& gas = eng::ui::rect(canvas, "gas", eng::ui::Anchors::center(), {}, {});
  eng::GameObject& brake = eng::ui::rect(canvas, "brake", eng::ui::Anchors::center(), {}, {});
  // Both selectors share one lever and one pair of pedals and differ in isdirect alone, so
  // whichever was used last decides the state.
  auto selector = [&](bool forward) -> game::sliderchange& {
    auto& s = eng::ui::rect(canvas, forward ? "drive" : "reverse", eng::ui::Anchors::center(), {}, {})
                  .add<game::sliderchange>();
    s.sll = eng::Ref<eng::Component>(lever);
    s.isdirect = forward;
    s.gas = eng::Ref<eng::GameObject>(gas);
    s.breaks = eng::Ref<eng::GameObject>(brake);
    return s;
  };
  game::sliderchange& drive = selector(true);
  game::sliderchange& reverse = selector(false);
  // Both selectors are live during this frame. The reverse one, though created second, must not
  // take the lever away from the forward one.
  frames(1);
  EXPECT_EQ(lever.counter, 1) << "the forward pedal is chosen at start";
  EXPECT_TRUE(gas.active_self());
  EXPECT_FALSE(brake.active_self());
  // The direction comes from isdirect and not from the value passed: 0.7 on the reverse selector
  // gives -1, and 0 on the forward one gives 1.
  reverse.increased(0.7f);
  EXPECT_EQ(lever.counter, -1);
  EXPECT_FALSE(gas.active_self());
  EXPECT_TRUE(brake.active_self());
  drive.increased(0);
  EXPECT_EQ(lever.counter, 1);
}

TEST_F(ScreenParts, AMissingDriverPictureRaisesTheSchedulerFlag) {
  auto& ads = world.create("ads").add<game::AdsManager>();
  frames(1);
  // Cleared after the manager's first frame, so that a true value below can only come from the
  // picture check.
  ads.isimagenull = false;
  eng::GameObject& canvas = eng::ui::canvas(world);
  canvas.set_active(false);
  auto& check = canvas.add<game::CheckImage>();
  // The image is made without a picture, which is the condition the check looks for. It is given
  // no reference to the adverts manager and has to find it by itself.
  check.avatar_icon = eng::Ref<eng::Image>(eng::ui::image(canvas, "avatar", eng::ui::Anchors::center(), {}, {}, {}));
  canvas.set_active(true);
  EXPECT_TRUE(ads.isimagenull);
}

}  // namespace
