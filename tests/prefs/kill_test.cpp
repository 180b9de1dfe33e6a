// A process killed at any moment loses at most the frame in progress, never
// tears a frame apart and never damages the file.
#include "engine/prefs/pref_store.h"

#include "killed_child.h"
#include "temp_dir.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <thread>

namespace {

using prefs_test::TempDirTest;
using Clock = std::chrono::steady_clock;

using prefs_test::Child;

// Last complete 4-byte frame number the writer reported (0 when none).
std::int32_t last_reported_frame(Child& child) {
  std::int32_t last = 0;
  const std::string reported = prefs_test::output_of(child);
  for (std::size_t at = 0; at + 4 <= reported.size(); at += 4) std::memcpy(&last, reported.data() + at, 4);
  return last;
}

struct Stored {
  std::string integrity;
  std::int32_t frame = 0;
  bool frame_consistent = true;
  std::string detail;
};

// Reads the file the way the next start would find it (WAL recovery included),
// read-only, so the WAL a kill left stays for the next writer to deal with,
// as it would be for the next game. A writer killed before it created the
// file left nothing: an empty profile, which is only a loss when a frame had
// already been promised.
Stored inspect(const std::filesystem::path& file) {
  Stored s;
  if (!std::filesystem::exists(file)) {
    s.integrity = "ok";
    return s;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    s.integrity = std::string("cannot open: ") + sqlite3_errmsg(db);
    sqlite3_close(db);
    return s;
  }
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) s.integrity += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  sqlite3_finalize(st);
  std::string frame_text;
  bool have_frame = false;
  std::vector<std::int64_t> ks;
  sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr);
  while (st && sqlite3_step(st) == SQLITE_ROW) {
    std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    if (key == "frame") {
      s.frame = sqlite3_column_int(st, 1);
      have_frame = true;
    } else if (key == "text") {
      frame_text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    } else {
      ks.push_back(sqlite3_column_int64(st, 1));
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  if (!have_frame) {
    s.frame_consistent = ks.empty() && frame_text.empty();
    return s;
  }
  s.frame_consistent = ks.size() == 8 && frame_text == std::to_string(s.frame);
  for (auto k : ks) s.frame_consistent = s.frame_consistent && k == s.frame;
  if (!s.frame_consistent) {
    s.detail = fmt::format("frame {} text '{}' k* {}", s.frame, frame_text, fmt::join(ks, ","));
  }
  return s;
}

std::uintmax_t size_or_zero(const std::filesystem::path& file) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  return ec ? 0 : size;
}

// Waits `how_long` while watching the size of `wal`; returns the largest seen.
std::uintmax_t watch_wal(const std::filesystem::path& wal, std::chrono::microseconds how_long) {
  const auto until = Clock::now() + how_long;
  std::uintmax_t largest = size_or_zero(wal);
  while (Clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::microseconds(500));
    largest = std::max(largest, size_or_zero(wal));
  }
  return largest;
}

// CI kills the writer 40 times within 15 s; scripts/soak sets
// KERBSIDE_SOAK_KILLS (1000) and has no time limit, counting every fault
// instead of stopping at the first, and prints the figures.
struct KillPlan {
  int runs = 40;
  std::chrono::seconds budget{15};
  bool soak = false;
};

KillPlan kill_plan() {
  KillPlan plan;
  if (const char* soak = std::getenv("KERBSIDE_SOAK_KILLS"); soak && std::atoi(soak) > 0) {
    plan = {std::atoi(soak), std::chrono::hours(24), true};
  }
  return plan;
}

TEST_F(TempDirTest, KilledWriterLosesAtMostTheFrameInProgress) {
  const KillPlan plan = kill_plan();
  const auto deadline = Clock::now() + plan.budget;
  std::mt19937 rng(20240601);
  // Kill moments spread over opening and the first commits (even runs) and a
  // writer that has lived past the first 250 ms checkpoint ticks (odd runs).
  std::uniform_int_distribution<int> early_us(0, 120000);
  std::uniform_int_distribution<int> late_us(260000, 560000);
  std::int32_t previous = 0;
  int done = 0, corrupt = 0, torn = 0, lost = 0, extra = 0;
  std::uintmax_t largest_wal = 0;
  const std::filesystem::path wal = file().string() + "-wal";
  for (; done < plan.runs && Clock::now() < deadline; ++done) {
    Child child = prefs_test::spawn_child(PREFS_KILL_CHILD, dir);
    ASSERT_GT(child.pid, 0);
    largest_wal =
        std::max(largest_wal, watch_wal(wal, std::chrono::microseconds(done % 2 ? late_us(rng) : early_us(rng))));
    const int status = prefs_test::kill_and_wait(child);
    largest_wal = std::max(largest_wal, size_or_zero(wal));
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited by itself with status " << status;
    const std::int32_t reported = last_reported_frame(child);

    const Stored s = inspect(file());
    const std::int32_t promised = std::max(previous, reported);
    corrupt += s.integrity != "ok";
    torn += !s.frame_consistent;
    lost += s.frame < promised;
    extra += s.frame > promised + 1;
    if (!plan.soak) {
      ASSERT_EQ(s.integrity, "ok") << "run " << done;
      ASSERT_TRUE(s.frame_consistent) << "run " << done << ": " << s.detail;
      ASSERT_GE(s.frame, promised) << "run " << done << ": a committed frame was lost";
      ASSERT_LE(s.frame, promised + 1) << "run " << done << ": more than the frame in progress appeared";
    }
    previous = std::max(previous, s.frame);
    if (plan.soak && (done + 1) % 100 == 0) {
      std::printf("soak: %d kills, %d corrupt files, %d torn frames, %d lost committed frames, largest WAL %ju bytes\n",
                  done + 1, corrupt, torn, lost, largest_wal);
      std::fflush(stdout);
    }
  }
  if (plan.soak) {
    std::printf(
        "soak: %d kills in all: %d corrupt files, %d torn frames, %d lost committed frames, %d frames beyond "
        "the one in progress; largest WAL seen %ju bytes (bound %jd); last frame %d\n",
        done, corrupt, torn, lost, extra, largest_wal, static_cast<std::intmax_t>(eng::PrefDb::wal_bound_bytes),
        previous);
  }
  EXPECT_EQ(corrupt + torn + lost + extra, 0);
  // A writer far faster than a game, killed over and over, still keeps the WAL bounded.
  EXPECT_LE(largest_wal, static_cast<std::uintmax_t>(eng::PrefDb::wal_bound_bytes));
  EXPECT_GE(done, plan.soak ? plan.runs : 10) << "too few kills in the time allowed";
  EXPECT_GT(previous, 0) << "no frame was ever committed";

  eng::PrefStore store;
  EXPECT_EQ(store.open(dir).outcome, eng::PrefOpenResult::Outcome::loaded);
  EXPECT_EQ(store.get_int("frame"), previous);
}

}  // namespace
