// The autodrive's controller on a plain line: it sets off, steers back to the
// line and stands on the handbrake at the end.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/career/parking_autodrive.h"

namespace {

class Driver : public ::testing::Test {
 protected:
  Driver() {
    route = &world.create("route").add<game::ParkingRoute>();
    for (int i = 0; i <= 30; ++i) route->line.push_back({0, 0, static_cast<float>(i)});
    route->speed_limit.assign(route->line.size(), 99);
  }
  game::DriveCommand drive(eng::Vec3 at, float speed, eng::Vec3 facing = {0, 0, 1}) {
    game::CarState car;
    car.position = at;
    car.forward = facing;
    car.speed = speed;
    std::size_t nearest = 0;
    return game::follow_line(car, *route, nearest);
  }
  eng::World world;
  game::ParkingRoute* route = nullptr;
};

TEST_F(Driver, SetsOffStraightAlongTheLine) {
  const game::DriveCommand c = drive({0, 0, 0}, 0);
  EXPECT_GT(c.vertical, 0.2f);
  EXPECT_NEAR(c.horizontal, 0, 0.01f);
  EXPECT_FALSE(c.handbrake);
}

TEST_F(Driver, SteersBackTowardsTheLine) {
  EXPECT_GT(drive({-1.5f, 0, 10}, 6).horizontal, 0.1f);  // left of the line: steer right
  EXPECT_LT(drive({1.5f, 0, 10}, 6).horizontal, -0.1f);
}

TEST_F(Driver, BrakesAsTheBayComesUpAndHoldsTheHandbrakeThere) {
  EXPECT_LT(drive({0, 0, 27}, 8).vertical, 0);
  EXPECT_TRUE(drive({0, 0, 29.9f}, 0.1f).handbrake);
}

TEST_F(Driver, SlowsForALimitAhead) {
  for (std::size_t i = 12; i < 20; ++i) route->speed_limit[i] = 3;
  EXPECT_LT(drive({0, 0, 8}, 8).vertical, 0);
}

}  // namespace
