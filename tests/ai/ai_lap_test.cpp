// The computer alone round each of the six tracks on each difficulty, along
// the centre line and, where races drive it, the lane to its right: it must
// finish the lap (reach its last waypoint past the finish gate), never
// leave the road and never be left stuck. Lap times go to the test's output.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/ai/race_fixture.h"

namespace {

struct Lap {
  int track;
  const char* difficulty;
  int lane;
};

class ComputerLap : public ::testing::TestWithParam<Lap> {};

TEST_P(ComputerLap, FinishesOnTheRoadWithinTwoAndAHalfMinutes) {
  test::ComputerOnTrack race(GetParam().track, GetParam().difficulty, GetParam().lane);
  const game::TrackRow& row = game::race_tracks()[static_cast<std::size_t>(GetParam().track)];
  race.run(1);  // settle on the grid
  race.manager->isgo = true;
  float t = 0, worst = 0;
  const float road = row.width / 2 + 0.8f + 1.5f;  // kerb and a wheel's width onto the verge
  while (!race.driver->finished() && t < 180) {
    race.run(0.5f);
    t += 0.5f;
    worst = std::max(worst, race.off_centre());
    ASSERT_LT(race.off_centre(), road) << "left the road at " << t << " s";
  }
  ASSERT_TRUE(race.driver->finished()) << "still driving after " << t << " s, waypoint "
                                       << race.driver->current_waypoint();
  std::printf("lap %s %s lane %d: %.1f s, widest %.1f m off the centre line\n", std::string(row.name).c_str(),
              GetParam().difficulty, GetParam().lane, t, worst);
  RecordProperty("lap_seconds", std::to_string(t));
  EXPECT_GT(t, 30);
  EXPECT_LT(t, 150);  // the easiest computer is well behind a good driver's 2 minutes
}

// The tracks whose races drive the lane right of the centre: Harbour Coast
// (the stand-in race on it), Night Circuit and Stadium Oval (the career races).
bool drives_lane(int track) { return track == 1 || track == 4 || track == 5; }

std::vector<Lap> every_lap() {
  std::vector<Lap> laps;
  for (int track = 0; track < game::kTrackCount; ++track)
    for (const char* d : {"easylite", "easy", "medium", "hard"}) {
      laps.push_back({track, d, 0});
      if (drives_lane(track)) laps.push_back({track, d, 1});
    }
  return laps;
}

INSTANTIATE_TEST_SUITE_P(Tracks, ComputerLap, ::testing::ValuesIn(every_lap()), [](const auto& info) {
  return "track" + std::to_string(info.param.track) + "_" + info.param.difficulty + "_lane" +
         std::to_string(info.param.lane);
});

}  // namespace
