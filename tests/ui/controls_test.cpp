/*
 * Drives sliders, scrollbars, input fields, group alpha and mesh effects through their setters and
 * through simulated pointer events, then checks the resulting values and the events they sent.
 * Handlers attached with bind() leave a line of text per call, and calls() returns those lines in
 * order, so one comparison covers how many events fired, in which order and with what argument.
 * The expected pointer values rest on elements of 200x100 units centred on a 1920x1080 screen,
 * where one unit is one pixel.
 */
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace {

using eng::Vec2;

using Controls = UiFixture;

// One slider set-up, the value assigned to it and the value it should then report.
struct SliderCase {
  float min, max;
  bool whole;
  float set;
  float expected;
};

// Values outside the range land on its nearer end, and whole-number sliders round to the nearest
// integer: 3.4 gives 3, 3.6 gives 4, and 12.7 stops at 10. A range of no width, 2..2, turns 9 into
// 2.
TEST_F(Controls, SliderClampsAndRoundsTable) {
  const SliderCase cases[] = {
      {0, 1, false, 0.25f, 0.25f}, {0, 1, false, 1.5f, 1.0f}, {0, 1, false, -2, 0},     {0, 10, true, 3.4f, 3},
      {0, 10, true, 3.6f, 4},      {0, 10, true, 12.7f, 10},  {-5, 5, true, -5.6f, -5}, {2, 2, false, 9, 2},
  };
  for (const SliderCase& c : cases) {
    eng::Slider& s = make_element("s", canvas).add<eng::Slider>();
    s.set_range(c.min, c.max);
    s.set_whole_numbers(c.whole);
    s.set_value(c.set);
    EXPECT_FLOAT_EQ(s.value(), c.expected)
        << "[" << c.min << ", " << c.max << "] whole " << c.whole << " set " << c.set;
  }
}

// An event goes out only when the stored value changes, and it carries that stored value: setting
// 99 reports 10. Both bindings run for each event, in list order. The silent change to 7 leaves no
// line in calls().
TEST_F(Controls, SliderNotifiesChangesWithTheValue) {
  eng::Slider& s = make_element("volume", canvas).add<eng::Slider>();
  s.set_range(0, 10);
  s.on_value_changed = {bind("take_float"), bind("hit")};
  s.set_value(2.5f);
  s.set_value(2.5f);  // unchanged: no event
  s.set_value_without_notify(7);
  EXPECT_FLOAT_EQ(s.value(), 7);
  s.set_whole_numbers(true);  // 7 stays 7: no event
  s.set_value(99);
  EXPECT_EQ(calls(), (std::vector<std::string>{"float 2.5", "hit", "float 10", "hit"}));
}

// The value is the pointer's share of the slider's length times the range: (910 - 860) / 200 =
// 0.25 gives 25, and x 1010 gives 75. Once pressed, the slider keeps following the pointer outside
// its rect, held to the end of the range.
TEST_F(Controls, DraggingASliderMapsThePointerAlongIt) {
  // 200x100 at the centre: x 860..1060, y 490..590.
  eng::GameObject& o = make_element("s", canvas);
  eng::Slider& s = o.add<eng::Slider>();
  s.set_range(0, 100);
  s.on_value_changed = {bind("take_float")};
  events.pointer_down({910, 540});
  EXPECT_FLOAT_EQ(s.value(), 25);
  events.pointer_move({1010, 540});
  EXPECT_FLOAT_EQ(s.value(), 75);
  events.pointer_move({2000, 540});  // beyond the end
  EXPECT_FLOAT_EQ(s.value(), 100);
  events.pointer_up({2000, 540});
  EXPECT_EQ(calls(), (std::vector<std::string>{"float 25", "float 75", "float 100"}));

  // Now measured down from the top edge at y 590: (590 - 565) / 100 = 0.25, so 25 again.
  s.direction = eng::SliderDirection::top_to_bottom;
  events.pointer_down({960, 565});
  EXPECT_FLOAT_EQ(s.value(), 25);
  events.pointer_up({960, 565});

  // The press would map to (590 - 500) / 100 = 0.9, or 90, so a value still at 25 shows it was
  // ignored.
  s.interactable = false;
  events.pointer_down({1050, 500});
  EXPECT_FLOAT_EQ(s.value(), 25) << "a non-interactable slider does not follow the pointer";
}

// The handle is centred on the pointer and its near edge is measured against the travel: (960 - 50
// - 860) / 100 = 0.5. At x 850 the result falls below zero and is held at 0.
TEST_F(Controls, ScrollbarStepsAndHandleFollowsThePointer) {
  eng::GameObject& o = make_element("bar", canvas);  // x 860..1060
  eng::Scrollbar& bar = o.add<eng::Scrollbar>();
  bar.set_size(0.5f);  // handle 100 wide, travel 100
  bar.on_value_changed = {bind("take_float")};
  events.pointer_down({960, 540});
  EXPECT_FLOAT_EQ(bar.value(), 0.5f);
  events.pointer_move({850, 540});
  EXPECT_FLOAT_EQ(bar.value(), 0);
  events.pointer_up({850, 540});
  // Three steps allow 0, 0.5 and 1. 0.7 * 2 = 1.4 rounds to step 1, so 0.5; 0.8 * 2 = 1.6 rounds
  // to step 2, so 1. The events carry the snapped values.
  bar.number_of_steps = 3;
  bar.set_value(0.7f);
  EXPECT_FLOAT_EQ(bar.value(), 0.5f);
  bar.set_value(0.8f);
  EXPECT_FLOAT_EQ(bar.value(), 1.0f);
  EXPECT_EQ(calls(), (std::vector<std::string>{"float 0.5", "float 0", "float 0.5", "float 1"}));
}

// A limit of 0 means no limit. Integer fields drop everything but digits and a minus sign that
// comes first in the result, so "--1" keeps one sign and "4-5" none. The limit counts characters,
// not bytes: the accented letter takes two bytes, so three characters fill four.
TEST(InputFieldText, FilterTable) {
  struct Case {
    const char* in;
    eng::ContentType type;
    int limit;
    const char* out;
  };
  const Case cases[] = {
      {"12a3", eng::ContentType::integer_number, 0, "123"},
      {"-45", eng::ContentType::integer_number, 0, "-45"},
      {"4-5", eng::ContentType::integer_number, 0, "45"},
      {"--1", eng::ContentType::integer_number, 0, "-1"},
      {"age 30", eng::ContentType::integer_number, 0, "30"},
      {"12345", eng::ContentType::integer_number, 2, "12"},
      {"h\xC3\xA9llo", eng::ContentType::standard, 3, "h\xC3\xA9l"},
      {"driver", eng::ContentType::standard, 0, "driver"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(eng::filter_field_text(c.in, c.type, c.limit), c.out) << c.in << " limit " << c.limit;
  }
}

// Typed text is filtered as it arrives: "x9" adds just the 9, and the 5 is dropped because two
// characters are already there. set_text filters too, turning "7a" into "7", and submit() sends
// the end event even though the field is no longer being edited.
TEST_F(Controls, InputFieldEndsEditingWithItsText) {
  eng::InputField& age = make_element("age", canvas, {-300, 0}).add<eng::InputField>();
  age.content_type = eng::ContentType::integer_number;
  age.character_limit = 2;
  age.on_end_edit = {bind("take_string"), bind("hit")};
  events.click_object(age.game_object());
  EXPECT_TRUE(age.is_editing());
  age.type_text("1");
  age.type_text("x9");
  age.type_text("5");
  EXPECT_EQ(age.text(), "19");
  EXPECT_TRUE(calls().empty()) << "typing alone does not end the edit";
  events.click_at({10, 10});  // pressing elsewhere ends editing
  EXPECT_FALSE(age.is_editing());
  age.set_text("7a");
  age.submit();
  EXPECT_EQ(calls(), (std::vector<std::string>{"string 19", "hit", "string 7", "hit"}));
}

// The image's own alpha is multiplied by that of each group above it: 0.8 * 0.5 * 0.5 = 0.2. The
// built vertices must carry the same product, as they are what gets drawn.
TEST_F(Controls, CanvasGroupAlphasMultiplyDownTheTree) {
  canvas.add<eng::CanvasGroup>().alpha = 0.5f;
  eng::GameObject& panel = make_element("panel", canvas);
  panel.add<eng::CanvasGroup>().alpha = 0.5f;
  eng::GameObject& icon = make_element("icon", panel);
  eng::Image& image = *icon.get<eng::Image>();
  image.color = {1, 0, 0, 0.8f};
  EXPECT_FLOAT_EQ(image.draw_color().a, 0.2f);
  EXPECT_FLOAT_EQ(eng::group_alpha(canvas), 0.5f);
  for (const eng::UiVertex& v : image.build_vertices()) EXPECT_FLOAT_EQ(v.color.a, 0.2f);
}

// Sits on the same object as a graphic and replaces the colours of its built vertices; uv.y above
// 0.5 counts as the top.
class TopToBottomGradient : public eng::Component, public eng::UiMeshEffect {
  KB_COMPONENT(TopToBottomGradient)
 public:
  eng::Color top{1, 1, 0, 1}, bottom{1, 0, 0, 1};
  void modify_vertex_colors(std::vector<eng::UiVertex>& vertices) override {
    for (eng::UiVertex& v : vertices) v.color = v.uv.y > 0.5f ? top : bottom;
  }
};

// A 400x50 element centred at 960, 540 spans x 760..1160 and y 515..565. Vertex 0 is the
// bottom-left corner and vertex 2 the top-right, so they show one colour each.
TEST_F(Controls, MeshEffectsRecolourTheQuad) {
  eng::GameObject& title = make_element("title", canvas, {}, {400, 50});
  title.add<eng::Text>("KERBSIDE");
  auto& gradient = title.add<TopToBottomGradient>();
  std::vector<eng::UiVertex> quad = title.get<eng::Text>()->build_vertices();
  ASSERT_EQ(quad.size(), 4u);
  EXPECT_EQ(quad[0].position, (Vec2{760, 515}));
  EXPECT_EQ(quad[2].position, (Vec2{1160, 565}));
  EXPECT_EQ(quad[0].color, gradient.bottom);
  EXPECT_EQ(quad[2].color, gradient.top);
  // Effects are applied anew on each build, so once disabled the next quad has the text's own
  // white.
  gradient.set_enabled(false);
  EXPECT_EQ(title.get<eng::Text>()->build_vertices()[2].color, eng::Color::white());
}

}  // namespace
