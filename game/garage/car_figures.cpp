#include "game/garage/car_figures.h"

#include <array>

namespace game {

RoadTest measured_figures(int car_index) {
  // In roster order: 0-100 km/h (s), top speed (km/h), 100-0 km/h (m), grip (g).
  static constexpr std::array<RoadTest, kRosterSize> kFigures{{
      {5.4f, 290, 32.2f, 1.21f},   // SLS
      {12.2f, 157, 40.1f, 0.93f},  // Fiat
      {11.4f, 175, 42.0f, 0.90f},  // Golf
      {10.8f, 184, 42.0f, 0.90f},  // Mini
      {7.3f, 197, 44.3f, 0.88f},   // 89 GT
      {5.9f, 270, 37.5f, 1.06f},   // Mustang
      {7.7f, 205, 39.4f, 0.91f},   // Lancer
      {5.5f, 275, 32.1f, 1.21f},   // Supra
      {5.9f, 261, 32.1f, 1.21f},   // compressor coupe
      {4.8f, 313, 32.4f, 1.21f},   // Ferrari
      {3.7f, 338, 34.4f, 1.14f},   // Chiron
      {9.7f, 171, 43.9f, 0.72f},   // Jeep
      {10.1f, 171, 42.3f, 0.75f},  // Vigo
      {8.9f, 198, 42.5f, 0.74f},   // Range Rover
  }};
  if (car_index < 0 || car_index >= kRosterSize) return {};
  return kFigures[static_cast<std::size_t>(car_index)];
}

}  // namespace game
