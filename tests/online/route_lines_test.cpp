// The server witnesses finishes on the routes' lines as the protocol gives
// them; the game lays its routes from its tracks. The two must agree.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "game/ai/race_tracks.h"
#include "game/scenes/scenes.h"
#include "protocol/route_lines.h"

namespace {

// The game's own lines of a route: halfway between the grid and the finish
// gate, and the gate; each reaching past the kerbs by a car's width and more.
protocol::RouteLines game_lines(int route) {
  const game::TrackRow& row = game::race_tracks()[static_cast<std::size_t>(game::track_of_route(route))];
  const game::TrackLine line = game::sample_line(row);
  const float race = line.length - game::kFinishBeforeGrid;
  const auto ground = [&](float s) {
    const game::LinePoint p = line.at(s);
    const float f = std::hypot(p.forward.x, p.forward.z);
    return protocol::GroundLine{p.position.x,    p.position.y,    p.position.z,
                                p.forward.x / f, p.forward.z / f, line.width / 2 + 6};
  };
  return {ground(race / 2), ground(race), race / 2, race / 2};
}

void print(const protocol::RouteLines& l) {
  const auto g = [](const protocol::GroundLine& x) {
    std::printf("{%.2ff, %.2ff, %.2ff, %.4ff, %.4ff, %.2ff}", x.x, x.y, x.z, x.forward_x, x.forward_z, x.half_width);
  };
  std::printf("    {");
  g(l.halfway);
  std::printf(", ");
  g(l.finish);
  std::printf(", %.1ff, %.1ff},\n", l.grid_to_halfway, l.halfway_to_finish);
}

void expect_near(const protocol::GroundLine& got, const protocol::GroundLine& want) {
  EXPECT_NEAR(got.x, want.x, 0.05f);
  EXPECT_NEAR(got.y, want.y, 0.05f);
  EXPECT_NEAR(got.z, want.z, 0.05f);
  EXPECT_NEAR(got.forward_x, want.forward_x, 0.001f);
  EXPECT_NEAR(got.forward_z, want.forward_z, 0.001f);
  EXPECT_NEAR(got.half_width, want.half_width, 0.1f);
}

TEST(RouteLines, TheServersLinesAreTheGamesOwn) {
  for (int route = 0; route < protocol::kRouteCount; ++route) {
    SCOPED_TRACE(route);
    const protocol::RouteLines want = game_lines(route);
    const protocol::RouteLines* got = protocol::route_lines(route);
    ASSERT_NE(got, nullptr);
    expect_near(got->halfway, want.halfway);
    expect_near(got->finish, want.finish);
    EXPECT_NEAR(got->grid_to_halfway, want.grid_to_halfway, 0.1f);
    EXPECT_NEAR(got->halfway_to_finish, want.halfway_to_finish, 0.1f);
    if (HasFailure()) print(want);  // the row as it should read
  }
  EXPECT_EQ(protocol::route_lines(-1), nullptr);
  EXPECT_EQ(protocol::route_lines(protocol::kRouteCount), nullptr);
}

TEST(RouteLines, OnlyAMoveAcrossTheLineTheRacesWayCrossesIt) {
  const protocol::GroundLine line{10, 0, 20, 0, 1, 5};  // across the road at z = 20, racing towards +z
  EXPECT_TRUE(protocol::crosses_forward(line, 10, 19, 10, 21));
  EXPECT_TRUE(protocol::crosses_forward(line, 6, 18, 13, 22)) << "at an angle, within the reach";
  EXPECT_FALSE(protocol::crosses_forward(line, 10, 21, 10, 19)) << "the wrong way";
  EXPECT_FALSE(protocol::crosses_forward(line, 30, 19, 30, 21)) << "beside the road";
  EXPECT_FALSE(protocol::crosses_forward(line, 10, 10, 10, 19.9f)) << "short of it";
}

}  // namespace
