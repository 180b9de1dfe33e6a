// The harness as a player uses it: scripts against a small UI in a real World.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/world.h"
#include "engine/harness/runner.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_events.h"
#include "engine/window/device_input.h"

namespace {

using eng::ui::Anchors;

// Records what the controls called.
class Panel : public eng::Component {
  KB_COMPONENT(Panel)
 public:
  // These strings are the names that the button bindings and the script line "call Panel.pick 4"
  // use. The argument has to suit the method's parameter, which is why "call Panel.pick seven" is
  // refused as not being an int.
  static void register_operations(eng::OperationTable& ops) {
    ops.add("pick", &Panel::pick);
    ops.add("named", &Panel::named);
    ops.add("volume", &Panel::volume);
  }
  void pick(int n) { calls.push_back("pick " + std::to_string(n)); }
  void named(const std::string& s) { calls.push_back("named " + s); }
  // Recorded as a whole percentage, so that 0.25 becomes "volume 25" and the lists can be compared
  // as plain text.
  void volume(float v) { calls.push_back("volume " + std::to_string(static_cast<int>(v * 100))); }
  // Kept in the order of the calls. Tests compare the whole list, so an extra or repeated call
  // fails as surely as a missing one.
  std::vector<std::string> calls;
};

// Members are destroyed in reverse order, so the events that refer to the world go before it, and
// the store outlives them both.
struct Harness : ::testing::Test {
  eng::PrefStore store;
  eng::World world;
  eng::UiEvents events{world};
  eng::DeviceInput devices;  // no window: the harness's events come in here
  Panel* panel = nullptr;
  std::ostringstream out;

  Harness() {
    eng::set_current_prefs(&store);
    // The input model is a single shared object. Keys still held at the end of one test, such as
    // Left Shift in the last test here, would otherwise be held in the next.
    eng::Input::instance().reset();
    eng::Input::instance().attach_to_frame(world);
    events.attach_to_frame();
    devices.attach();
    world.set_scene(0, [this](eng::World& w) { build(w); });
    world.set_scene(1, [](eng::World& w) { w.create("next"); });
    // Loads at once, without waiting for a frame, so build() has run and panel is set before a
    // test body begins.
    world.load_scene_now(0);
  }
  // The store is a member and is about to be destroyed, so the global pointer to it is dropped
  // first.
  ~Harness() override { eng::set_current_prefs(nullptr); }

  void build(eng::World& w) {
    eng::GameObject& canvas = eng::ui::canvas(w);
    panel = &w.create("panel", &canvas).add<Panel>();
    auto& under = eng::ui::button(canvas, "under", "UNDER", Anchors::center(), {0, 0}, {300, 100});
    eng::ui::bind(under, panel->game_object(), "Panel", "pick", 1);
    // Same place and size as "under" but created later, so it lies on top and takes the click as
    // soon as it is active. It starts inactive, which leaves "under" reachable.
    auto& over = eng::ui::button(canvas, "over", "OVER", Anchors::center(), {0, 0}, {300, 100});
    eng::ui::bind(over, panel->game_object(), "Panel", "pick", 2);
    over.game_object().set_active(false);
    auto& alone = eng::ui::button(canvas, "alone", "ALONE", Anchors::bottom_right(), {-200, 100}, {300, 100});
    eng::ui::bind(alone, panel->game_object(), "Panel", "pick", 3);
    // The button itself is left enabled; the canvas group on its object is what makes it unusable.
    alone.game_object().add<eng::CanvasGroup>().interactable = false;

    auto& field_obj = eng::ui::rect(canvas, "name_field", Anchors::top(), {0, -100}, {600, 90});
    field_obj.add<eng::Image>();
    auto& field = field_obj.add<eng::InputField>();
    // The argument is left empty, so the method receives the text that was typed. The buttons
    // above pass a fixed number instead.
    field.on_end_edit.push_back({&panel->game_object(), "Panel", "named", {}});
    auto& slider_obj = eng::ui::rect(canvas, "volume", Anchors::left(), {300, 0}, {400, 40});
    slider_obj.add<eng::Image>();
    auto& slider = slider_obj.add<eng::Slider>();
    slider.on_value_changed.push_back({&panel->game_object(), "Panel", "volume", {}});
    eng::ui::text(canvas, "title", "Settings", Anchors::top_left(), {200, -60}, {300, 80});
    // The tag lets scripts address this object as tag:Player without knowing its path.
    w.create("car").set_tag("Player");
  }

