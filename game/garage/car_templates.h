#pragma once
// The fourteen player cars: their template names (the names the appearance
// records store), roster order, class and physical data.
//
// Roster order (index: template): 0 the tutorial car "Mercedes_bens_sls_amg_Car_modify",
// 1 "fiat_final_ofline 1_1", 2 "vw_golf_2011_final offline 1_2", 3 "mini_Cooper_final_offline_3",
// 4 "toyota_89gt_final_ofline 1", 5 "Mustang_final", 6 "lancer_sedan_2", 7 "Supra_modify",
// 8 "mercedes_compressor_sports_3", 9 "ferrari_sports_4", 10 "bugati_cheron_sports_05",
// 11 "jeep_suv_01", 12 "vigo_suv_02", 13 "rangrover_suv_03". Cars 1 to 5 are the ones with
// decal sets, in that order; each car keeps the body material index of its name.
#include <array>
#include <string_view>

#include "engine/vehicle/car_builder.h"
#include "game/art/car_specs.h"

namespace eng {
class World;
}

namespace game {

// A car's class has one source, the art's table (art::CarSpec::car_class):
// its looks, sounds, info panel and physics all follow it.
using art::CarClass;

// Typical figures of a class.
eng::CarSpec class_spec(CarClass c);

struct CarTemplate {
  std::string_view name;
  int body_material;
  float power = 1;  // engine torque relative to the class
  float top = 1;    // top speed relative to the class
  eng::Drivetrain drivetrain;
  float mass = 1;             // kerb weight relative to the class (the brakes and springs follow it)
  float grip = 1;             // tyre grip relative to the class
  float front_weight = 0.5f;  // share of the weight on the front wheels
};

inline constexpr int kRosterSize = 14;
const std::array<CarTemplate, kRosterSize>& car_templates();
// The class the art gives the car (sedan for a name the art does not know).
CarClass class_of(const CarTemplate& t);
eng::CarSpec spec_of(const CarTemplate& t);

// Adds every car as a World template under its name; the car comes tagged "Player".
void register_car_templates(eng::World& world);
// A roster car with its physics and its looks, tagged "Player" (as every
// template is; a race retags the computer's car).
eng::GameObject& build_roster_car(eng::World& world, const CarTemplate& t);

}  // namespace game
