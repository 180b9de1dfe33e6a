#pragma once
// The look of the fourteen roster cars: size, shape and factory colour by car.
// Cars are known by the object name of their template (the names the stored
// appearance records use) or by a short key ("fiat") used in art names:
//   meshes   "car_body/<key>"   body, paint zones 0 main, 1 roof and shoulders
//                               ("_ColOut"), 2 the side stripe ("_ColIn");
//                               uv mapped for decals
//            "car_glass/<key>"  the greenhouse
//            "car_lights/<key>" head and tail lights (vertex coloured)
//            "car_wheel/<key>"  one wheel, axle along x through the origin;
//                               submesh 0 tyre, 1 rim
//   material "car_body/<key>"   the car's own body material (shader "CarBody")
// Car-local frame: origin on the ground under the middle of the car, +z forward.
#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "engine/core/math.h"

namespace game::art {

enum class CarClass { hatchback, sedan, sports, suv };

// The class as the garage's info panel names it ("HATCH BACK", "SEDAN", "SPORTS", "SUV").
std::string_view car_class_label(CarClass c);

struct CarSpec {
  std::string_view object_name;
  std::string_view key;
  CarClass car_class;
  float length, width, height;  // metres, roof included
  float ride;                   // ground to the underside
  float belt;                   // ground to the top of the bonnet line
  float wheel_radius, wheel_width;
  // Where the greenhouse stands, as fractions of the length from the rear:
  // its base from glass_rear to glass_front, its roof from roof_rear to roof_front.
  float glass_rear, roof_rear, roof_front, glass_front;
  float nose_drop, tail_drop;  // how far the bonnet and boot fall at the ends
  eng::Color factory;
  bool carries_decals;
  // The model name a player reads ("RUMBLER"); stored records use object_name.
  std::string_view display_name;
};

// In the garage's roster order (index = roster index): 0 the tutorial car, 1 to 5
// the cars with decal sets (fiat, golf, mini, gt89, mustang).
std::span<const CarSpec> car_specs();
// By object name or key; nullopt for an unknown car.
const CarSpec* find_car_spec(std::string_view name_or_key);

// Wheel centres in the car's frame: front left, front right, rear left, rear right.
std::array<eng::Vec3, 4> wheel_positions(const CarSpec& car);

}  // namespace game::art
