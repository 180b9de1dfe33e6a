// The six tracks as data: closed, smooth lines of the right length, no corner
// tighter than its row says, grid, gate and waypoints on the road, braking
// zones before the corners, and six different looks.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "game/ai/race_tracks.h"

namespace {

using game::race_tracks;
using game::TrackLine;

// The parameter is a track's index. Each call of line() samples the row again, so the tests keep
// the result in a local.
class EachTrack : public ::testing::TestWithParam<int> {
 protected:
  const game::TrackRow& row() const { return race_tracks()[static_cast<std::size_t>(GetParam())]; }
  TrackLine line() const { return game::sample_line(row()); }
};

// Leaves height out, so a slope does not lengthen a gap.
float flat_distance(eng::Vec3 a, eng::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

TEST_P(EachTrack, IsAClosedEvenlySampledLoopOfRaceLength) {
  const TrackLine l = line();
  // Stops here on a short or empty line, for which the loop below would prove little or nothing.
  ASSERT_GT(l.points.size(), 100u);
  for (std::size_t i = 0; i < l.points.size(); ++i) {
    const auto& a = l.points[i];
    // The remainder pairs the last point with the first, so a loop that fails to close shows up as
    // a gap or a kink.
    const auto& b = l.points[(i + 1) % l.points.size()];
    EXPECT_LT(flat_distance(a.position, b.position), 4.5f) << "gap after point " << i;
    // For unit vectors 0.95 is a turn of about 18 degrees between neighbours.
    EXPECT_GT(dot(a.forward, b.forward), 0.95f) << "kink after point " << i;
  }
  // A good driver at 70 to 110 km/h on average takes 40 s to 2 min.
  EXPECT_GT(l.length, 850);
  EXPECT_LT(l.length, 2600);
}

TEST_P(EachTrack, NoCornerIsTighterThanItsRowAndTheLineNeverCrossesItself) {
  const TrackLine l = line();
  float tightest = 1e9f;
  for (const auto& c : row().corners) tightest = std::min(tightest, c.radius);
  // Curvature is one over the radius, so the smallest radius sets the largest value allowed: a 20
  // m corner allows 0.05, plus a little for rounding.
  for (const auto& p : l.points) EXPECT_LE(std::abs(p.curvature), 1 / tightest + 1e-4f);
  // Points far apart along the line stay a road's width and both verges apart.
  const float apart = row().width + 30;
  // Taking every third point in both loops leaves about a ninth of the pairs to compare.
  for (std::size_t i = 0; i < l.points.size(); i += 3) {
    for (std::size_t j = i + 1; j < l.points.size(); j += 3) {
      float along = std::abs(l.points[j].s - l.points[i].s);
      // The shorter way round the loop counts: on a 1000 m line, points at 50 m and 950 m are 100
      // m apart, not 900.
      along = std::min(along, l.length - along);
      // Neighbours along the road are close on the ground as well, so they are left out. With a 10
      // m road, apart is 40 and pairs less than 80 m along the line are skipped.
      if (along < 2 * apart) continue;
      EXPECT_GT(flat_distance(l.points[i].position, l.points[j].position), apart)
          << "at " << l.points[i].s << " m and " << l.points[j].s << " m";
    }
  }
}

TEST_P(EachTrack, HeightAndBankingStayDrivable) {
  const TrackLine l = line();
  for (std::size_t i = 0; i < l.points.size(); ++i) {
    const auto& a = l.points[i];
    const auto& b = l.points[(i + 1) % l.points.size()];
    // Rise over ground distance: at most 8 m of climb or fall in 100 m.
    EXPECT_LT(std::abs(b.position.y - a.position.y) / flat_distance(a.position, b.position), 0.08f)
        << "steep at " << a.s;
    EXPECT_LE(std::abs(a.bank), 10);
    EXPECT_NEAR(a.right.length(), 1, 1e-3f);
    // Banked into the corner: the inside edge is the lower one.
    if (std::abs(a.curvature) > 1e-4f && std::abs(a.bank) > 1) {
      // A positive product means that bank and curvature have the same sign. Nearly straight or
      // nearly flat points are passed over, as their sign says little.
      EXPECT_GT(a.bank * a.curvature, 0) << "at " << a.s;
    }
  }
}

TEST_P(EachTrack, GridGateAndWaypointsLieOnTheRoadInRaceOrder) {
  const TrackLine l = line();
  const game::GridPose player = game::grid_slot(l, 0), computer = game::grid_slot(l, 1);
  EXPECT_NEAR(flat_distance(player.position, computer.position), row().width / 2, 0.01f);
  EXPECT_NEAR(player.yaw, computer.yaw, 0.01f);
  const game::GridPose gate = game::finish_gate(l);
  EXPECT_NEAR(flat_distance(gate.position, l.at(0).position), game::kFinishBeforeGrid, 0.5f);
  const auto wps = game::waypoint_line(l, 2);
  ASSERT_GT(wps.size(), 50u);
  EXPECT_GT(flat_distance(wps.back(), gate.position), 20) << "the last waypoint lies well past the gate";
  for (const auto& w : wps) {
    // Measured to the sampled points and not to the curve between them, so the distance can only
    // come out too large and the check is the stricter for it.
    float nearest = 1e9f;
    for (const auto& p : l.points) nearest = std::min(nearest, flat_distance(w, p.position));
    EXPECT_LT(nearest, row().width / 2);
  }
}

TEST_P(EachTrack, BrakingZonesEndJustInsideACornerAndAllowTheCornersSpeed) {
  const TrackLine l = line();
  const auto zones = game::brake_zones(l);
  EXPECT_FALSE(zones.empty());
  for (const auto& z : zones) {
    // A zone may not wrap: one that ran through the start of the loop and ended at a smaller
    // distance than it began would fail here.
    EXPECT_LT(z.from_s, z.to_s);
    EXPECT_GT(std::abs(l.at(z.to_s).curvature), 1e-4f) << "zone ending at " << z.to_s << " m is not in a corner";
    EXPECT_GT(z.corner_kmh, 40);
    EXPECT_LT(z.corner_kmh, 120);
    EXPECT_GT(z.braking, 0);
  }
}

// GoogleTest takes only letters, digits and underscores in these names, so the spaces go; the
// names must still differ from one another.
INSTANTIATE_TEST_SUITE_P(Tracks, EachTrack, ::testing::Range(0, game::kTrackCount), [](const auto& info) {
  std::string name(race_tracks()[static_cast<std::size_t>(info.param)].name);
  std::erase(name, ' ');
  return name;
});

TEST(RaceTracks, SixLooksFourSoloTracksTwoRacingTracksObstaclesOnTwoAndThree) {
  std::set<game::TrackLook> looks;
  for (int t = 0; t < game::kTrackCount; ++t) {
    const auto& row = race_tracks()[static_cast<std::size_t>(t)];
    looks.insert(row.look);
    EXPECT_EQ(row.racing, t >= 4) << row.name;
    EXPECT_EQ(!row.hurdles.empty(), t == 2 || t == 3) << row.name;
  }
  // A set drops duplicates, so six entries mean that no two of the six tracks share a look.
  EXPECT_EQ(looks.size(), 6u);
}

// Distances outside the line count round it: on a 1000 m loop -10 is 990 and 1005 is 5.
TEST(RaceTracks, PointsAlongTheLineWrapRoundTheLoop) {
  const TrackLine l = game::sample_line(race_tracks()[5]);
  EXPECT_NEAR(flat_distance(l.at(-10).position, l.at(l.length - 10).position), 0, 1e-3f);
  EXPECT_NEAR(flat_distance(l.at(l.length + 5).position, l.at(5).position), 0, 1e-3f);
}

}  // namespace
