/*
 * Builds UI objects in layers: rect() creates a child in the parent's world and sets its anchors,
 * image() and text() add a graphic to such a child, and button() combines an image with a label.
 * The references returned are to components or objects already placed in the hierarchy, so callers
 * can adjust them further.
 */
#include "engine/ui/ui_builder.h"

#include "engine/ui/canvas.h"

namespace eng::ui {

GameObject& canvas(World& world, std::string name, int sort_order) {
  GameObject& o = create_ui_object(world, std::move(name), nullptr);
  o.add<Canvas>().sort_order = sort_order;
  return o;
}

GameObject& rect(GameObject& parent, std::string name, Anchors anchors, Vec2 position, Vec2 size) {
  GameObject& o = create_ui_object(parent.world(), std::move(name), &parent);
  RectTransform& r = *rect_of(o);
  r.anchor_min = anchors.min;
  r.anchor_max = anchors.max;
  r.anchored_position = position;
  // An axis is stretched when its two anchors differ. Anchors spanning x from 0 to 1 at a single y
  // turn size {300, 40} into {0, 40}.
  r.size_delta = {anchors.min.x == anchors.max.x ? size.x : 0, anchors.min.y == anchors.max.y ? size.y : 0};
  return o;
}

GameObject& fill(GameObject& parent, std::string name) {
  return rect(parent, std::move(name), Anchors::stretch(), {}, {});
}

Image& image(GameObject& parent, std::string name, Anchors anchors, Vec2 position, Vec2 size, Color color) {
  Image& img = rect(parent, std::move(name), anchors, position, size).add<Image>();
  img.color = color;
  return img;
}

Text& text(GameObject& parent, std::string name, std::string content, Anchors anchors, Vec2 position, Vec2 size,
           int font_size, TextAlignment alignment, Color color) {
  Text& t = rect(parent, std::move(name), anchors, position, size).add<Text>(std::move(content));
  t.font_size = font_size;
  t.alignment = alignment;
  t.color = color;
  return t;
}

Button& button(GameObject& parent, std::string name, std::string label, Anchors anchors, Vec2 position, Vec2 size,
               Color color) {
  Image& img = image(parent, std::move(name), anchors, position, size, color);
  GameObject& o = img.game_object();
  Button& b = o.add<Button>();
  b.target_graphic = Ref<Graphic>(&img);
  // The font is 40% of the requested height, truncated: 110 gives 44. It uses the size argument,
  // so size.y matters even when the button is stretched vertically.
  text(o, "label", std::move(label), Anchors::stretch(), {}, {}, static_cast<int>(size.y * 0.4f));
  return b;
}

// Stores the type and operation names as given; a misspelt name is not noticed here, unlike in the
// typed forms.
void bind(Button& button, GameObject& target, std::string component_type, std::string operation, OpArg arg) {
  button.on_click.push_back(
      {Ref<GameObject>(&target), std::move(component_type), std::move(operation), std::move(arg)});
}

}  // namespace eng::ui
