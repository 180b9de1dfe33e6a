// The fuel bar: a new profile's first fill, segments by points, the refill.
#include "game/career/fuel_management.h"

#include <gtest/gtest.h>

#include "career_fixture.h"
#include "game/ads/ads_manager.h"
#include "game/ads/reward.h"
#include "game/ads/reward_payees.h"
#include "game/profile/pref_keys.h"

namespace {

using career_test::FreshWorld;

// Builds a bar of ten segments over an in-memory profile and compares the filled segments with the
// fuel points stored there. Points have to be stored before build(), whose single tick lets the
// component start and read them. After that the tests look at the fills, at the points written
// back and at the published payee of the fuel reward.
class FuelBar : public FreshWorld {
 protected:
  void build(float starting_fill = 0) {
    eng::GameObject& bar_object = world.create("fuel_bar");
    bar = &bar_object.add<game::FuelManagement>();
    for (int i = 0; i < 10; ++i) {
      eng::Image& segment = world.create("segment", &bar_object).add<eng::Image>();
      segment.fill_method = eng::FillMethod::horizontal;
      segment.set_fill_amount(starting_fill);
      bar->fuel_filled_img.push_back(&segment);
    }
    run_seconds(1.0 / 60);
  }
  // Counts whole segments only: one left at a scene fill of 0.25 adds nothing.
  int full_segments() const {
    int n = 0;
    for (auto& s : bar->fuel_filled_img) n += s->fill_amount() >= 1;
    return n;
  }
  game::FuelManagement* bar = nullptr;
};

TEST_F(FuelBar, ANewProfileGetsOneHundredAndAFullBar) {
  build();
  EXPECT_EQ(store.get_int(pref_keys::fuel_points), 100);
  EXPECT_EQ(full_segments(), 10);
}

struct FuelCase {
  int points;
  int full;
};
class FuelTable : public FuelBar, public ::testing::WithParamInterface<FuelCase> {};
TEST_P(FuelTable, FillsTenPointsASegment) {
  // Storing 0 differs from storing nothing: 0 stays 0 with an empty bar, while a missing key is
  // given 100.
  store.set_int(pref_keys::fuel_points, GetParam().points);
  build();
  EXPECT_EQ(full_segments(), GetParam().full);
  EXPECT_EQ(store.get_int(pref_keys::fuel_points), GetParam().points);  // a stored value is never replaced
}
INSTANTIATE_TEST_SUITE_P(Points, FuelTable,
                         ::testing::Values(FuelCase{35, 3}, FuelCase{9, 0}, FuelCase{10, 1}, FuelCase{0, 0},
                                           FuelCase{-5, 0}, FuelCase{120, 10}),
                         [](const auto& info) {
                           const int p = info.param.points;
                           // Test names may hold only letters, digits and underscores, so -5
                           // becomes minus5.
                           return p < 0 ? "minus" + std::to_string(-p) : "points" + std::to_string(p);
                         });

TEST_F(FuelBar, LowFuelLeavesTheSceneFillOfTheOtherSegments) {
  store.set_int(pref_keys::fuel_points, 35);
  build(0.25f);
  // With 35 points the first three segments are full. Index 3 is the next one, and the 5 points
  // left over must not change its fill.
  EXPECT_FLOAT_EQ(bar->fuel_filled_img[3]->fill_amount(), 0.25f);
}

TEST_F(FuelBar, TheRewardedRefillAtOneHundredGivesOneHundredTwenty) {
  build();
  ASSERT_EQ(game::published<game::FuelRewardPayee>::get(), bar);
  // The reward kind is set before the result call, as it would be when an advert has been watched.
  // The 20 points added give 120, yet the bar has no more than ten segments to fill.
  game::AdsManager::last_reward = game::rewarde_type::fuel_addition;
  bar->ad_fuel_result();
  EXPECT_EQ(store.get_int(pref_keys::fuel_points), 120);
  EXPECT_EQ(full_segments(), 10);
}

TEST_F(FuelBar, AGoneBarIsNoLongerThePayee) {
  build();
  world.destroy(bar->game_object());
  run_seconds(1.0 / 60);
  EXPECT_EQ(game::published<game::FuelRewardPayee>::get(), nullptr);
}

}  // namespace
