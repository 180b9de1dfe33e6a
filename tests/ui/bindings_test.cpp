#include <gtest/gtest.h>

#include "tests/app/log_capture.h"
#include "ui_fixture.h"

namespace {

using eng::log::Level;

using Bindings = UiFixture;

TEST_F(Bindings, UnknownOperationIsReportedWithComponentAndOperationAndTheRestRuns) {
  eng::Button& b = make_button("garage_btn", canvas, {bind("no_such_op"), bind("hit")});
  LogCapture log;
  events.click_object(b.game_object());
  EXPECT_EQ(calls(), (std::vector<std::string>{"hit"}));
  ASSERT_EQ(log.count(Level::error), 1);
  std::string text = log.text(Level::error);
  EXPECT_NE(text.find("Recorder"), std::string::npos) << text;
  EXPECT_NE(text.find("no_such_op"), std::string::npos) << text;
  EXPECT_NE(text.find("garage_btn"), std::string::npos) << "names the button: " << text;
}

TEST_F(Bindings, DestroyedTargetIsSkippedWithAnError) {
  eng::GameObject& doomed = world.create("doomed");
  doomed.add<Recorder>();
  eng::Button& b =
      make_button("b", canvas, {{eng::Ref<eng::GameObject>(doomed), "Recorder", "hit", {}}, bind("take_int", 3)});
  world.destroy(doomed);
  world.tick(0.016);  // destruction is carried out at the end of the frame
  LogCapture log;
  events.click_object(b.game_object());
  EXPECT_EQ(calls(), (std::vector<std::string>{"int 3"}));
  ASSERT_EQ(log.count(Level::error), 1);
  EXPECT_NE(log.text(Level::error).find("gone"), std::string::npos) << log.text(Level::error);
  EXPECT_NE(log.text(Level::error).find("on_click #0"), std::string::npos) << log.text(Level::error);
}

TEST_F(Bindings, MissingComponentAndWrongArgumentAreErrorsNotCrashes) {
  eng::GameObject& bare = world.create("bare");
  eng::Button& b = make_button(
      "b", canvas, {{eng::Ref<eng::GameObject>(bare), "Recorder", "hit", {}}, bind("take_int", std::string("seven"))});
  LogCapture log;
  events.click_object(b.game_object());
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(log.count(Level::error), 2);
  std::string text = log.text(Level::error);
  EXPECT_NE(text.find("\"bare\" has no component Recorder"), std::string::npos) << text;
  EXPECT_NE(text.find("take_int"), std::string::npos) << text;
}

TEST_F(Bindings, PressRespectsInteractableLikeAClick) {
  eng::Button& b = make_button("b", canvas, {bind("hit")});
  EXPECT_TRUE(b.press());
  b.interactable = false;
  EXPECT_FALSE(b.press());
  EXPECT_EQ(b.tint(), b.disabled_color);
  EXPECT_EQ(calls().size(), 1u);
}

TEST_F(Bindings, ABindingMayDestroyItsOwnButton) {
  // The quit button tears its menu down from its own click.
  eng::Button& b = make_button("quit", canvas, {bind("hit"), bind("hit")});
  struct Destroyer : eng::Component {
    KB_COMPONENT(Destroyer)
    eng::Ref<eng::GameObject> victim;
    static void register_operations(eng::OperationTable& ops) { ops.add("kill", &Destroyer::kill); }
    void kill() {
      if (victim) world().destroy(*victim);
    }
  };
  auto& d = logic.add<Destroyer>();
  d.victim = eng::Ref<eng::GameObject>(b.game_object());
  b.on_click.insert(b.on_click.begin(), {eng::Ref<eng::GameObject>(logic), "Destroyer", "kill", {}});
  events.click_object(b.game_object());
  EXPECT_EQ(calls().size(), 2u);
  world.tick(0.016);
  EXPECT_EQ(events.click_at({960, 540}).get(), nullptr);
}

}  // namespace
