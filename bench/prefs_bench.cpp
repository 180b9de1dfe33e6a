// End-of-frame commit of 100 preference writes: through PrefStore, and as a
// bare SQLite transaction with the same pragmas and a prepared statement. Both
// run a PASSIVE checkpoint every 250 ms on a second connection, so the figures
// differ only by what the store adds. Counters: mean, p50, p99 and max per
// frame in microseconds.
#include "engine/prefs/pref_store.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int writes_per_frame = 100;

// The process id in the name keeps concurrent runs apart, and clearing first removes leftovers
// under a reused id. BareDb relies on this: its CREATE TABLE has no IF NOT EXISTS, so it needs a
// new file.
std::filesystem::path fresh_dir(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / fmt::format("kerbside-prefs-bench-{}-{}", name, getpid());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Built before timing starts, so formatting stays out of the figures. The same 100 keys return
// each frame: the first frame inserts rows, later ones update them.
std::vector<std::string> frame_keys() {
  std::vector<std::string> keys;
  for (int k = 0; k < writes_per_frame; ++k) keys.push_back(fmt::format("key{}", k));
  return keys;
}

void report(benchmark::State& state, std::vector<double> us) {
  if (us.empty()) return;
  std::sort(us.begin(), us.end());
  // Needs the sorted vector. With 10000 samples, q = 0.99 picks index 9900, leaving 99 slower
  // frames above it; the min keeps q = 1 in range.
  auto at = [&](double q) { return us[std::min(us.size() - 1, static_cast<std::size_t>(q * us.size()))]; };
  state.counters["mean_us"] = std::accumulate(us.begin(), us.end(), 0.0) / us.size();
  state.counters["p50_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = us.back();
}

void BM_PrefStoreFrameCommit(benchmark::State& state) {
  const auto dir = fresh_dir("store");
  const auto keys = frame_keys();
  std::vector<double> samples;
  {
    // The inner scope destroys the store before its directory is deleted below.
    eng::PrefStore store;
    store.open(dir);
    // Counts on across frames, so a key never gets the value it already holds; 10000 frames of 100
    // writes end at 1,000,000.
    std::int32_t value = 0;
    for (auto _ : state) {
      const auto start = Clock::now();
      for (const auto& key : keys) store.set_int(key, ++value);
      store.commit_frame();
      // In seconds, as SetIterationTime expects; the samples are scaled to microseconds. Storing
      // the sample comes after the clock is read, so vector growth is not timed.
      const std::chrono::duration<double> took = Clock::now() - start;
      state.SetIterationTime(took.count());
      samples.push_back(took.count() * 1e6);
    }
  }
  report(state, std::move(samples));
  std::filesystem::remove_all(dir);
}

// The same work with nothing but SQLite.
struct BareDb {
  explicit BareDb(const std::filesystem::path& file) {
    sqlite3_open(file.c_str(), &db);
    // Must run before the upsert is prepared, which fails without the table. With
    // wal_autocheckpoint=0 a commit on this connection doesn't checkpoint; that is left to the
    // thread below.
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;"
                 "PRAGMA journal_size_limit=1048576;"
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value) WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr);
    sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                       "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                       -1, &upsert, nullptr);
    // Captures the path by value because the caller passes a temporary that is gone once
    // construction ends. The stop flag is read once per 250 ms sleep, so shutdown can wait that
    // long and still runs a last checkpoint.
    checkpointer = std::jthread([file](std::stop_token stop) {
      sqlite3* c = nullptr;
      sqlite3_open(file.c_str(), &c);
      while (!stop.stop_requested()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        sqlite3_wal_checkpoint_v2(c, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
      }
      sqlite3_close(c);
    });
  }
  ~BareDb() {
    // Assigning an empty jthread requests stop and joins, so the second connection closes first.
    // The statements must then be finalized before sqlite3_close, which refuses with SQLITE_BUSY
    // while any remain.
    checkpointer = {};
    sqlite3_finalize(begin);
    sqlite3_finalize(commit);
    sqlite3_finalize(upsert);
    sqlite3_close(db);
  }
  // One step completes each of these statements, since none returns rows; the reset readies it for
  // the next frame.
  static void run(sqlite3_stmt* s) {
    sqlite3_step(s);
    sqlite3_reset(s);
  }
  sqlite3* db = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* upsert = nullptr;
  std::jthread checkpointer;
};

void BM_BareSqliteFrameCommit(benchmark::State& state) {
  const auto dir = fresh_dir("bare");
  const auto keys = frame_keys();
  std::vector<double> samples;
  {
    BareDb bare(dir / "prefs.sqlite");
    int value = 0;
    for (auto _ : state) {
      const auto start = Clock::now();
      BareDb::run(bare.begin);
      for (const auto& key : keys) {
        // SQLITE_STATIC makes SQLite keep the pointer instead of copying, so the key must stay
        // alive and unchanged through the step; keys outlives the loop.
        sqlite3_bind_text(bare.upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(bare.upsert, 2, "int", 3, SQLITE_STATIC);
        sqlite3_bind_int(bare.upsert, 3, ++value);
        BareDb::run(bare.upsert);
      }
      BareDb::run(bare.commit);
      const std::chrono::duration<double> took = Clock::now() - start;
      state.SetIterationTime(took.count());
      samples.push_back(took.count() * 1e6);
    }
  }
  report(state, std::move(samples));
  std::filesystem::remove_all(dir);
}

BENCHMARK(BM_BareSqliteFrameCommit)->UseManualTime()->Iterations(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrefStoreFrameCommit)->UseManualTime()->Iterations(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
