/*
 * Checks how a control's event reaches methods of components, through bindings made by name and
 * bindings made from a member pointer. A named binding is resolved when the event fires, so its
 * faults are logged then and the remaining bindings still run; a typed one is checked against the
 * registry as it is bound, and a refused one is not added. Tests fire a control, then compare the
 * calls noted by the fixture's recorder and the error lines held by a LogCapture. The capture has
 * to exist before the step that logs. Destruction waits for the end of the frame, so a tick must
 * pass before a target counts as gone.
 */
#include <gtest/gtest.h>

#include "engine/ui/ui_builder.h"
#include "tests/app/log_capture.h"
#include "ui_fixture.h"

namespace {

using eng::log::Level;

using Bindings = UiFixture;

TEST_F(Bindings, UnknownOperationIsReportedWithComponentAndOperationAndTheRestRuns) {
  eng::Button& b = make_button("garage_btn", canvas, {bind("no_such_op"), bind("hit")});
  // Made after the button, so the single error counted below comes from the click and not from
  // building the binding.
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
  // A named binding lists the target object, component type, operation and fixed argument; empty
  // braces mean no argument.
  eng::Button& b =
      make_button("b", canvas, {{eng::Ref<eng::GameObject>(doomed), "Recorder", "hit", {}}, bind("take_int", 3)});
  world.destroy(doomed);
  world.tick(0.016);  // destruction is carried out at the end of the frame
  LogCapture log;
  events.click_object(b.game_object());
  EXPECT_EQ(calls(), (std::vector<std::string>{"int 3"}));
  ASSERT_EQ(log.count(Level::error), 1);
  EXPECT_NE(log.text(Level::error).find("gone"), std::string::npos) << log.text(Level::error);
  // Bindings are numbered from 0, so the first one is reported as #0.
  EXPECT_NE(log.text(Level::error).find("on_click #0"), std::string::npos) << log.text(Level::error);
}

TEST_F(Bindings, MissingComponentAndWrongArgumentAreErrorsNotCrashes) {
  eng::GameObject& bare = world.create("bare");
  // Two different failures: the first target lacks the component, and the second gets a string
  // where an int is needed. Neither call happens, and each logs its own error.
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
  // A refused press returns false and runs no binding, so the count stays at the one call made
  // before.
  b.interactable = false;
  EXPECT_FALSE(b.press());
  EXPECT_EQ(b.tint(), b.disabled_color);
  EXPECT_EQ(calls().size(), 1u);
}

namespace {
// A component that destroys a chosen object from inside a click.
struct Destroyer : eng::Component {
  KB_COMPONENT(Destroyer)
  eng::Ref<eng::GameObject> victim;
  static void register_operations(eng::OperationTable& ops) { ops.add("kill", &Destroyer::kill); }
  void kill() {
    // An empty or dead reference is skipped, so calling this again does no harm.
    if (victim) world().destroy(*victim);
  }
};
}  // namespace

TEST_F(Bindings, ABindingMayDestroyItsOwnButton) {
  // The quit button tears its menu down from its own click.
  eng::Button& b = make_button("quit", canvas, {bind("hit"), bind("hit")});
  auto& d = logic.add<Destroyer>();
  d.victim = eng::Ref<eng::GameObject>(b.game_object());
  // Put in front of the two hits, so the button is already marked for destruction when they run.
  // Both must still be called.
  b.on_click.insert(b.on_click.begin(), {eng::Ref<eng::GameObject>(logic), "Destroyer", "kill", {}});
  events.click_object(b.game_object());
  EXPECT_EQ(calls().size(), 2u);
  world.tick(0.016);
  // Once the tick has carried out the destruction, a click at this point finds no object.
  EXPECT_EQ(events.click_at({960, 540}).get(), nullptr);
}

// Typed bindings: the name comes from the registry and a bad one fails where the
// scene is built.

struct Unlisted : eng::Component {
  KB_COMPONENT(Unlisted)
 public:
  // Only listed enters the table. A pointer to forgotten still compiles, so its absence can show
  // up only when it is bound.
  static void register_operations(eng::OperationTable& ops) { ops.add("listed", &Unlisted::listed); }
  void listed() {}
  void forgotten() {}  // a member a builder might bind but nobody registered
};

TEST_F(Bindings, TypedBindingsRunTheRegisteredOperationOfEveryControl) {
  eng::Button& b = make_button("b", canvas, {});
  // A click supplies no value, so hit is bound without one and take_int with a fixed 7.
  ASSERT_TRUE(eng::ui::bind(b, recorder, &Recorder::hit));
  ASSERT_TRUE(eng::ui::bind(b, recorder, &Recorder::take_int, 7));
  eng::Slider& slider = make_element("volume", canvas, {0, 300}).add<eng::Slider>();
  // No fixed argument here: the slider passes its own value, as the input field below passes its
  // text.
  ASSERT_TRUE(eng::ui::bind(slider, recorder, &Recorder::take_float));
  eng::InputField& field = make_element("name", canvas, {0, -300}).add<eng::InputField>();
  ASSERT_TRUE(eng::ui::bind(field, recorder, &Recorder::take_string));

  // The name form the harness and data use, derived rather than typed.
  EXPECT_EQ(b.on_click[1].component_type, "Recorder");
  EXPECT_EQ(b.on_click[1].operation, "take_int");
  events.click_object(b.game_object());
  slider.set_value(0.5f);
  // Setting the text and submitting it give one call between them.
  field.set_text("Ana");
  field.submit();
  EXPECT_EQ(calls(), (std::vector<std::string>{"hit", "int 7", "float 0.5", "string Ana"}));
}

TEST_F(Bindings, ATypedBindingCallsTheComponentItWasBoundToNotTheFirstOfItsType) {
  Recorder& till = logic.add<Recorder>();  // a second Recorder on the same object
  eng::Button& pay = make_button("pay", canvas, {});
  // The type name and object would fit both Recorders; only the reference to the component itself
  // tells them apart.
  ASSERT_TRUE(eng::ui::bind(pay, till, &Recorder::take_int, 250));
  events.click_object(pay.game_object());
  EXPECT_EQ(till.calls, std::vector<std::string>{"int 250"});
  EXPECT_TRUE(recorder.calls.empty()) << "the first Recorder was called";

  // Destroys just the component. Its object and the first Recorder live on, so a search by type
  // would still find a target, the wrong one.
  world.destroy(till);
  world.tick(0.016);
  LogCapture log;
  events.click_object(pay.game_object());
  ASSERT_EQ(log.count(Level::error), 1);
  EXPECT_NE(log.text(Level::error).find("bound component is gone"), std::string::npos) << log.text(Level::error);
  EXPECT_TRUE(recorder.calls.empty()) << "a gone component is not replaced by another of its type";
}

TEST_F(Bindings, TypedBindingOfAnUnregisteredOperationFailsWhereItIsBound) {
  eng::Button& b = make_button("garage_btn", canvas, {});
  Unlisted& target = logic.add<Unlisted>();
  // The capture comes before the bind, because that is where the error is logged; no click is
  // needed.
  LogCapture log;
  EXPECT_FALSE(eng::ui::bind(b, target, &Unlisted::forgotten));
  // A failed bind leaves the list as it was, so a later click has nothing broken to run.
  EXPECT_TRUE(b.on_click.empty());
  ASSERT_EQ(log.count(Level::error), 1);
  std::string text = log.text(Level::error);
  EXPECT_NE(text.find("Canvas/garage_btn"), std::string::npos) << "names the control: " << text;
  EXPECT_NE(text.find("Unlisted"), std::string::npos) << text;
  EXPECT_NE(text.find("not a registered operation"), std::string::npos) << text;
}

TEST_F(Bindings, TypedBindingWithTheWrongArgumentFailsWhereItIsBound) {
  eng::Button& b = make_button("b", canvas, {});
  LogCapture log;
  EXPECT_FALSE(eng::ui::bind(b, recorder, &Recorder::take_int));  // a click carries no int
  // An int is not turned into a string, though the next line shows one accepted for a float.
  EXPECT_FALSE(eng::ui::bind(b, recorder, &Recorder::take_string, 3));
  EXPECT_TRUE(eng::ui::bind(b, recorder, &Recorder::take_float, 2));  // an int serves a float, as in a call
  // Of the three attempts only the float one was added.
  EXPECT_EQ(b.on_click.size(), 1u);
  ASSERT_EQ(log.count(Level::error), 2);
  EXPECT_NE(log.text(Level::error).find("Recorder.take_int takes int but is bound with none"), std::string::npos)
      << log.text(Level::error);
}

}  // namespace

