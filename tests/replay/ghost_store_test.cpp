/*
 * Checks that a ghost, a replay with car poses sampled along it, survives encoding and decoding,
 * that spoiled bytes are refused with a fitting message, and that some runs get a ghost file name
 * while others get none. The encoding tests start from sample(), whose run and poses agree with
 * each other, so a refusal row has to break just one thing. Rows supply the data and the
 * parameterised test bodies do the checking.
 */
#include "game/replay/ghost_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace game::replay {
namespace {

Ghost sample() {
  Ghost g;
  g.replay.game_version = "1.1";
  g.replay.setup = {RunKind::career, 5, 3, 2, -1, -1, 0, 42};
  InputTrack track;
  for (int i = 0; i < 120; ++i) track.record({1, 0, 0.25f, 0});
  g.replay.steps = track.steps();
  g.replay.track = track.bytes();
  g.replay.checkpoints = {1, 2};
  g.replay.finished = true;
  g.replay.finish_ms = 2400;
  // One pose falls on step 0 and on each further multiple of kPoseSteps below 120. The pose count
  // thus follows from the step count, which the decoder insists on.
  for (std::uint32_t s = 0; s < g.replay.steps; s += kPoseSteps)
    g.poses.push_back({{static_cast<float>(s), 0.5f, 1}, {0, 0.1f, 0, 0.995f}});
  return g;
}

TEST(GhostFile, ReadsBackItsRunAndPoses) {
  const Ghost g = sample();
  auto back = decode_ghost(encode_ghost(g), "1.1");
  // googletest evaluates the streamed text only when the check fails, so std::get<ReadError> does
  // not throw on a good read.
  ASSERT_TRUE(std::holds_alternative<Ghost>(back)) << std::get<ReadError>(back).message;
  const Ghost& b = std::get<Ghost>(back);
  EXPECT_EQ(b.replay.setup, g.replay.setup);
  EXPECT_EQ(b.replay.finish_ms, g.replay.finish_ms);
  ASSERT_EQ(b.poses.size(), g.poses.size());
  EXPECT_EQ(b.poses.back().position, g.poses.back().position);
}

struct GhostRefusal {
  std::string name;
  // Gets both the ghost and its bytes: a row either edits the bytes in place or changes the ghost
  // and encodes it again, so that the change sits behind a matching check sum.
  std::function<void(Ghost&, std::vector<std::uint8_t>&)> spoil;
  std::string message_part;
};
class GhostRefused : public testing::TestWithParam<GhostRefusal> {};

TEST_P(GhostRefused, WithAMessage) {
  Ghost g = sample();
  std::vector<std::uint8_t> bytes = encode_ghost(g);
  GetParam().spoil(g, bytes);
  auto r = decode_ghost(bytes, "1.1");
  ASSERT_TRUE(std::holds_alternative<ReadError>(r));
  EXPECT_NE(std::get<ReadError>(r).message.find(GetParam().message_part), std::string::npos)
      << std::get<ReadError>(r).message;
}

INSTANTIATE_TEST_SUITE_P(
    Files, GhostRefused,
    testing::Values(GhostRefusal{"a_replay_file_instead", [](Ghost& g, auto& b) { b = encode(g.replay); },
                                 "not a Kerbside ghost"},
                    GhostRefusal{"flipped_byte", [](Ghost&, auto& b) { b[b.size() - 30] ^= 1; }, "check sum"},
                    GhostRefusal{"more_poses_than_steps",
                                 [](Ghost& g, auto& b) {
                                   // Five poses are added while replay.steps stays at 120, so the
                                   // two counts no longer fit.
                                   g.poses.resize(g.poses.size() + 5);
                                   b = encode_ghost(g);
                                 },
                                 "poses do not match"},
                    GhostRefusal{"a_pose_not_a_number",
                                 [](Ghost& g, auto& b) {
                                   g.poses[0].position.x = NAN;
                                   b = encode_ghost(g);
                                 },
                                 "not numbers"},
                    GhostRefusal{"another_game_version",
                                 [](Ghost& g, auto& b) {
                                   g.replay.game_version = "0.9";
                                   b = encode_ghost(g);
                                 },
                                 "Kerbside 0.9"}),
    [](const testing::TestParamInfo<GhostRefusal>& info) { return info.param.name; });

struct NameCase {
  std::string name;
  RunSetup setup;
  bool solo;
  std::optional<std::string> file;
};
class GhostName : public testing::TestWithParam<NameCase> {};

TEST_P(GhostName, OnePerLevelThatKeepsOne) {
  EXPECT_EQ(ghost_file_name(GetParam().setup, GetParam().solo), GetParam().file);
}

// A career name uses the second number alone (5, 3 gives career_3), a parking name both (13, 15
// gives parking_13_15). nullopt means no ghost is kept, as for free drive even when solo is true.
INSTANTIATE_TEST_SUITE_P(
    Levels, GhostName,
    testing::Values(NameCase{"solo_career_level", {RunKind::career, 5, 3}, true, "career_3.kbghost"},
                    NameCase{"career_race", {RunKind::career, 5, 5}, false, std::nullopt},
                    NameCase{"parking_level", {RunKind::parking, 13, 15}, true, "parking_13_15.kbghost"},
                    NameCase{"free_drive", {RunKind::free_drive, 8, 1}, true, std::nullopt},
                    NameCase{"computer_race", {RunKind::computer_race, 5, 2}, true, std::nullopt}),
    [](const testing::TestParamInfo<NameCase>& info) { return info.param.name; });

}  // namespace
}  // namespace game::replay
