/*
 * Copies one light record into the global render settings and a new sun object. The settings
 * outlive the call and are shared by whatever is drawn, so a later call replaces the earlier look.
 */
#include "game/scenes/scene_light.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/light.h"
#include "engine/media/material.h"
#include "engine/media/render_settings.h"

namespace game {

eng::GameObject& light_scene(eng::World& world, const SceneLight& light, eng::GameObject* parent) {
  auto sky = eng::Material::make(light.sky_name);
  sky->set_color("_SkyTint", light.sky_tint);
  sky->set_color("_HorizonColor", light.horizon);
  sky->set_color("_GroundColor", light.ground);
  eng::RenderSettings::skybox = sky;
  // Written even without a fog, so that one left on by an earlier scene is switched off; its
  // colour and distances then stay as they were.
  eng::RenderSettings::fog = light.fog.has_value();
  if (light.fog) {
    eng::RenderSettings::fog_mode = eng::FogMode::linear;
    eng::RenderSettings::fog_color = light.fog->color;
    eng::RenderSettings::fog_start_distance = light.fog->start;
    eng::RenderSettings::fog_end_distance = light.fog->end;
  }
  eng::RenderSettings::ambient_light = light.ambient;
  auto& sun = world.create("Sun", parent);
  sun.transform().set_euler_angles(light.sun_angles);
  auto& l = sun.add<eng::Light>();
  l.color = light.sun_color;
  l.intensity = light.sun_intensity;
  return sun;
}

}  // namespace game
