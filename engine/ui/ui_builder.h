#pragma once
// Shorthands for scene builders that lay out UI in code: a canvas, rectangles
// with anchors, images, texts and buttons wired to named operations.
//
//   auto& canvas = ui::canvas(world);
//   auto& play = ui::button(canvas, "play_btn", "PLAY", ui::Anchors::bottom_right(), {-160, 90}, {260, 110});
//   ui::bind(play, menu_manager, &MenuManager::open_levels);
//
// bind() by member function derives the registered operation's name and fails
// where the scene is built (logged, not bound) when it is not registered; the
// form naming the type and operation stays for data and tests.
#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace eng::ui {

struct Anchors {
  Vec2 min{0.5f, 0.5f};
  Vec2 max{0.5f, 0.5f};
  static constexpr Anchors at(float x, float y) { return {{x, y}, {x, y}}; }
  static constexpr Anchors center() { return at(0.5f, 0.5f); }
  static constexpr Anchors top_left() { return at(0, 1); }
  static constexpr Anchors top() { return at(0.5f, 1); }
  static constexpr Anchors top_right() { return at(1, 1); }
  static constexpr Anchors left() { return at(0, 0.5f); }
  static constexpr Anchors right() { return at(1, 0.5f); }
  static constexpr Anchors bottom_left() { return at(0, 0); }
  static constexpr Anchors bottom() { return at(0.5f, 0); }
  static constexpr Anchors bottom_right() { return at(1, 0); }
  static constexpr Anchors stretch() { return {{0, 0}, {1, 1}}; }
};

// A root canvas at the 1920x1080 reference resolution.
GameObject& canvas(World& world, std::string name = "Canvas", int sort_order = 0);
// A rectangle with a pivot at its centre; size is ignored along stretched axes.
GameObject& rect(GameObject& parent, std::string name, Anchors anchors, Vec2 position, Vec2 size);
// A rectangle filling its parent.
GameObject& fill(GameObject& parent, std::string name);
Image& image(GameObject& parent, std::string name, Anchors anchors, Vec2 position, Vec2 size, Color color);
Text& text(GameObject& parent, std::string name, std::string content, Anchors anchors, Vec2 position, Vec2 size,
           int font_size = 40, TextAlignment alignment = TextAlignment::middle_center, Color color = Color::white());
// An image with a Button and a child "label" text.
Button& button(GameObject& parent, std::string name, std::string label, Anchors anchors, Vec2 position, Vec2 size,
               Color color = {0.95f, 0.62f, 0.1f, 1});
void bind(Button& button, GameObject& target, std::string component_type, std::string operation, OpArg arg = {});

// Typed bindings: a click, a slider's or scrollbar's value (float) and an input
// field's end of editing (string) run `method` on `component`. Returns whether
// the binding was added.
template <class C, class Method>
requires std::derived_from<C, Component> && std::is_member_function_pointer_v<Method>
bool bind(Button& button, C& component, Method method, OpArg arg = {}) {
  return bind_operation(button.on_click, button, "on_click", ArgKind::none, component, method, std::move(arg));
}
template <class C, class Method>
requires std::derived_from<C, Component> && std::is_member_function_pointer_v<Method>
bool bind(Slider& slider, C& component, Method method, OpArg arg = {}) {
  return bind_operation(slider.on_value_changed, slider, "on_value_changed", ArgKind::float_, component, method,
                        std::move(arg));
}
template <class C, class Method>
requires std::derived_from<C, Component> && std::is_member_function_pointer_v<Method>
bool bind(Scrollbar& bar, C& component, Method method, OpArg arg = {}) {
  return bind_operation(bar.on_value_changed, bar, "on_value_changed", ArgKind::float_, component, method,
                        std::move(arg));
}
template <class C, class Method>
requires std::derived_from<C, Component> && std::is_member_function_pointer_v<Method>
bool bind(InputField& field, C& component, Method method, OpArg arg = {}) {
  return bind_operation(field.on_end_edit, field, "on_end_edit", ArgKind::string, component, method, std::move(arg));
}

constexpr Color rgb(int r, int g, int b, float a = 1) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

}  // namespace eng::ui
