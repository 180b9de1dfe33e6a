/*
 * Turns a slider value into one of ten presets and writes it into the render settings, the
 * background materials, the ground, the sun and the caption. Waking publishes the instance and
 * lists the pictures and materials. Starting then picks a value, and either the slider's binding
 * or a direct call reaches DayNight(), which goes through preset_for() to apply().
 */
#include "game/effects/day_night_cycle.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/operations.h"
#include "engine/core/random.h"
#include "engine/media/render_settings.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/scene_pictures.h"

namespace game {

void DayNightCycle::register_operations(eng::OperationTable& ops) { ops.add("DayNight", &DayNightCycle::DayNight); }

int DayNightCycle::preset_for(float v) {
  if (v <= 0) return 1;
  const double wide = v;
  constexpr double kBelowHalf[] = {0.1, 0.2, 0.3, 0.4};
  for (int i = 0; i < 4; ++i) {
    // For 0.35 the bounds 0.1, 0.2 and 0.3 fail and 0.4 holds at i = 3, giving preset 5.
    if (wide <= kBelowHalf[i]) return 2 + i;
  }
  if (v <= 0.5f) return 6;
  constexpr double kAboveHalf[] = {0.6, 0.7, 0.8, 0.9};
  for (int i = 0; i < 4; ++i) {
    if (wide <= kAboveHalf[i]) return 7 + i;
  }
  return 0;
}

float DayNightCycle::start_value(eng::Random& random) { return random.range_float(0, kMoodsTop); }

void DayNightCycle::awake() {
  instance = eng::Ref<DayNightCycle>(*this);
  list_mood_pictures();
}

// Every mood's pictures and materials, so the renderer readies them while the
// scene loads instead of in the frame the slider first brings each one in.
void DayNightCycle::list_mood_pictures() {
  auto& list = game_object().add<eng::ScenePictures>();
  for (const LightingPreset& p : presets) {
    list.pictures.insert(list.pictures.end(), {p.Image1, p.Image2});
    list.materials.insert(list.materials.end(), {p.LightingSkybox, p.GroundTex});
  }
}

void DayNightCycle::on_destroy() {
  // Cleared only while it still refers to this cycle, so a cycle that woke later and took the slot
  // keeps it.
  if (instance.get() == this) instance.reset();
}

void DayNightCycle::start() {
  const float v = start_value(eng::default_random());
  eng::Slider* s = slider.get();
  // The slider's binding applies the mood, but only when the value changes.
  if (s && s->value() != v) {
    s->set_value(v);
  } else {
    if (s) s->set_value_without_notify(v);
    DayNight();
  }
}

void DayNightCycle::DayNight() {
  const eng::Slider* s = slider.get();
  // A missing slider counts as 0, which selects preset 1.
  if (const int n = preset_for(s ? s->value() : 0); n != 0) apply(n);
}

void DayNightCycle::apply(int n) {
  if (n < 1 || n > kPresets) return;
  const LightingPreset& p = presets[static_cast<std::size_t>(n - 1)];
  eng::RenderSettings::skybox = p.LightingSkybox;
  eng::RenderSettings::fog_color = p.Lightingfog;
  if (BG1) BG1->set_main_texture(p.Image1);
  if (BG2) BG2->set_main_texture(p.Image2);
  if (eng::GameObject* g = Ground.get()) {
    // Each material slot gets the mood's ground, and a renderer without slots is given one.
    if (auto* r = g->get<eng::MeshRenderer>())
      r->materials.assign(std::max<std::size_t>(1, r->materials.size()), p.GroundTex);
  }
  eng::Light* light = sun.get();
  if (light) light->color = p.LightingSun;
  // A preset without an atmosphere leaves ambient light, fog distances and the sun's strength and
  // angles as they were.
  if (const auto& a = p.atmosphere) {
    eng::RenderSettings::ambient_light = a->ambient;
    eng::RenderSettings::fog_start_distance = a->fog_start;
    eng::RenderSettings::fog_end_distance = a->fog_end;
    if (light) {
      light->intensity = a->sun_intensity;
      light->transform().set_euler_angles(a->sun_angles);
    }
  }
  if (eng::Text* t = caption.get()) t->set_text(p.name);
  // Set before the watchers run, so one that asks applied() gets the new number.
  applied_ = n;
  for (const eng::Ref<eng::Component>& watcher : sky_watchers) {
    if (eng::Component* c = watcher.get()) eng::Operations::call(*c, "check_sky");
  }
  eng::log::info("Lighting{}", n);
}

}  // namespace game
