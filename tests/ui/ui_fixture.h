#pragma once
// A world with one full-screen canvas, a logic object whose Recorder component
// notes every bound operation that reaches it, and helpers that build elements
// the way a scene builder does.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"

class Recorder : public eng::Component {
  KB_COMPONENT(Recorder)
 public:
  std::vector<std::string> calls;
  static void register_operations(eng::OperationTable& ops) {
    ops.add("hit", &Recorder::hit);
    ops.add("take_int", &Recorder::take_int);
    ops.add("take_float", &Recorder::take_float);
    ops.add("take_string", &Recorder::take_string);
  }
  void hit() { calls.push_back("hit"); }
  void take_int(int v) { calls.push_back(fmt::format("int {}", v)); }
  void take_float(float v) { calls.push_back(fmt::format("float {}", v)); }
  void take_string(const std::string& s) { calls.push_back("string " + s); }
};

// A held control such as a throttle pedal: it only cares about down and up.
class Pedal : public eng::Component, public eng::PointerHandler {
  KB_COMPONENT(Pedal)
 public:
  bool held = false;
  int pointer = 0;
  int drags = 0;
  void on_pointer_down(const eng::PointerEvent& e) override {
    held = true;
    pointer = e.pointer_id;
  }
  void on_pointer_up(const eng::PointerEvent&) override { held = false; }
  void on_drag(const eng::PointerEvent&) override { ++drags; }
};

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() { eng::Input::instance().reset(); }
  ~UiFixture() override { eng::Input::instance().reset(); }

  eng::GameObject& make_canvas(const std::string& name, int sort_order = 0) {
    eng::GameObject& c = eng::create_ui_object(world, name, nullptr);
    c.add<eng::Canvas>().sort_order = sort_order;
    return c;
  }
  // A picture centred at `pos` (canvas units from the parent's centre).
  eng::GameObject& make_element(const std::string& name, eng::GameObject& parent, eng::Vec2 pos = {},
                                eng::Vec2 size = {200, 100}) {
    eng::GameObject& o = eng::create_ui_object(world, name, &parent);
    auto* rt = eng::rect_of(o);
    rt->anchored_position = pos;
    rt->size_delta = size;
    o.add<eng::Image>();
    return o;
  }
  eng::Button& make_button(const std::string& name, eng::GameObject& parent, eng::BoundOperations on_click,
                           eng::Vec2 pos = {}) {
    eng::Button& b = make_element(name, parent, pos).add<eng::Button>();
    b.on_click = std::move(on_click);
    return b;
  }
  eng::BoundOperation bind(std::string op, eng::OpArg arg = {}) {
    return {eng::Ref<eng::GameObject>(logic), "Recorder", std::move(op), std::move(arg)};
  }
  const std::vector<std::string>& calls() const { return recorder.calls; }

  eng::World world;
  eng::UiEvents events{world};
  eng::GameObject& canvas = make_canvas("Canvas");
  eng::GameObject& logic = world.create("Logic");
  Recorder& recorder = logic.add<Recorder>();
};
