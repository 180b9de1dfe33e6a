/*
 * Builds the object tree of a full-screen overlay and hands back pointers to the parts its owner
 * fills in or watches. The close button is wired by component type name, so the panel can be built
 * before the owner adds that component to the root.
 */
#include "platform/overlay_panel.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace platform {
namespace {

eng::Text& add_text(eng::World& world, const char* name, eng::GameObject& parent, eng::Vec2 anchor_min,
                    eng::Vec2 anchor_max, int font_size) {
  eng::GameObject& o = eng::create_ui_object(world, name, &parent);
  auto* rt = eng::rect_of(o);
  rt->anchor_min = anchor_min;
  rt->anchor_max = anchor_max;
  // With no extra size the text fills exactly the fraction of the parent between its anchors.
  rt->size_delta = {0, 0};
  auto& text = o.add<eng::Text>();
  text.font_size = font_size;
  text.alignment = eng::TextAlignment::middle_center;
  return text;
}

}  // namespace

OverlayParts build_overlay_panel(eng::World& world, const std::string& name, const std::string& title,
                                 const std::string& owner_type) {
  OverlayParts parts;
  eng::GameObject& root = eng::create_ui_object(world, name, nullptr);
  root.set_persistent(true);
  root.add<eng::Canvas>().sort_order = kOverlaySortOrder;
  parts.root = &root;

  eng::GameObject& panel = eng::create_ui_object(world, "panel", &root);
  eng::rect_of(panel)->stretch_to_parent();
  panel.add<eng::Image>().color = {0.05f, 0.05f, 0.08f, 0.96f};

  parts.title = &add_text(world, "title", panel, {0.1f, 0.75f}, {0.9f, 0.9f}, 64);
  parts.title->text = title;
  parts.body = &add_text(world, "body", panel, {0.1f, 0.25f}, {0.9f, 0.72f}, 40);

  eng::GameObject& close = eng::create_ui_object(world, "close", &panel);
  auto* rt = eng::rect_of(close);
  // Both anchors meet in one point, so size_delta alone gives the button its 120 by 120 size,
  // whatever the screen's shape.
  rt->anchor_min = rt->anchor_max = {0.95f, 0.93f};
  rt->size_delta = {120, 120};
  auto& backdrop = close.add<eng::Image>();
  backdrop.color = {0.85f, 0.85f, 0.85f, 1};
  auto& button = close.add<eng::Button>();
  button.target_graphic = &backdrop;
  // Addresses the component on the root by its type name; the caller must add one of type
  // owner_type for the click to reach its "close".
  button.on_click.push_back({&root, owner_type, "close", {}});
  // A std::string, not the bare literal: that assignment trips a false -Wrestrict of GCC 12 in Release.
  add_text(world, "label", close, {0, 0}, {1, 1}, 56).text = std::string("X");
  parts.close = &close;
  return parts;
}

}  // namespace platform
