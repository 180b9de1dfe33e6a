/*
 * Checks the replay format in memory and on disk: a round trip, a table of spoiled files that must
 * be refused with a telling message, and a write and read through a real folder. Spoiled rows
 * start from the bytes of sample() and some patch them by offset, so they depend on that replay's
 * exact contents. Rows aimed at checks behind the check sum call reseal() after the patch.
 */
#include "game/replay/replay_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace game::replay {
namespace {

Replay sample() {
  Replay r;
  r.game_version = "1.1";
  // The last number has eight different bytes, so a wrong byte order shows up in the round trip.
  r.setup = {RunKind::parking, 12, 20, 3, 5, -1, 2, 0x1234'5678'9abc'def0ull};
  r.finished = true;
  r.finish_ms = 41250;
  InputTrack track;
  for (int i = 0; i < 260; ++i) track.record({i < 100 ? 1.0f : 0.0f, i >= 200 ? 1.0f : 0.0f, (i % 50) / 50.0f, 0});
  r.steps = track.steps();
  r.track = track.bytes();
  r.checkpoints = {11, 22, 33, 44, 55};
  return r;
}

TEST(ReplayFile, ReadsBackWhatWasWritten) {
  const Replay r = sample();
  const ReadResult back = decode(encode(r), "1.1");
  ASSERT_TRUE(std::holds_alternative<Replay>(back)) << std::get<ReadError>(back).message;
  const Replay& b = std::get<Replay>(back);
  EXPECT_EQ(b.setup, r.setup);
  EXPECT_EQ(b.game_version, r.game_version);
  EXPECT_EQ(b.finished, r.finished);
  EXPECT_EQ(b.finish_ms, r.finish_ms);
  EXPECT_EQ(b.steps, r.steps);
  EXPECT_EQ(b.track, r.track);
  EXPECT_EQ(b.checkpoints, r.checkpoints);
}

struct Refusal {
  std::string name;
  std::function<void(std::vector<std::uint8_t>&)> spoil;
  std::string running_version;
  std::string message_part;
};

class ReplayRefused : public testing::TestWithParam<Refusal> {};

TEST_P(ReplayRefused, WithAMessageThatSaysWhy) {
  std::vector<std::uint8_t> bytes = encode(sample());
  GetParam().spoil(bytes);
  const ReadResult r = decode(bytes, GetParam().running_version);
  ASSERT_TRUE(std::holds_alternative<ReadError>(r));
  EXPECT_NE(std::get<ReadError>(r).message.find(GetParam().message_part), std::string::npos)
      << std::get<ReadError>(r).message;
}

// Re-seals the file's check sum after a change, so the reader's other checks are reached.
void reseal(std::vector<std::uint8_t>& b) {
  // This is 32-bit FNV-1a, where unsigned overflow is part of the hash. It must match the writer's
  // hash, or the resealed rows would stop at the check sum.
  std::uint32_t h = 2166136261u;
  for (std::size_t i = 0; i + 4 < b.size(); ++i) h = (h ^ b[i]) * 16777619u;
  // The last four bytes hold the hash, low byte first, and are left out of the loop above. The
  // buffer must have at least four bytes.
  for (int i = 0; i < 4; ++i) b[b.size() - 4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(h >> (8 * i));
}

// The row for another format is not resealed and still expects its own message, so the format has
// to be judged before the check sum.
INSTANTIATE_TEST_SUITE_P(
    Files, ReplayRefused,
    testing::Values(Refusal{"not_a_replay", [](auto& b) { b[0] = 'P'; }, "1.1", "not a Kerbside replay"},
                    Refusal{"empty", [](auto& b) { b.clear(); }, "1.1", "not a Kerbside replay"},
                    Refusal{"another_format", [](auto& b) { b[4] = 2; }, "1.1", "format 2"},
                    Refusal{"another_game_version", [](auto&) {}, "1.2",
                            "recorded on Kerbside 1.1, and this is Kerbside 1.2"},
                    Refusal{"one_bit_flipped", [](auto& b) { b[b.size() / 2] ^= 0x10; }, "1.1", "check sum"},
                    Refusal{"cut_short", [](auto& b) { b.resize(b.size() - 9); }, "1.1", "damaged"},
                    Refusal{"bytes_added",
                            [](auto& b) {
                              // The extra byte goes in front of the four check sum bytes, so that
                              // resealing still finds its place at the end.
                              b.insert(b.end() - 4, 7);
                              reseal(b);
                            },
                            "1.1", "end is not where"},
                    Refusal{"unknown_kind",
                            [](auto& b) {
                              // This is offset 11. The 3 in the sum is the length of the version
                              // text "1.1", so a longer version in sample() would move the offset.
                              b[4 + 2 + 2 + 3] = 9;
                              reseal(b);
                            },
                            "1.1", "level and car"},
                    Refusal{"steps_out_of_range",
                            [](auto& b) {
                              // The step count starts at offset 34, low byte first, so 0x7F in its
                              // top byte turns 260 into 2130706692.
                              const std::size_t at = 4 + 2 + 2 + 3 + 18 + 1 + 4;
                              b[at + 3] = 0x7F;
                              reseal(b);
                            },
                            "1.1", "length"}),
    [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

TEST(ReplayFile, IsWrittenWholeAndReadFromDisk) {
  const auto dir = std::filesystem::path(testing::TempDir()) / "replay_file_test";
  // Clears what an earlier run left. Nothing here makes the folder again, so write_file has to
  // create it.
  std::filesystem::remove_all(dir);
  std::string error;
  ASSERT_TRUE(write_file(dir / "run.kbreplay", sample(), error)) << error;
  EXPECT_FALSE(std::filesystem::exists(dir / "run.kbreplay.tmp"));
  const ReadResult r = read_file(dir / "run.kbreplay", "1.1");
  ASSERT_TRUE(std::holds_alternative<Replay>(r));
  const ReadResult missing = read_file(dir / "none.kbreplay", "1.1");
  ASSERT_TRUE(std::holds_alternative<ReadError>(missing));
  EXPECT_NE(std::get<ReadError>(missing).message.find("none.kbreplay"), std::string::npos);
}

}  // namespace
}  // namespace game::replay
