// Editing a field as a player types into it: keystroke sequences and what the
// field then holds, where its caret is, and the keyboard's text routed by the
// UI to the field being edited (Tab on to the next one, Enter ending the edit).
#include <gtest/gtest.h>

#include <variant>

#include "ui_fixture.h"

namespace {

using eng::TextKey;
using Stroke = std::variant<const char*, TextKey>;

struct EditCase {
  const char* name;
  eng::ContentType type;
  // 0 means no limit: such rows take text of any length they type.
  int limit;
  const char* start;  // the text before the field is clicked (caret at its end)
  // Played in order. A string may hold several characters, which go to the field in one
  // type_text() call, as a paste would.
  std::vector<Stroke> strokes;
  std::string text;
  // Each expected text is plain ASCII, so the caret has the same value counted in bytes or in
  // letters.
  std::size_t caret;
};

constexpr auto kStandard = eng::ContentType::standard;
constexpr auto kNumber = eng::ContentType::integer_number;
constexpr auto L = TextKey::left, R = TextKey::right, Home = TextKey::home, End = TextKey::end,
               Back = TextKey::backspace, Del = TextKey::erase_forward;

// For example, caret_stops_at_both_ends starts at 2 in "Ad": three lefts stop at 0, "x" gives
// "xAd" with the caret at 1, End moves it to 3, the right does nothing and "y" leaves "xAdy" at 4.
// A full field refuses new letters rather than pushing old ones out: "Abcd" with a limit of 4
// loses "d" to backspace, takes "e" and refuses "f".
const EditCase kEdits[] = {
    {"typed_at_the_end", kStandard, 0, "", {"Ada"}, "Ada", 3},
    {"typed_after_the_stored_text", kStandard, 0, "Ada", {" L"}, "Ada L", 5},
    {"inserted_after_moving_left", kStandard, 0, "Aa", {L, "d"}, "Ada", 2},
    {"home_then_type", kStandard, 0, "da", {Home, "A"}, "Ada", 1},
    {"end_after_home", kStandard, 0, "Ad", {Home, End, "a"}, "Ada", 3},
    {"backspace_erases_before_the_caret", kStandard, 0, "Adda", {L, Back}, "Ada", 2},
    {"delete_erases_after_the_caret", kStandard, 0, "Adda", {Home, R, Del}, "Ada", 1},
    {"backspace_at_the_start_does_nothing", kStandard, 0, "Ada", {Home, Back}, "Ada", 0},
    {"delete_at_the_end_does_nothing", kStandard, 0, "Ada", {Del}, "Ada", 3},
    {"caret_stops_at_both_ends", kStandard, 0, "Ad", {L, L, L, "x", End, R, "y"}, "xAdy", 4},
    {"accented_letters_move_and_erase_whole", kStandard, 0, "Zo\xC3\xAB", {L, R, Back, "e"}, "Zoe", 3},
    {"name_limit_refuses_the_17th_letter", kStandard, 16, "", {"ABCDEFGHIJKLMNOPQR"}, "ABCDEFGHIJKLMNOP", 16},
    {"full_field_keeps_its_end", kStandard, 4, "Abcd", {Home, "X"}, "Abcd", 0},
    {"freed_room_takes_a_letter", kStandard, 4, "Abcd", {Back, "e", "f"}, "Abce", 4},
    {"pasted_line_breaks_are_dropped", kStandard, 0, "", {"Ada\nLove\tlace"}, "AdaLovelace", 11},
    {"age_takes_digits_only", kNumber, 3, "", {"a1b2"}, "12", 2},
    {"age_minus_only_first", kNumber, 0, "", {"-", "4", "-"}, "-4", 2},
    {"age_minus_refused_after_a_digit", kNumber, 0, "12", {Home, R, "-"}, "12", 1},
    {"age_limit_three_digits", kNumber, 3, "", {"12345"}, "123", 3},
};

// UiFixture is already a ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class Editing : public UiFixture, public ::testing::WithParamInterface<EditCase> {};

TEST_P(Editing, KeystrokesLeaveTheTextAndCaret) {
  const EditCase& c = GetParam();
  eng::InputField& field = make_element("field", canvas).add<eng::InputField>();
  field.content_type = c.type;
  field.character_limit = c.limit;
  field.set_text(c.start);
  events.click_object(field.game_object());
  // The strokes mean nothing unless the click has opened the edit, so the test stops here if it
  // has not.
  ASSERT_TRUE(field.is_editing());
  for (const Stroke& s : c.strokes) {
    // get_if gives a pointer to the stored const char*, or null when the stroke is a key. Text and
    // keys go straight to the field here, without Input or a frame.
    if (const char* const* typed = std::get_if<const char*>(&s)) {
      field.type_text(*typed);
    } else {
      field.press_key(std::get<TextKey>(s));
    }
  }
  EXPECT_EQ(field.text(), c.text);
  EXPECT_EQ(field.caret(), c.caret);
  EXPECT_TRUE(field.is_editing()) << "no key of these ends the edit";
}

INSTANTIATE_TEST_SUITE_P(InputField, Editing, ::testing::ValuesIn(kEdits),
                         [](const auto& info) { return std::string(info.param.name); });

using Typing = UiFixture;

// One frame of the game: the keyboard's entries, then the UI's late step.
void frame(eng::World& world) {
  // The tick has to come before end_frame(), so that the UI sees this frame's entries before Input
  // closes the frame.
  world.tick(1.0 / 60);
  eng::Input::instance().end_frame();
}

TEST_F(Typing, KeyboardTextReachesOnlyTheFieldBeingEdited) {
  eng::InputField& name = make_element("name", canvas, {0, 100}).add<eng::InputField>();
  // No argument is bound, so the Recorder receives the text the field ended with and notes it as
  // "string Ada".
  name.on_end_edit = {bind("take_string")};
  // Ties the UI's step to the world's tick; the frames below rely on it to carry the keyboard's
  // entries to the field.
  events.attach_to_frame();
  eng::Input& in = eng::Input::instance();
  in.type_text("lost");  // nothing is being edited yet
  frame(world);
  EXPECT_EQ(name.text(), "");
  EXPECT_FALSE(in.text_input_wanted());

  events.click_object(name.game_object());
  in.type_text("Ada");
  in.press_text_key(TextKey::submit);
  // Queued in the same frame as Enter. Entries are handled in the order they came, so this text
  // finds the edit already over and must not reach the field.
  in.type_text(" after Enter");
  frame(world);
  EXPECT_EQ(name.text(), "Ada");
  EXPECT_FALSE(name.is_editing());
  EXPECT_FALSE(in.text_input_wanted()) << "the window may stop its text input";
  EXPECT_EQ(calls(), (std::vector<std::string>{"string Ada"}));
}

TEST_F(Typing, TabEndsTheEditAndEditsTheNextFieldOnScreen) {
  eng::InputField& name = make_element("name", canvas, {0, 100}).add<eng::InputField>();
  eng::GameObject& hidden = make_element("hidden", canvas, {0, 0});
  hidden.add<eng::InputField>();
  // Placed between the other two on screen, so Tab would land here if inactive fields counted.
  hidden.set_active(false);
  eng::InputField& age = make_element("age", canvas, {0, -100}).add<eng::InputField>();
  name.on_end_edit = {bind("take_string")};
  age.on_end_edit = {bind("take_string")};
  events.attach_to_frame();
  eng::Input& in = eng::Input::instance();

  events.click_object(name.game_object());
  in.type_text("Ada");
  in.press_text_key(TextKey::next_field);
  // Text on both sides of a Tab within one frame must be split: "Ada" stays in the first field and
  // "36" goes to the second.
  in.type_text("36");
  frame(world);
  EXPECT_EQ(name.text(), "Ada");
  EXPECT_EQ(age.text(), "36") << "the inactive field between them is skipped";
  EXPECT_TRUE(age.is_editing());
  EXPECT_TRUE(in.text_input_wanted());

  in.press_text_key(TextKey::next_field);  // round to the first again
  frame(world);
  EXPECT_TRUE(name.is_editing());
  // Each Tab ended one edit, so on_end_edit ran once per field, in the order they were left.
  EXPECT_EQ(calls(), (std::vector<std::string>{"string Ada", "string 36"}));
}

}  // namespace