  // Each call makes a new runner, so line numbers start again at 1. The world, the prefs, the held
  // keys and the collected output stay as the previous script left them.
  eng::ScriptOutcome run(const std::string& script) {
    // One frame of the game: a new input frame is opened, the harness's events are delivered into
    // it, and then the world ticks and can see them. At 60 frames a second, "wait 0.1" takes about
    // six of these.
    eng::ScriptRunner runner(world, [this] {
      eng::Input::instance().begin_frame();
      devices.pump();
      world.tick(1.0 / 60);
    });
    return runner.run_text(script, out);
  }
};

}  // namespace

TEST(ScriptWords, QuotesAndCommentsSplitAsWritten) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  } cases[] = {
      {"wait 1", {"wait", "1"}},
      {"  type Canvas/name \"Sam Driver\"  # a comment", {"type", "Canvas/name", "Sam Driver"}},
      {"expect text a \"say \\\"hi\\\"\"", {"expect", "text", "a", "say \"hi\""}},
      {"expect text a \"\"", {"expect", "text", "a", ""}},
      {"# only a comment", {}},
      {"pref rank string Learner\r", {"pref", "rank", "string", "Learner"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words;
    // The splitter returns an error, so false means the line was split. The cases cover an escaped
    // quote within quotes, an empty quoted word that still counts as a word, a comment after the
    // words and a carriage return at the end of a line.
    EXPECT_FALSE(eng::split_script_line(c.line, words)) << c.line;
    EXPECT_EQ(words, c.words) << c.line;
  }
  std::vector<std::string> words;
  EXPECT_TRUE(eng::split_script_line("type a \"unfinished", words));
}

// A press goes to the place where the object is, and whatever is on top there gets it. Once "over"
// is active, pressing "under" records pick 2.
TEST_F(Harness, PressReachesOnlyWhatAPlayerCouldClick) {
  EXPECT_TRUE(run("press Canvas/under\n").ok);
  world.find("Canvas/over")->set_active(true);  // now covers "under"
  // A press that nothing answers is not an error: "alone" is not interactable, so the script
  // passes and no pick 3 is recorded.
  EXPECT_TRUE(run("press Canvas/under\npress Canvas/alone\n").ok);
  EXPECT_EQ(panel->calls, (std::vector<std::string>{"pick 1", "pick 2"}));
  // To notice a dead button a script has to ask for its state. Messages give the line, then what
  // was expected, then what was found after the slash.
  eng::ScriptOutcome o = run("expect interactable Canvas/alone true\n");
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(o.message, "script line 1: Canvas/alone interactable true / interactable false");
}

// The pointer is still down when the first script ends, because its state is held by the fixture
// and not by the runner. The up in a second script therefore completes the click.
TEST_F(Harness, DownAndUpMakeAClickOnlyTogether) {
  EXPECT_TRUE(run("down Canvas/under\nwait 0.1\n").ok);
  EXPECT_TRUE(panel->calls.empty());
  EXPECT_TRUE(run("up Canvas/under\n").ok);
  EXPECT_EQ(panel->calls, (std::vector<std::string>{"pick 1"}));
}

TEST_F(Harness, TypeAndSlideGoThroughTheControls) {
  EXPECT_TRUE(run("type Canvas/name_field \"Sam Driver\"\nslide Canvas/volume 0.25\n"
                  "expect text Canvas/name_field \"Sam Driver\"\nexpect text Canvas/title \"Settings\"\n")
                  .ok)
      << out.str();
  // The typed text arrives in one call when editing ends, not letter by letter, and the slide also
  // makes a single call.
  EXPECT_EQ(panel->calls, (std::vector<std::string>{"named Sam Driver", "volume 25"}));
  eng::ScriptOutcome o = run("expect text Canvas/title \"Garage\"\n");
  EXPECT_EQ(o.message, "script line 1: text \"Garage\" / text \"Settings\"");
}

TEST_F(Harness, FailuresNameTheLineWhatWasExpectedAndWhatWasFound) {
  struct Case {
    std::string script;
    std::string message;
  } cases[] = {
      {"wait 0.1\nexpect scene 1\n", "script line 2: scene 1 / scene 0"},
      {"\n# comment\nuntil scene 1 within 0.5\n", "script line 3: scene 1 within 0.5 s / scene 0"},
      {"expect active Canvas/over true\n", "script line 1: Canvas/over active true / active false"},
      {"expect active Canvas/missing false\n", "script line 1: an object at Canvas/missing / nothing"},
      {"pref cash int 1000\nexpect pref cash int 900\n", "script line 2: pref cash int 900 / pref cash int 1000"},
      {"expect pref never_written int 5\n", "script line 1: pref never_written int 5 / pref never_written absent"},
      {"wait soon\n", "script line 1: wait SECONDS / \"soon\""},
      {"print tag:Nobody\n", "script line 1: an object at tag:Nobody / no active object tagged \"Nobody\""},
      {"call Panel.pick seven\n", "script line 1: an argument of kind int / \"seven\""},
  };
  // All the cases run in one world with one store, so a pref written by one is there for those
  // after it. The key never_written works because no case writes it.
  for (const Case& c : cases) {
    eng::ScriptOutcome o = run(c.script);
    EXPECT_FALSE(o.ok) << c.script;
    EXPECT_EQ(o.message, c.message);
  }
}

TEST_F(Harness, PassingChecksPrintsAndCalls) {
  eng::ScriptOutcome o =
      run("expect pref never_written int 0\n"  // an absent key reads as its default
          "expect active tag:Player true\n"
          "print tag:Player\n"
          "print pref cash\n"
          "call Panel.pick 4\n"
          "call Panel.volume 0.5\n"
          "call SceneChanger.go\n");
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(o.line, 7);
  EXPECT_EQ(o.message, "script line 7: a live SceneChanger component / none");
  // Only the print lines write to the output; the checks that passed leave nothing there. A pref
  // with no value prints as absent.
  EXPECT_EQ(out.str(), "car active=true position=(0.00, 0.00, 0.00) euler=(0.00, 0.00, 0.00)\ncash absent\n");
  EXPECT_EQ(panel->calls, (std::vector<std::string>{"pick 4", "volume 50"}));
}

TEST_F(Harness, UntilSceneRunsFramesUntilTheLoad) {
  // This load is carried out by a later frame, unlike load_scene_now() in the fixture, so the
  // script must run frames before scene 1 is current.
  world.load_scene(1);
  EXPECT_TRUE(run("until scene 1 within 0.1\nexpect scene 1\n").ok);
}

TEST_F(Harness, UntilActiveWaitsForAnObjectOfASceneStillToLoad) {
  // Replaces the builder that the fixture gave scene 1. The door does not exist until that scene
  // loads, and "until active" must keep waiting for it where "expect active" would fail at once.
  world.set_scene(1, [](eng::World& w) { w.create("door"); });
  world.load_scene(1);
  EXPECT_TRUE(run("until active door within 0.1\n").ok);
  world.find("door")->set_active(false);
  // Now the door exists but is switched off, so the wait runs out and the message reports it as
  // inactive instead of missing.
  const auto o = run("until active door within 0.05\n");
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(o.message, "script line 1: door active within 0.05 s / inactive");
}

TEST_F(Harness, KeysAndAxesReachTheInputModel) {
  // Axis values are held within -1 to 1: the 2 is read back as 1, and -0.5 passes unchanged. The
  // wait is longer than one 60th of a second, so at least one frame delivers the events.
  EXPECT_TRUE(run("key Escape down\naxis Vertical 2\naxis Horizontal -0.5\nwait 0.02\n").ok);
  EXPECT_TRUE(eng::Input::instance().key_held("Escape"));
  EXPECT_FLOAT_EQ(eng::Input::instance().axis("Vertical"), 1.0f);
  EXPECT_FLOAT_EQ(eng::Input::instance().axis("Horizontal"), -0.5f);
  // The key stayed down after the first script ended; only an explicit up releases it.
  EXPECT_TRUE(run("key Escape up\nwait 0.02\n").ok);
  EXPECT_FALSE(eng::Input::instance().key_held("Escape"));
}

TEST_F(Harness, SlideMovesOnlyASliderAPlayerCouldReach) {
  // A panel over the slider takes the finger; the slider keeps its value.
  eng::GameObject& canvas = *world.find("Canvas");
  // Centred on the slider and larger, 500 by 100 against 400 by 40, and created last, so it hides
  // the slider completely.
  eng::ui::image(canvas, "cover", Anchors::left(), {300, 0}, {500, 100}, eng::Color::black());
  // Like a press that hits something else, a blocked slide is not a script error; the missing
  // volume call is what shows it.
  EXPECT_TRUE(run("slide Canvas/volume 0.8\n").ok);
  EXPECT_TRUE(panel->calls.empty());
  world.find("Canvas/cover")->set_active(false);
  EXPECT_TRUE(run("slide Canvas/volume 0.8\n").ok);
  EXPECT_EQ(panel->calls, (std::vector<std::string>{"volume 80"}));
}

// Lines a script author gets wrong, each stopped at its line with what was
// expected and what was found, and nothing written.
TEST_F(Harness, EveryBadLineIsAScriptLineError) {
  // The numbers sit just past the limits: 2147483648 is one more than the largest int, and 1e39 is
  // beyond the range of a float. The kind of a pref matters as well, so a stored int 500 does not
  // match float 500. The script with the NUL byte is built with its length, 17, because a plain C
  // string would end at that byte.
  struct Case {
    std::string script;
    std::string message;
  } cases[] = {
      {"pref cash int 2147483648\n",
       "script line 1: a whole number from -2147483648 to 2147483647 for cash / \"2147483648\""},
      {"pref cash int 12.5\n", "script line 1: a whole number from -2147483648 to 2147483647 for cash / \"12.5\""},
      {"pref cash float 1e39\n", "script line 1: a finite float for cash / \"1e39\""},
      {"pref cash float nan\n", "script line 1: a finite float for cash / \"nan\""},
      {"pref cash int 5 6\n", "script line 1: pref KEY int|float|string VALUE / an extra word \"6\""},
      {"pref gold int 500\nexpect pref gold float 500\n", "script line 2: pref gold float 500 / pref gold int 500"},
      {"pref gold int 500\nexpect pref gold int 5e2x\n",
       "script line 2: expect pref KEY int|float|string VALUE / value \"5e2x\""},
      {"key NoSuchKey down\n",
       "script line 1: a key name (Escape, Space, A..Z, 0..9, F1..F12, Left...) / \"NoSuchKey\""},
      {"axis NoAxis 1\n",
       "script line 1: an axis name (Horizontal, Vertical, Mouse X, Mouse Y, Gamepad Steer...) / \"NoAxis\""},
      {"axis Vertical inf\n", "script line 1: axis NAME VALUE / \"inf\""},
      {"wait 1 now\n", "script line 1: wait SECONDS / an extra word \"now\""},
      {"wait nan\n", "script line 1: wait SECONDS / \"nan\""},
      {"wait 0x10\n", "script line 1: wait SECONDS / \"0x10\""},
      {"wait\n", "script line 1: wait SECONDS / 0 words"},
      {"press Canvas/under twice\n", "script line 1: press PATH / an extra word \"twice\""},
      {"expect scene 0 please\n", "script line 1: expect scene N / an extra word \"please\""},
      {"expect active Canvas/over false now\n", "script line 1: expect active PATH true|false / an extra word \"now\""},
      {"print pref cash gold\n", "script line 1: print pref KEY / an extra word \"gold\""},
      {"until scene 1 within 0.1 s\n",
       "script line 1: until scene N | active PATH [within SECONDS] / an extra word \"s\""},
      {"key Escape down up\n", "script line 1: key NAME down|up / an extra word \"up\""},
      {std::string("pref ca\0sh int 5\n", 17), "script line 1: text / a NUL byte at column 8"},
      {"\xEF\xBB\xBFwait 0.1\nexpect scene 1\n", "script line 2: scene 1 / scene 0"},  // the BOM is skipped
  };
  for (const Case& c : cases) {
    eng::ScriptOutcome o = run(c.script);
    EXPECT_FALSE(o.ok) << c.script;
    EXPECT_EQ(o.message, c.message);
    // The store is shared by all the cases, so a bad value written by one of them would be caught
    // here, whether the line was refused for its number or for an extra word.
    EXPECT_FALSE(store.has_key("cash")) << c.script << " stored cash";
  }
}

// Accepts what lies on the edge of being refused: the smallest int, a byte order mark before the
// first command, and key and axis names with a space, which need quotes. Scene 0 is already
// current, so its "until" has nothing to wait for.
TEST_F(Harness, WellFormedLinesStillRun) {
  eng::ScriptOutcome o =
      run("\xEF\xBB\xBFpref cash int -2147483648\n"
          "pref volume float 0.25\n"
          "expect pref cash int -2147483648\n"
          "expect pref volume float 0.25\n"
          "key \"Left Shift\" down\n"
          "key F12 down\n"
          "axis \"Gamepad Steer\" -1\n"
          "until scene 0 within 1\n"
          "wait 0.02\n");
  EXPECT_TRUE(o.ok) << o.message;
  EXPECT_TRUE(eng::Input::instance().key_held("Left Shift"));
  EXPECT_FLOAT_EQ(eng::Input::instance().axis("Gamepad Steer"), -1.0f);
}
