#include "game/garage/car_figures.h"

#include <array>

namespace game {

RoadTest measured_figures(int car_index) {
  // In roster order: 0-100 km/h (s), top speed (km/h), 100-0 km/h (m), grip (g).
  static constexpr std::array<RoadTest, kRosterSize> kFigures{{
      {5.0f, 290, 34.7f, 1.11f},   // SLS
      {12.2f, 157, 40.1f, 0.93f},  // Fiat
      {11.4f, 175, 42.0f, 0.90f},  // Golf
      {10.8f, 184, 42.0f, 0.90f},  // Mini
      {7.3f, 197, 43.9f, 0.88f},   // 89 GT
      {5.1f, 270, 37.7f, 1.06f},   // Mustang
      {7.7f, 205, 39.4f, 0.91f},   // Lancer
      {5.2f, 275, 34.8f, 1.11f},   // Supra
      {5.3f, 261, 34.7f, 1.11f},   // compressor coupe
      {3.9f, 313, 36.0f, 1.08f},   // Ferrari
      {2.8f, 377, 36.0f, 1.15f},   // Chiron
      {9.7f, 171, 43.9f, 0.72f},   // Jeep
      {10.1f, 171, 42.3f, 0.75f},  // Vigo
      {8.9f, 198, 42.5f, 0.74f},   // Range Rover
  }};
  if (car_index < 0 || car_index >= kRosterSize) return {};
  return kFigures[static_cast<std::size_t>(car_index)];
}

}  // namespace game
