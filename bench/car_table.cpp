// Prints every roster car's road test (game/garage/road_test.h) as the
// README's tables: 0-100 km/h, top speed, braking from 100 km/h and steady
// cornering grip, measured headless on flat tarmac, then the same on grass,
// gravel and sand.
//
//   build/release/bench/car_table
#include <cstdio>
#include <string>
#include <utility>

#include "game/garage/car_templates.h"
#include "game/garage/road_test.h"

namespace {

void print_table(eng::Surface ground) {
  std::printf("| car | class | 0-100 km/h | top speed | 100-0 km/h | grip |\n");
  std::printf("|---|---|---|---|---|---|\n");
  for (const game::CarTemplate& t : game::car_templates()) {
    const game::RoadTest r = game::road_test(game::spec_of(t), ground);
    std::printf("| %s | %s | %.1f s | %.0f km/h | %.1f m | %.2f g |\n", std::string(t.name).c_str(),
                std::string(game::art::car_class_label(game::class_of(t))).c_str(), r.zero_to_100_s, r.top_kmh,
                r.brake_100_m, r.grip_g);
    std::fflush(stdout);
  }
}

}  // namespace

int main() {
  print_table(eng::Surface::asphalt);
  for (const auto& [ground, name] : {std::pair{eng::Surface::grass, "grass"}, std::pair{eng::Surface::gravel, "gravel"},
                                     std::pair{eng::Surface::sand, "sand"}}) {
    std::printf("\nOn %s:\n\n", name);
    print_table(ground);
  }
  return 0;
}