// A family of components: the base registers what every member has.
class Lamp : public eng::Component {
  // Marks a base of components; StreetLamp below is the type that gets added to an object.
  KB_COMPONENT_BASE(Lamp)
 public:
  // Registered once here; the derived type does not repeat it.
  static void register_operations(eng::OperationTable& ops) { ops.add("switch_on", &Lamp::switch_on); }
  void switch_on() { on = true; }
  bool on = false;
};

// Registers only what it adds. switch_on must be found through the base, both by name and by
// member pointer.
class StreetLamp : public Lamp {
  KB_COMPONENT(StreetLamp)
 public:
  static void register_operations(eng::OperationTable& ops) { ops.add("dim", &StreetLamp::dim); }
  void dim(float level) { brightness = level; }
  float brightness = 1;
};

namespace {

TEST_F(Bindings, OperationsOfABaseTypeAreFoundByNameAndByMember) {
  StreetLamp& lamp = logic.add<StreetLamp>();
  // The call by name starts from the derived type, whose own table holds only dim.
  EXPECT_TRUE(eng::Operations::call(lamp, "switch_on"));
  EXPECT_TRUE(lamp.on);
  eng::Button& b = make_button("b", canvas, {});
  ASSERT_TRUE(eng::ui::bind(b, lamp, &StreetLamp::dim, 0.25f));
  // The member pointer belongs to the base while the object is a StreetLamp.
  ASSERT_TRUE(eng::ui::bind(b, lamp, &Lamp::switch_on));
  EXPECT_EQ(b.on_click[1].operation, "switch_on");
  // Every control has its Selectable's operations, as the harness calls them.
  EXPECT_TRUE(eng::Operations::call(b, "set_interactable", false));
  EXPECT_FALSE(b.interactable);
  // Needed again, since a button that is not interactable would ignore the click below.
  b.interactable = true;
  // The call by name has already switched the lamp on; clearing it makes the later check depend on
  // the click.
  lamp.on = false;
  events.click_object(b.game_object());
  EXPECT_TRUE(lamp.on);
  // The fixed argument of the binding, where an untouched lamp would still read 1.
  EXPECT_FLOAT_EQ(lamp.brightness, 0.25f);
}

}  // namespace
