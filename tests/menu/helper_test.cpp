// The first-run profile entry and the menu's entrance steps.
#include "game/menu/helper.h"

#include <gtest/gtest.h>

#include "game/profile/pref_keys.h"
#include "menu_fixture.h"

namespace {

using menu_test::MenuWorld;

// Counts the presses of the button it is bound to.
class PressCounter : public eng::Component {
  KB_COMPONENT(PressCounter)
 public:
  int* presses = nullptr;
  // The click entry in count_presses() finds this operation by the strings "PressCounter" and
  // "hit", so a rename has to be made in both places.
  static void register_operations(eng::OperationTable& ops) { ops.add("hit", &PressCounter::hit); }
  // Writes through presses without a null check, so the pointer must be set before the first
  // press.
  void hit() { ++*presses; }
};

// Keeps the address of the counter, not a copy, so the int has to outlive the last press of the
// button.
void count_presses(eng::Button& button, int& presses) {
  button.game_object().add<PressCounter>().presses = &presses;
  button.on_click.push_back({&button.game_object(), "PressCounter", "hit", {}});
}

// A built menu plus a wired Helper, with a counter on each of the two buttons the entrance may
// press.
class FirstRun : public MenuWorld {
 protected:
  void SetUp() override {
    // Comes first because label() parents its text to the root object that build() creates.
    build();
    eng::GameObject& o = world.create("helper");
    // Held inactive while the references are filled in, so the helper does not wake half wired; it
    // is switched on after the last one.
    o.set_active(false);
    helper = &o.add<game::Helper>();
    helper->avatar_name = label("shown_name");
    helper->avatar_age = label("shown_age");
    helper->avatar_name_input = &world.create("name_field").add<eng::InputField>();
    helper->_avatar_age_input = &world.create("age_field").add<eng::InputField>();
    helper->avatar_icon = &world.create("icon").add<eng::Image>();
    // Every slot gets its own sprite, so comparing pointers tells both the picture number and the
    // gender set it came from.
    for (int i = 0; i < game::kDriverPictures; ++i) {
      for (auto* set : {&helper->males, &helper->females, &helper->others})
        (*set)[static_cast<std::size_t>(i)] = std::make_shared<eng::Sprite>();
    }
    continue_btn = &world.create("continue");
    // Starts hidden, like the canvas that starts non-interactable, so a test can see the helper
    // change it.
    continue_btn->set_active(false);
    helper->next_to_load_guest_btn = continue_btn;
    helper->main_canvas = &world.create("canvas").add<eng::CanvasGroup>();
    helper->main_canvas->interactable = false;
    helper->garage_btn = &world.create("garage_btn").add<eng::Button>();
    helper->drive_btn = &world.create("drive_btn").add<eng::Button>();
    count_presses(*helper->garage_btn, garage_presses);
    count_presses(*helper->drive_btn, drive_presses);
    o.set_active(true);
    frame();
  }
  game::Helper* helper = nullptr;
  eng::GameObject* continue_btn = nullptr;
  int garage_presses = 0, drive_presses = 0;
};

// Storing the first name also creates the profile: 1000 cash, the guest flag and the name shown on
// screen.
TEST_F(FirstRun, ANameWritesTheStartingCash) {
  helper->avatar_name_input->set_text("Ada");
  helper->store_text();
  EXPECT_EQ(store.get_string(pref_keys::avatar_name), "Ada");
  EXPECT_EQ(store.get_int(pref_keys::cash), 1000);
  EXPECT_EQ(store.get_int(pref_keys::asguest), 1);
  EXPECT_EQ(helper->avatar_name->text, "Ada");
}

struct NameCase {
  const char* name;
  std::string typed;
  std::string stored;
};
// Runs each typed name through a fresh first run, so no case sees a name or cash left by another.
class Names : public FirstRun, public ::testing::WithParamInterface<NameCase> {};
TEST_P(Names, AreStoredSafely) {
  const NameCase& c = GetParam();
  helper->avatar_name_input->character_limit = game::kNameLimit;
  helper->avatar_name_input->set_text(c.typed);
  helper->store_text();
  EXPECT_EQ(store.get_string(pref_keys::avatar_name), c.stored);
  // A name that ends up empty must not hand out the starting cash, so the cash key exists exactly
  // when something was stored.
  EXPECT_EQ(store.has_key(pref_keys::cash), !c.stored.empty());
}
// Control characters are dropped, not replaced: "Bo\n\tb\x7F" becomes "Bob". Outer spaces are
// trimmed but the one inside "O'Brien "Ace"" stays. Multi-byte UTF-8 has to pass unchanged, so a
// filter must not treat bytes above 0x7F as controls. 200 letters are cut to kNameLimit.
INSTANTIATE_TEST_SUITE_P(
    Typed, Names,
    ::testing::Values(NameCase{"empty", "", ""}, NameCase{"one", "A", "A"},
                      NameCase{"two_hundred", std::string(200, 'x'), std::string(game::kNameLimit, 'x')},
                      NameCase{"quotes", "O'Brien \"Ace\"", "O'Brien \"Ace\""},
                      NameCase{"emoji", "Zoe \xF0\x9F\x9A\x97", "Zoe \xF0\x9F\x9A\x97"},
                      NameCase{"right_to_left", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"},
                      NameCase{"control_characters", "Bo\n\tb\x7F", "Bob"}, NameCase{"only_controls", "\r\n", ""},
                      NameCase{"spaces_around", "  Ada  ", "Ada"}, NameCase{"only_spaces", "   ", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The age is compared just when stored is true; the 0 in the other rows is a filler.
struct AgeCase {
  const char* name;
  const char* typed;
  bool stored;
  int age;
};
class Ages : public FirstRun, public ::testing::WithParamInterface<AgeCase> {};
TEST_P(Ages, AnythingButAnIntStoresNothing) {
  helper->_avatar_age_input->set_text(GetParam().typed);
  helper->store_age();
  // Asks for the key rather than the value, as a missing age and a stored 0 could otherwise look
  // the same.
  EXPECT_EQ(store.has_key(pref_keys::avatar_age), GetParam().stored);
  if (GetParam().stored) {
    EXPECT_EQ(store.get_int(pref_keys::avatar_age), GetParam().age);
    EXPECT_EQ(helper->avg, GetParam().age);
  }
}
// The rule is "fits an int", not "is a likely age": -5 is stored, while 12.5 is refused whole
// rather than cut to 12.
INSTANTIATE_TEST_SUITE_P(Typed, Ages,
                         ::testing::Values(AgeCase{"empty", "", false, 0}, AgeCase{"letters", "abc", false, 0},
                                           AgeCase{"negative", "-5", true, -5}, AgeCase{"decimal", "12.5", false, 0},
                                           AgeCase{"too_big", "99999999999", false, 0},
                                           AgeCase{"adult", "34", true, 34}),
                         [](const auto& info) { return std::string(info.param.name); });

// The gender picks the sprite set and must be stored before a picture is chosen.
TEST_F(FirstRun, PicturesFollowTheGenderAndAnyNumberShowsContinue) {
  helper->store_character_gender("female");
  helper->_avatar_icon(3);
  EXPECT_EQ(helper->avatar_icon->sprite, helper->females[3]);
  EXPECT_EQ(store.get_int(pref_keys::avatar_icon), 3);
  EXPECT_TRUE(continue_btn->active_self());
  helper->store_icon_male(6);  // no picture 6: the picture stays, the number is stored
  EXPECT_EQ(helper->avatar_icon->sprite, helper->females[3]);
  EXPECT_EQ(store.get_int(pref_keys::avatar_icon), 6);
  // An unknown gender has no picture set, so the next choice stores nothing. The 6 written above
  // is still there, which tells "not stored" from "stored 1".
  helper->store_character_gender("robot");
  helper->_avatar_icon(1);
  EXPECT_EQ(store.get_int(pref_keys::avatar_icon), 6);
}

TEST_F(FirstRun, ContinueMakesTheNextStartTheReturningRoute) {
  // The name is put straight into the store, so this test does not lean on store_text().
  store.set_string(pref_keys::avatar_name, "Ada");
  helper->first_time_prefs();
  EXPECT_EQ(store.get_int(pref_keys::loginwithoutguest), 1);
  EXPECT_EQ(store.get_int(pref_keys::enter_in_game), 1);
}

// The other side of the test above: without a stored name, continuing leaves both route keys
// absent, not set to 0.
TEST_F(FirstRun, ContinueWithoutANameStoresNothing) {
  helper->first_time_prefs();
  EXPECT_FALSE(store.has_key(pref_keys::loginwithoutguest));
  EXPECT_FALSE(store.has_key(pref_keys::enter_in_game));
}

// The three ints are written to the profile before the entrance; the remaining fields are what it
// should lead to.
struct EntranceCase {
  const char* name;
  int racedemo, garage, modepanel;
  bool character, main_panel;
  int garage_presses, drive_presses;
};
class Entrance : public FirstRun, public ::testing::WithParamInterface<EntranceCase> {};
TEST_P(Entrance, TheLastStepOpensWhatTheProfileAsks) {
  const EntranceCase& c = GetParam();
  store.set_int(pref_keys::racedemo, c.racedemo);
  store.set_int(pref_keys::garage, c.garage);
  store.set_int(pref_keys::modepanel, c.modepanel);
  // The steps are called by hand in their running order, and the canvas alpha climbs 0, 0.6, 1
  // along the way.
  helper->canvas_state_0();
  EXPECT_FLOAT_EQ(helper->main_canvas->alpha, 0);
  helper->canvas_state_3();
  EXPECT_FLOAT_EQ(helper->main_canvas->alpha, 0.6f);
  // The last step works after a delay: 0.1 s is 6 frames and still too early, and the second 0.1 s
  // passes the 0.15 s mark.
  helper->canvas_state_5();
  run_seconds(0.1);
  EXPECT_FALSE(shown(menu->character_tutorial_panel));  // not before 0.15 s
  run_seconds(0.1);
  EXPECT_EQ(shown(menu->character_tutorial_panel), c.character);
  EXPECT_EQ(shown(menu->menu_panel), c.main_panel);
  EXPECT_EQ(garage_presses, c.garage_presses);
  EXPECT_EQ(drive_presses, c.drive_presses);
  // Both requests are used up once served, or the next entrance would open the garage or the mode
  // panel again.
  EXPECT_EQ(store.get_int(pref_keys::garage), 0);
  EXPECT_EQ(store.get_int(pref_keys::modepanel), 0);
  EXPECT_FLOAT_EQ(helper->main_canvas->alpha, 1);
  EXPECT_TRUE(helper->main_canvas->interactable);
}
// A racedemo of 0 or 1 still shows the character panel and 2 no longer does. Each request row
// presses one button once and leaves the other alone.
INSTANTIATE_TEST_SUITE_P(Profiles, Entrance,
                         ::testing::Values(EntranceCase{"new_driver", 0, 0, 0, true, true, 0, 0},
                                           EntranceCase{"after_the_demo", 1, 0, 0, true, true, 0, 0},
                                           EntranceCase{"tutorial_done", 2, 0, 0, false, true, 0, 0},
                                           // A request is a tap: here the buttons only count their
                                           // presses, so the main panel stays (the garage's and the
                                           // lobby's own opening are proven end to end).
                                           EntranceCase{"garage_asked", 2, 1, 0, false, true, 1, 0},
                                           EntranceCase{"mode_panel_asked", 2, 0, 1, false, true, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirstRun, TheEntranceIsRemembered) {
  helper->enternace_done();
  EXPECT_EQ(store.get_int(pref_keys::enternace_done_logo), 1);
}

}  // namespace
