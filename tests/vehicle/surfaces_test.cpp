// The ground under the wheels: a hatchback, the saloon (four-wheel drive, as
// the off-roader) and an off-roader road-tested on every surface. Leaving the road costs every car time, and the
// off-roader, its tread made for loose ground, loses less of its tarmac
// figures there than the road cars do; the kerb drives like the road. Off the
// road the off-roaders earn their place against the road cars: none is beaten
// at everything, on the road and on grass, by a road car costing no more.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "game/garage/car_templates.h"
#include "game/garage/garage_catalogue.h"
#include "game/garage/road_test.h"
#include "tests/vehicle/roster_rules.h"

namespace {

using test::beats_somewhere;
using test::is_off_roader;
using test::price_in;

using eng::Surface;

constexpr int kHatchback = 2, kSaloon = 6, kJeep = 11;

const game::RoadTest& figures(int car, Surface ground) {
  static std::map<std::pair<int, Surface>, game::RoadTest> kept;
  auto it = kept.find({car, ground});
  if (it == kept.end()) {
    const game::RoadTest r =
        game::road_test(game::spec_of(game::car_templates()[static_cast<std::size_t>(car)]), ground);
    it = kept.emplace(std::make_pair(car, ground), r).first;
  }
  return it->second;
}

// How much of its tarmac figures a car keeps on `ground` (1 all of it): the
// inverse of its 0-100 km/h time and of the distance it stops in, and the grip
// it corners with. (The cornering figure is the best yaw a car holds; a
// rear-driven car on loose ground spins under power and reads high, so the
// sports cars are left out of this table.)
struct Kept {
  float pull, braking, grip;
};

Kept kept_on(int car, Surface ground) {
  const game::RoadTest& road = figures(car, Surface::asphalt);
  const game::RoadTest& off = figures(car, ground);
  return {road.zero_to_100_s / off.zero_to_100_s, road.brake_100_m / off.brake_100_m, off.grip_g / road.grip_g};
}

std::string surface_name(Surface s) {
  switch (s) {
    case Surface::asphalt: return "asphalt";
    case Surface::kerb: return "kerb";
    case Surface::grass: return "grass";
    case Surface::gravel: return "gravel";
    case Surface::sand: return "sand";
  }
  return "?";
}

class LooseGround : public ::testing::TestWithParam<Surface> {};

TEST_P(LooseGround, CostsEveryCarTimeAndTheOffRoaderLeast) {
  const Surface ground = GetParam();
  for (const int car : {kHatchback, kSaloon, kJeep}) {
    const Kept k = kept_on(car, ground);
    EXPECT_LT(k.pull, 0.97f) << "car " << car;
    EXPECT_LT(k.braking, 0.9f) << "car " << car;
    EXPECT_LT(k.grip, 0.9f) << "car " << car;
  }
  const Kept jeep = kept_on(kJeep, ground);
  for (const int car : {kHatchback, kSaloon}) {
    const Kept road_car = kept_on(car, ground);
    EXPECT_GT(jeep.pull, road_car.pull + 0.05f) << "against car " << car;
    EXPECT_GT(jeep.braking, road_car.braking + 0.1f) << "against car " << car;
    EXPECT_GT(jeep.grip, road_car.grip + 0.1f) << "against car " << car;
  }
}

INSTANTIATE_TEST_SUITE_P(Surfaces, LooseGround, ::testing::Values(Surface::grass, Surface::gravel, Surface::sand),
                         [](const auto& info) { return surface_name(info.param); });

TEST(Surfaces, TheKerbDrivesLikeTheRoad) {
  const game::RoadTest& road = figures(kHatchback, Surface::asphalt);
  const game::RoadTest& kerb = figures(kHatchback, Surface::kerb);
  EXPECT_FLOAT_EQ(kerb.zero_to_100_s, road.zero_to_100_s);
  EXPECT_FLOAT_EQ(kerb.brake_100_m, road.brake_100_m);
  EXPECT_FLOAT_EQ(kerb.grip_g, road.grip_g);
}

TEST(Surfaces, NoOffRoaderIsBeatenOnAndOffTheRoadByARoadCarThatCostsNoMore) {
  int compared = 0;
  for (const game::garage::Currency currency : {game::garage::Currency::cash, game::garage::Currency::gold}) {
    for (int a = 0; a < game::kRosterSize; ++a) {
      const auto price_a = price_in(currency, a);
      if (!is_off_roader(a) || !price_a || *price_a == 0) continue;
      for (int b = 0; b < game::kRosterSize; ++b) {
        const auto price_b = price_in(currency, b);
        if (is_off_roader(b) || !price_b || *price_b > *price_a) continue;
        ++compared;
        const bool on_road = beats_somewhere(figures(a, Surface::asphalt), figures(b, Surface::asphalt));
        const bool on_grass = beats_somewhere(figures(a, Surface::grass), figures(b, Surface::grass));
        EXPECT_TRUE(on_road || on_grass) << "off-roader " << a << " (" << *price_a << " "
                                         << game::garage::currency_key(currency)
                                         << ") is beaten on and off the road by car " << b << " (" << *price_b << ")";
      }
    }
  }
  EXPECT_GT(compared, 0) << "the prices were read";
}

}  // namespace
