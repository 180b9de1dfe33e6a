// What the crawler reads off a screen: the controls a player can use there, and
// the problems a tester would point at.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/world.h"
#include "engine/harness/runner.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_events.h"

namespace {

using eng::ui::Anchors;

// Member order matters here: events is built from world, so world must come first, and members are
// destroyed in reverse, so events goes before the world it refers to. The store comes before both
// and outlives them.
struct Inspect : ::testing::Test {
  eng::PrefStore store;
  eng::World world;
  eng::UiEvents events{world};
  eng::GameObject* canvas = nullptr;
  std::ostringstream out;

  Inspect() {
    eng::set_current_prefs(&store);
    // Input is reached through one shared instance, so state left by an earlier test would leak in
    // without this reset. The fixed 1920x1080 size is what makes the pixel positions in the tests
    // predictable.
    eng::Input::instance().reset();
    eng::Input::instance().set_screen_size(1920, 1080);
    events.attach_to_frame();
    // The scene callback runs on each load and stores the new canvas, so reloading scene 0 gives
    // an empty screen and refreshes the pointer that the tests build on.
    world.set_scene(0, [this](eng::World& w) { canvas = &eng::ui::canvas(w); });
    world.load_scene_now(0);
  }
  ~Inspect() override { eng::set_current_prefs(nullptr); }

  // A see-through full-screen backdrop with a card and a button on it.
  eng::GameObject& modal_card(const std::string& name) {
    eng::GameObject& dim = eng::ui::rect(*canvas, name, Anchors::stretch(), {}, {});
    dim.add<eng::Image>().color = {0, 0, 0, 0.7f};
    eng::ui::button(dim, "ok", "OK", Anchors::center(), {0, 0}, {300, 100});
    return dim;
  }

  // Clears the shared stream first, so the returned text holds this command's output alone. A
  // script failure is recorded with its message, but the text is still returned.
  std::string print(const std::string& what) {
    out.str("");
    eng::ScriptRunner runner(world, [this] { world.tick(1.0 / 60); });
    eng::ScriptOutcome o = runner.run_text("print " + what + "\n", out);
    EXPECT_TRUE(o.ok) << o.message;
    return out.str();
  }
};

TEST_F(Inspect, ControlsAreTheOnesAPlayerCanUseNow) {
  eng::ui::button(*canvas, "play", "PLAY", Anchors::center(), {0, 200}, {300, 100});
  eng::ui::button(*canvas, "hidden", "HIDDEN", Anchors::center(), {0, -200}, {300, 100})
      .game_object()
      .set_active(false);
  eng::ui::button(*canvas, "locked", "LOCKED", Anchors::center(), {400, 0}, {300, 100}).interactable = false;
  eng::ui::button(*canvas, "under", "UNDER", Anchors::center(), {-400, 0}, {300, 100});
  // Built after "under" at the same place and size, so it covers that button completely and only
  // "over" can be clicked.
  eng::ui::button(*canvas, "over", "OVER", Anchors::center(), {-400, 0}, {300, 100});
  std::string listed = print("controls");
  EXPECT_NE(listed.find("screen scene=0 size=1920x1080"), std::string::npos) << listed;
  // The numbers are the lower left corner and the size, with y counted upwards: the centre is 960,
  // 540 + 200 = 740, less half of 300x100 gives 810, 690.
  EXPECT_NE(listed.find("control button 810 690 300 100 \"Canvas/play\" \"PLAY\""), std::string::npos) << listed;
  EXPECT_NE(listed.find("\"Canvas/over\" \"OVER\""), std::string::npos) << listed;
  for (const char* unusable : {"Canvas/hidden", "Canvas/locked", "Canvas/under\""}) {
    EXPECT_EQ(listed.find(unusable), std::string::npos) << unusable << " is listed:\n" << listed;
  }
}

TEST_F(Inspect, ProblemsAreWhatATesterWouldPointAt) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas below capture nothing and reach the canvas through
    // the fixture they are passed.
    void (*build)(Inspect&);
    const char* problem;  // a line `print problems` must show, or "" for none
  };
  const Case cases[] = {
      {"a label that fits",
       [](Inspect& t) {
         eng::ui::text(*t.canvas, "ok", "CASH", Anchors::center(), {}, {300, 60}, 40);
       },
       ""},
      {"a one-line label too long for its box",
       [](Inspect& t) {
         eng::ui::text(*t.canvas, "long", "HARBOUR HAUL", Anchors::center(), {}, {120, 60}, 40);
       },
       "problem text-overflow \"Canvas/long\" \"HARBOUR HAUL\""},
      {"the same label shrunk to fit",
       [](Inspect& t) {
         eng::ui::text(*t.canvas, "fit", "HARBOUR HAUL", Anchors::center(), {}, {200, 60}, 40).shrink_to_fit = true;
       },
       ""},
      {"a tall box lets a text wrap",
       [](Inspect& t) {
         eng::ui::text(*t.canvas, "wrap", "HARBOUR HAUL", Anchors::center(), {}, {200, 200}, 40);
       },
       ""},
      {"a button half off the screen",
       [](Inspect& t) {
         eng::ui::button(*t.canvas, "edge", "GO", Anchors::left(), {0, 0}, {200, 80});
       },
       "problem control-off-screen \"Canvas/edge\""},
      {"one modal card", [](Inspect& t) { t.modal_card("quit"); }, ""},
      {"two modal cards over each other",
       [](Inspect& t) {
         t.modal_card("settings");
         t.modal_card("fuel");
       },
       "problem modal-stack \"Canvas/settings\" \"Canvas/fuel\""},
  };
  for (const Case& c : cases) {
    world.load_scene_now(0);
    c.build(*this);
    std::string problems = print("problems");
    if (*c.problem) {
      EXPECT_NE(problems.find(c.problem), std::string::npos) << c.name << ":\n" << problems;
    } else {
      // A row that expects no problem rejects the word itself, so a problem of a different kind
      // fails it too.
      EXPECT_EQ(problems.find("problem"), std::string::npos) << c.name << ":\n" << problems;
    }
  }
}

}  // namespace
