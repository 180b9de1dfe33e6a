/*
 * Keeps a text label above a car on the screen. The label is created once on a canvas found by
 * path, then placed each frame by projecting a point over the car through the main camera. It
 * lives under the canvas and not under the car, so it has to be destroyed along with this
 * component.
 */
#include "game/online/name_tag.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/camera.h"
#include "engine/ui/ui_builder.h"
#include "game/online/eased_model.h"

namespace game {

void NameTag::start() {
  eng::GameObject* canvas = world().find(canvas_path);
  if (!canvas) return;
  eng::Text& t = eng::ui::text(*canvas, "name_tag", label, eng::ui::Anchors::center(), {0, 0}, {420, 56}, 34,
                               eng::TextAlignment::middle_center, eng::ui::rgb(255, 214, 80));
  text_ = eng::Ref<eng::Text>(t);
}

void NameTag::late_update() {
  eng::Text* t = text_.get();
  eng::Camera* cam = eng::Camera::main();
  if (!t) return;
  bool visible = false;
  if (cam) {
    const eng::Transform& view = cam->transform();
    // Over what is drawn of the car, which may still be easing after its body.
    eng::Vec3 at = transform().position() + eng::Vec3{0, kHeight, 0};
    if (const auto* model = game_object().get<EasedModel>()) at += model->drawn_offset();
    const eng::Vec3 local = view.rotation().inverse() * (at - view.position());
    const float half_height = std::tan(cam->field_of_view * 0.5f * 3.14159265f / 180);
    constexpr float kAspect = 1920.0f / 1080.0f;
    // The near limit also keeps the divisions below away from zero.
    if (local.z > 0.5f && local.z < kFarthest) {
      const float x = local.x / (local.z * half_height * kAspect);
      // With a 60 degree view half_height is about 0.577, so a point 10 ahead and 2.9 up gives y =
      // 0.5, placed 270 above the centre.
      const float y = local.y / (local.z * half_height);
      visible = std::abs(x) < 1.1f && std::abs(y) < 1.1f;
      t->game_object().get<eng::RectTransform>()->anchored_position = {x * 960, y * 540};
    }
  }
  t->game_object().set_active(visible);
}

void NameTag::on_destroy() {
  if (eng::Text* t = text_.get()) world().destroy(t->game_object());
}

}  // namespace game
