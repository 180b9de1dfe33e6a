/*
 * Keeps the roster as one constant table, with the lookups and geometry derived from it. Callers
 * take the whole table in roster order, or look up a single row by name; both routes hand out
 * views into the same static storage, so nothing is copied or owned by the caller. Row order is
 * part of the contract, because a row's position is its roster index. Wheel placement is computed
 * from a row's dimensions when asked for, so a changed size moves the wheels with it.
 */
#include "game/art/car_specs.h"

#include "game/art/canvas.h"

namespace game::art {

namespace {

using C = CarClass;

// Real-world proportions, rounded; every class has its own silhouette:
// hatchbacks short with a steep tail, sedans with a boot, sports cars low with
// a long bonnet, SUVs tall and boxy on big wheels. Roster order: the garage's
// (cars 1 to 5 carry the decal sets).
const std::array<CarSpec, 14> kCars{{
    {"Mercedes_bens_sls_amg_Car_modify", "sls", C::sports, 4.64f, 1.94f, 1.26f, 0.12f, 0.80f, 0.34f, 0.26f, 0.10f, 0.20f, 0.44f, 0.58f, 0.12f, 0.10f, {0.76f, 0.78f, 0.82f, 1}, false},
    {"fiat_final_ofline 1_1", "fiat", C::hatchback, 3.57f, 1.63f, 1.49f, 0.14f, 0.86f, 0.29f, 0.19f, 0.04f, 0.10f, 0.62f, 0.78f, 0.16f, 0.10f, {0.80f, 0.10f, 0.12f, 1}, true},
    {"vw_golf_2011_final offline 1_2", "golf", C::hatchback, 4.20f, 1.78f, 1.48f, 0.14f, 0.88f, 0.31f, 0.21f, 0.04f, 0.12f, 0.60f, 0.74f, 0.16f, 0.08f, {0.15f, 0.30f, 0.70f, 1}, true},
    {"mini_Cooper_final_offline_3", "mini", C::hatchback, 3.82f, 1.72f, 1.41f, 0.13f, 0.84f, 0.30f, 0.20f, 0.04f, 0.08f, 0.66f, 0.76f, 0.12f, 0.08f, {0.05f, 0.36f, 0.20f, 1}, true},
    {"toyota_89gt_final_ofline 1", "gt89", C::sedan, 4.24f, 1.77f, 1.32f, 0.13f, 0.80f, 0.31f, 0.22f, 0.18f, 0.30f, 0.54f, 0.66f, 0.12f, 0.08f, {0.92f, 0.46f, 0.10f, 1}, true},
    {"Mustang_final", "mustang", C::sports, 4.78f, 1.92f, 1.38f, 0.13f, 0.86f, 0.34f, 0.26f, 0.16f, 0.26f, 0.48f, 0.60f, 0.10f, 0.06f, {0.20f, 0.45f, 0.85f, 1}, true},
    {"lancer_sedan_2", "lancer", C::sedan, 4.57f, 1.76f, 1.45f, 0.15f, 0.88f, 0.31f, 0.21f, 0.20f, 0.30f, 0.60f, 0.72f, 0.14f, 0.08f, {0.86f, 0.86f, 0.89f, 1}, false},
    {"Supra_modify", "supra", C::sports, 4.38f, 1.85f, 1.29f, 0.12f, 0.78f, 0.33f, 0.25f, 0.14f, 0.26f, 0.50f, 0.62f, 0.14f, 0.06f, {0.95f, 0.76f, 0.10f, 1}, false},
    {"mercedes_compressor_sports_3", "compressor", C::sports, 4.10f, 1.81f, 1.30f, 0.12f, 0.80f, 0.32f, 0.24f, 0.20f, 0.30f, 0.50f, 0.62f, 0.12f, 0.08f, {0.30f, 0.30f, 0.33f, 1}, false},
    {"ferrari_sports_4", "ferrari", C::sports, 4.57f, 1.95f, 1.21f, 0.11f, 0.74f, 0.34f, 0.27f, 0.18f, 0.30f, 0.52f, 0.66f, 0.16f, 0.06f, {0.85f, 0.05f, 0.05f, 1}, false},
    {"bugati_cheron_sports_05", "bugatti", C::sports, 4.54f, 2.04f, 1.21f, 0.11f, 0.76f, 0.36f, 0.29f, 0.22f, 0.32f, 0.54f, 0.68f, 0.18f, 0.08f, {0.05f, 0.15f, 0.45f, 1}, false},
    {"jeep_suv_01", "jeep", C::suv, 4.30f, 1.88f, 1.85f, 0.26f, 1.12f, 0.40f, 0.28f, 0.05f, 0.08f, 0.60f, 0.68f, 0.06f, 0.04f, {0.36f, 0.40f, 0.20f, 1}, false},
    {"vigo_suv_02", "vigo", C::suv, 5.20f, 1.83f, 1.80f, 0.25f, 1.08f, 0.39f, 0.27f, 0.40f, 0.44f, 0.64f, 0.72f, 0.10f, 0.04f, {0.62f, 0.10f, 0.10f, 1}, false},
    {"rangrover_suv_03", "rangerover", C::suv, 4.90f, 1.98f, 1.84f, 0.23f, 1.10f, 0.40f, 0.28f, 0.05f, 0.08f, 0.64f, 0.72f, 0.08f, 0.04f, {0.10f, 0.10f, 0.11f, 1}, false},
}};

}  // namespace

std::string_view car_class_label(CarClass c) {
  switch (c) {
    case CarClass::hatchback: return "HATCH BACK";
    case CarClass::sedan: return "SEDAN";
    case CarClass::sports: return "SPORTS";
    case CarClass::suv: return "SUV";
  }
  // Reached only when the value is none of the four enumerators, such as a bad cast; a label still
  // comes back.
  return "SEDAN";
}

std::span<const CarSpec> car_specs() { return kCars; }

// Compares exactly, case included, against both names of each row and returns the first hit. The
// pointer leads into the static table, so it stays valid and must not be freed; test it for null
// before use.
const CarSpec* find_car_spec(std::string_view name) {
  for (const CarSpec& c : kCars) {
    if (c.object_name == name || c.key == name) return &c;
  }
  return nullptr;
}

// Sinks each wheel into the body so that its outer face stands 1.5 cm proud of the side. For width
// 1.63 and wheel width 0.19, x is 0.815 - 0.095 + 0.015 = 0.735, and the outer face lies at 0.83.
std::array<eng::Vec3, 4> wheel_positions(const CarSpec& car) {
  const float x = car.width / 2 - car.wheel_width / 2 + 0.015f;
  // The axles sit 17% of the length behind the nose and 16% ahead of the tail: for 3.57 m, at
  // about +1.18 and -1.21.
  const float front = car.length * (0.5f - 0.17f), rear = -car.length * (0.5f - 0.16f);
  // The centre is one radius up, so the tyre just touches the ground at y = 0.
  const float y = car.wheel_radius;
  return {{{-x, y, front}, {x, y, front}, {-x, y, rear}, {x, y, rear}}};
}

}  // namespace game::art
