/*
 * Exercises the preference store against a real file in a temporary directory: defaults, type
 * changes, pending writes, and what survives a close and a new open. The fixture opens the store
 * before each test body runs, and reopen() closes it and opens the same directory again, so later
 * reads show what reached the file. Several tests leave out commit_frame() on purpose, because
 * closing or destroying the store has to save the pending writes too. The last test opens no store
 * and checks how the profile directory follows from the environment.
 */
#include "engine/prefs/pref_store.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace eng {
namespace {

using prefs_test::TempDirTest;
using Outcome = PrefOpenResult::Outcome;

class PrefStoreTest : public TempDirTest {
 protected:
  // The close comes first because it saves the frame in progress; result then describes the second
  // open, normally loaded instead of new_profile.
  void reopen() {
    store.close();
    result = store.open(dir);
  }
  PrefStore store;
  // Must stay below store: members are initialised in declaration order, and this initialiser
  // already calls open() on it. dir belongs to the base class and so exists before both.
  PrefOpenResult result = store.open(dir);
};

// Asking for a missing key returns the default without storing it, which is why has_key and
// entries still report nothing after the reads.
TEST_F(PrefStoreTest, FreshProfileReadsDefaultsForEveryType) {
  EXPECT_EQ(result.outcome, Outcome::new_profile);
  EXPECT_TRUE(result.fresh());
  EXPECT_TRUE(std::filesystem::exists(file()));
  EXPECT_EQ(store.get_int("cash"), 0);
  EXPECT_EQ(store.get_int("cash", 100), 100);
  EXPECT_EQ(store.get_float("gamesound"), 0.0f);
  EXPECT_EQ(store.get_string("avatar_name"), "");
  EXPECT_FALSE(store.has_key("cash"));
  EXPECT_TRUE(store.entries().empty());
}

TEST_F(PrefStoreTest, OpenCreatesMissingDirectories) {
  PrefStore nested;
  auto r = nested.open(dir / "a" / "b");
  EXPECT_EQ(r.outcome, Outcome::new_profile);
  EXPECT_TRUE(std::filesystem::exists(dir / "a" / "b" / "prefs.sqlite"));
}

TEST_F(PrefStoreTest, WritesAreVisibleBeforeCommitAndSetReplacesType) {
  store.set_float("xp", 0.07f);
  EXPECT_TRUE(store.has_key("xp"));
  EXPECT_EQ(store.get_float("xp"), 0.07f);
  // The stored float 0.07 is converted on reading and truncates to 0; the entry itself stays a
  // float.
  EXPECT_EQ(store.get_int("xp"), 0);
  EXPECT_EQ(store.get_int("xp", 55), 0);  // present, so the default is not used
  store.set_int("xp", 1000);
  EXPECT_EQ(store.get_int("xp"), 1000);
  EXPECT_EQ(store.get_float("xp"), 1000.0f);
  EXPECT_EQ(store.get_string("xp"), "1000");
  EXPECT_EQ(store.entries().at(0).type(), PrefType::int_type);
  store.set_string("xp", "12 points");
  EXPECT_EQ(store.get_int("xp"), 12);
  EXPECT_EQ(store.entries().at(0).type(), PrefType::string_type);
}

TEST_F(PrefStoreTest, ValuesSurviveReopenIncludingTheLastFrameBeforeClose) {
  store.set_int("cash", 1000);
  store.set_float("gamesound", 0.5f);
  store.set_string("rank", "Learner");
  store.commit_frame();
  // Written in the frame in progress when the game quits: close() must save it.
  store.set_int("cash", 500);
  store.set_int("car1", 1);
  store.set_float("xp", 0.07f);
  reopen();
  EXPECT_EQ(result.outcome, Outcome::loaded);
  EXPECT_FALSE(result.fresh());
  EXPECT_EQ(store.get_int("cash"), 500);
  EXPECT_EQ(store.get_int("car1"), 1);
  EXPECT_EQ(store.get_float("gamesound"), 0.5f);
  EXPECT_EQ(store.get_float("xp"), 0.07f);
  EXPECT_EQ(store.get_string("rank"), "Learner");
  // Three keys were committed and two more, car1 and xp, were first written in the pending frame;
  // cash was replaced, not added.
  EXPECT_EQ(store.entries().size(), 5u);
}

// Neither commit_frame() nor close() is called here. The inner scope ends the first store before
// the second one opens the same directory.
TEST_F(PrefStoreTest, DestructorSavesPendingWrites) {
  {
    PrefStore other;
    other.open(dir / "other");
    other.set_int("fuel_points", -20);
  }
  PrefStore again;
  again.open(dir / "other");
  EXPECT_EQ(again.get_int("fuel_points"), -20);
}

TEST_F(PrefStoreTest, RepeatedWritesInAFrameCoalesceAndUnchangedWritesAreSkipped) {
  // Fifty writes to one key leave one pending entry holding the last value, so together with gold
  // the count is 2.
  for (int i = 1; i <= 50; ++i) store.set_int("cash", i);
  store.set_int("gold", 3);
  EXPECT_EQ(store.pending_writes(), 2u);
  store.commit_frame();
  EXPECT_EQ(store.pending_writes(), 0u);
  store.set_int("cash", 50);       // same value and type: nothing to save
  store.set_float("cash", 50.0f);  // same number, other type: saved
  EXPECT_EQ(store.pending_writes(), 1u);
  reopen();
  // Entries are sorted by key, so index 0 is cash and not gold. The float type proves that the
  // type-only change reached the file.
  EXPECT_EQ(store.entries().at(0).type(), PrefType::float_type);
  EXPECT_EQ(store.get_int("cash"), 50);
}

TEST_F(PrefStoreTest, KeysWithQuotesAndSqlAreStoredLiterally) {
  // The explicit length 10 (3 + 1 + 6) keeps the zero byte and what follows it; built from a plain
  // C string, this key would end at "nul".
  const std::string keys[] = {
      "it's", "\"quoted\"", "a'); DROP TABLE prefs; --", "%_*", "semi;colon", std::string("nul\0inside", 10), "ünïcode",
      ""};
  int n = 0;
  // Each key gets its own number, so two keys folded into one would show up as a wrong value when
  // they are read back.
  for (const auto& k : keys) store.set_int(k, ++n);
  store.set_string("value'key", "Robert'); DROP TABLE prefs;--");
  reopen();
  EXPECT_EQ(result.outcome, Outcome::loaded);
  n = 0;
  for (const auto& k : keys) EXPECT_EQ(store.get_int(k), ++n) << "key " << k;
  // Would be true if the key with the embedded zero byte had been cut short on its way to the
  // file.
  EXPECT_FALSE(store.has_key("nul"));
  EXPECT_EQ(store.get_string("value'key"), "Robert'); DROP TABLE prefs;--");
}

// A rejected write leaves the earlier value in place: volume keeps 0.25 after the NaN, and inf
// never becomes a key. 1e-40 is below the smallest normal float, about 1.2e-38, so it is lost if
// subnormal numbers are flushed to zero on the way.
TEST_F(PrefStoreTest, NonFiniteFloatsAreNotStoredAndTinyOnesRoundTrip) {
  store.set_float("volume", 0.25f);
  store.set_float("volume", std::numeric_limits<float>::quiet_NaN());
  store.set_float("inf", -std::numeric_limits<float>::infinity());
  store.set_float("tiny", 1e-40f);
  EXPECT_EQ(store.get_float("volume"), 0.25f);
  reopen();
  EXPECT_EQ(store.get_float("volume"), 0.25f);
  EXPECT_FALSE(store.has_key("inf"));
  EXPECT_EQ(store.get_float("tiny"), 1e-40f);
}

TEST_F(PrefStoreTest, EntriesAreSortedAndDumpLinesMatchTheDumpFormat) {
  store.set_string("rank", "Learner");
  store.set_int("cash", 1000);
  store.set_float("gamesound", 0.5f);
  store.set_float("xp", 0.07f);
  store.set_string("avatar_name", "Sam Two");
  std::vector<std::string> lines;
  for (const auto& e : store.entries()) lines.push_back(PrefStore::dump_line(e));
  // The keys were written in another order, so this checks the sorting as well. A float prints as
  // its shortest text, 0.07, not as the longer digits it has when widened to double.
  EXPECT_EQ(lines, (std::vector<std::string>{"avatar_name string Sam Two", "cash int 1000", "gamesound float 0.5",
                                             "rank string Learner", "xp float 0.07"}));
}

TEST_F(PrefStoreTest, ClosedStoreKeepsValuesInMemory) {
  store.set_int("cash", 5);
  store.close();
  EXPECT_FALSE(store.is_open());
  EXPECT_EQ(store.get_int("cash"), 5);
  store.set_int("cash", 6);
  store.commit_frame();
  EXPECT_EQ(store.get_int("cash"), 6);
  // With no file open, commit_frame() still empties the pending list, so writes after a close
  // don't pile up.
  EXPECT_EQ(store.pending_writes(), 0u);
}

TEST(PrefStoreProfileDir, FollowsXdgDataHomeThenHome) {
  const char* old_xdg = std::getenv("XDG_DATA_HOME");
  const char* old_home = std::getenv("HOME");
  // Copied because setenv may invalidate the pointers from getenv. The old pointers serve
  // afterwards just as flags for whether a variable was set, since "" can't tell unset from empty.
  std::string saved_xdg = old_xdg ? old_xdg : "", saved_home = old_home ? old_home : "";
  setenv("HOME", "/home/driver", 1);
  setenv("XDG_DATA_HOME", "/data/xdg", 1);
  EXPECT_EQ(PrefStore::default_profile_dir("somegame"), "/data/xdg/somegame");
  // A relative path doesn't count as a data home, so the result falls back to the directory under
  // HOME.
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(PrefStore::default_profile_dir("somegame"), "/home/driver/.local/share/somegame");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(PrefStore::default_profile_dir("somegame"), "/home/driver/.local/share/somegame");
  // No else branch is needed: the variable was removed just above, which is already the right
  // state if it was unset at the start.
  if (old_xdg) setenv("XDG_DATA_HOME", saved_xdg.c_str(), 1);
  if (old_home)
    setenv("HOME", saved_home.c_str(), 1);
  else
    unsetenv("HOME");
}

}  // namespace
}  // namespace eng
