// A garage purchase is one profile transaction: a game killed at any moment
// never keeps the cash without the item or the item without the cash.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/prefs/pref_store.h"
#include "game/profile/pref_keys.h"
#include "tests/prefs/killed_child.h"

namespace {

using prefs_test::Child;

// All runs share one profile directory, so each child goes on from the state in which the last one
// was killed. The process id in the name keeps test programs running side by side apart.
TEST(GarageKill, APurchaseIsNeverHalfStored) {
  const auto dir = std::filesystem::temp_directory_path() / ("kerbside_garage_kill_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  // The fixed seed repeats the same waits of 20 to 300 ms, though where each kill lands still
  // depends on scheduling.
  std::mt19937 rng(20261223);
  std::uniform_int_distribution<int> wait_us(20000, 300000);
  long purchases = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(12);
  int runs = 0;
  for (; runs < 24 && std::chrono::steady_clock::now() < deadline; ++runs) {
    Child child = prefs_test::spawn_child(GARAGE_KILL_CHILD, dir);
    ASSERT_GT(child.pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(wait_us(rng)));
    const int status = prefs_test::kill_and_wait(child);
    // The child loops forever unless a purchase or a write fails, so a normal exit means an error.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the buyer stopped by itself with status " << status;
    purchases += static_cast<long>(prefs_test::output_of(child).size());  // a byte a purchase

    eng::PrefStore store;
    store.open(dir);
    if (!store.has_key(pref_keys::cash)) continue;  // killed before its first commit
    const bool car = store.get_int(pref_keys::car_n(4)) == 1;
    const bool paint = store.get_int(pref_keys::sold_n(2)) == 700;
    const bool decal = store.get_int(pref_keys::solddecal_n(1)) == 500;
    EXPECT_EQ(paint, decal) << "run " << runs << ": the cart was split";
    // Adds the price of each owned item back to the cash. Killed just after buying the cart, the
    // profile holds 98800 + 700 + 500 = 100000; just after the car, 60000 + 40000.
    const int held = store.get_int(pref_keys::cash) + (car ? 40000 : 0) + (paint ? 700 : 0) + (decal ? 500 : 0);
    ASSERT_EQ(held, 100000) << "run " << runs << ": cash " << store.get_int(pref_keys::cash) << " car " << car
                            << " paint " << paint << " decal " << decal;
  }
  EXPECT_GE(runs, 8);
  EXPECT_GT(purchases, 0) << "no purchase ever completed";
  std::filesystem::remove_all(dir);
}

}  // namespace
