#include "game/scenes/scene_light.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/light.h"
#include "engine/media/render_settings.h"
#include "engine/media/material.h"

namespace game {

eng::GameObject& light_scene(eng::World& world, const SceneLight& light) {
  auto sky = eng::Material::make(light.sky_name);
  sky->set_color("_SkyTint", light.sky_tint);
  sky->set_color("_HorizonColor", light.horizon);
  sky->set_color("_GroundColor", light.ground);
  eng::RenderSettings::skybox = sky;
  eng::RenderSettings::fog = false;
  eng::RenderSettings::ambient_light = light.ambient;
  auto& sun = world.create("Sun");
  sun.transform().set_euler_angles(light.sun_angles);
  sun.add<eng::Light>().intensity = light.sun_intensity;
  return sun;
}

}  // namespace game
