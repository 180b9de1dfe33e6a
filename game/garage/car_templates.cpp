/*
 * Builds the roster cars from two sources: typical figures for a class, and a table row per car
 * that scales them. The class comes from the art's table, looked up by template name, so the name
 * ties physics, looks and sounds together. Registration stores one builder per row, and the world
 * runs it when it needs a copy of that car.
 */
#include "game/garage/car_templates.h"

#include "game/art/art.h"
#include "game/art/car_specs.h"
#include "game/garage/car_sounds.h"

#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace game {

using eng::Drivetrain;

// Fields a case does not set keep the engine's defaults, for example max_rpm for hatchbacks and
// sedans.
eng::CarSpec class_spec(CarClass c) {
  eng::CarSpec s;
  switch (c) {
    case CarClass::hatchback:
      s.mass = 1150;
      s.body_size = {1.75f, 1.45f, 3.9f};
      s.wheel_base = 2.5f;
      s.track = 1.5f;
      s.wheel_radius = 0.31f;
      s.max_torque = 190;
      s.top_speed_kmh = 175;
      s.grip = 1.0f;
      s.drivetrain = Drivetrain::front;
      break;
    case CarClass::sedan:
      s.mass = 1400;
      s.body_size = {1.8f, 1.45f, 4.6f};
      s.wheel_base = 2.7f;
      s.track = 1.55f;
      s.wheel_radius = 0.32f;
      s.max_torque = 300;
      s.top_speed_kmh = 205;
      s.grip = 1.05f;
      s.drivetrain = Drivetrain::front;
      break;
    case CarClass::sports:
      s.mass = 1450;
      s.body_size = {1.95f, 1.25f, 4.5f};
      s.wheel_base = 2.65f;
      s.track = 1.65f;
      s.wheel_radius = 0.34f;
      s.max_torque = 560;
      s.max_rpm = 7500;
      s.top_speed_kmh = 290;
      s.grip = 1.2f;
      s.launch_control = true;
      s.drivetrain = Drivetrain::rear;
      s.centre_of_mass_height = 0.2f;
      s.suspension_frequency = 2.0f;
      break;
    case CarClass::suv:
      s.mass = 2100;
      s.body_size = {1.95f, 1.8f, 4.8f};
      s.wheel_base = 2.85f;
      s.track = 1.65f;
      s.wheel_radius = 0.38f;
      s.max_torque = 430;
      s.max_rpm = 5800;
      s.top_speed_kmh = 180;
      s.grip = 1.02f;
      s.sideways_grip = 0.85f;
      s.loose_ground_grip = 0.6f;  // chunky tread: grass, gravel and sand take less from it
      s.drivetrain = Drivetrain::all;
      s.centre_of_mass_height = 0.45f;
      s.suspension_frequency = 1.4f;
      s.suspension_distance = 0.3f;
      s.max_steer_angle = 33;
      break;
  }
  return s;
}

// A row's position is its roster index, which the road-test table shares, so reordering rows
// breaks that match. The body material number is separate: the Mustang is car 5 with material 7.
// Trailing values left out mean mass 1, grip 1 and an even weight split.
const std::array<CarTemplate, kRosterSize>& car_templates() {
  static const std::array<CarTemplate, kRosterSize> all{{
      {"Mercedes_bens_sls_amg_Car_modify", 0, 0.95f, 1.0f, Drivetrain::rear},
      {"fiat_final_ofline 1_1", 1, 0.75f, 0.9f, Drivetrain::front, 0.82f, 1.04f},
      {"vw_golf_2011_final offline 1_2", 2, 1.0f, 1.0f, Drivetrain::front},
      {"mini_Cooper_final_offline_3", 3, 1.1f, 1.05f, Drivetrain::front},
      {"toyota_89gt_final_ofline 1", 4, 0.5f, 0.68f, Drivetrain::rear, 0.85f, 0.78f},
      {"Mustang_final", 7, 1.3f, 0.93f, Drivetrain::rear, 1.1f, 0.93f},
      {"lancer_sedan_2", 5, 1.0f, 1.0f, Drivetrain::all},
      {"Supra_modify", 6, 0.9f, 0.95f, Drivetrain::rear},
      {"mercedes_compressor_sports_3", 8, 0.85f, 0.9f, Drivetrain::rear},
      {"ferrari_sports_4", 9, 1.6f, 1.08f, Drivetrain::rear, 1.0f, 1.0f, 0.42f},
      {"bugati_cheron_sports_05", 10, 3.0f, 1.3f, Drivetrain::all, 1.0f, 1.1f, 0.44f},
      {"jeep_suv_01", 11, 0.85f, 0.95f, Drivetrain::all, 0.93f, 0.96f},
      {"vigo_suv_02", 12, 0.95f, 0.95f, Drivetrain::rear, 1.0f, 0.98f},
      {"rangrover_suv_03", 13, 1.15f, 1.1f, Drivetrain::all, 1.12f, 1.0f},
  }};
  return all;
}

CarClass class_of(const CarTemplate& t) {
  const art::CarSpec* look = art::find_car_spec(t.name);
  return look ? look->car_class : CarClass::sedan;
}

// Factors multiply the class figures: a power of 0.5 on the sedan's 300 torque gives 150. Front
// weight and drivetrain replace the class values outright, so the drivetrain set in class_spec
// never reaches a roster car.
eng::CarSpec spec_of(const CarTemplate& t) {
  eng::CarSpec s = class_spec(class_of(t));
  s.max_torque *= t.power;
  s.top_speed_kmh *= t.top;
  s.mass *= t.mass;
  s.grip *= t.grip;
  s.front_weight_share = t.front_weight;
  s.drivetrain = t.drivetrain;
  s.mesh = std::string(t.name);
  // One shared body material per car, so a paint applied in the garage shows
  // on every copy of the car.
  art::build_art();
  const art::CarSpec* look = art::find_car_spec(t.name);
  s.body_material = look ? art::material("car_body/" + std::string(look->key)) : nullptr;
  // Reached when the art does not know the name or yields no material for its key.
  if (!s.body_material) s.body_material = eng::Material::make(std::string(t.name) + "_body");
  return s;
}

// The car must exist with its physics first, because the sounds are only added to an object with a
// car controller. Their result is ignored, so a car without art is still returned, just silent.
eng::GameObject& build_roster_car(eng::World& world, const CarTemplate& t) {
  eng::GameObject& car = eng::build_car(world, std::string(t.name), spec_of(t));
  car.set_tag("Player");
  art::attach_car_visuals(car, t.name);
  attach_car_sounds(car, t.name);
  return car;
}

void register_car_templates(eng::World& world) {
  for (const CarTemplate& t : car_templates()) {
    // The captured reference points at a row of the static table, not at the loop variable, so it
    // stays valid after this function returns.
    world.add_template(std::string(t.name), [&t](eng::World& w) -> eng::GameObject& { return build_roster_car(w, t); });
  }
}

}  // namespace game
