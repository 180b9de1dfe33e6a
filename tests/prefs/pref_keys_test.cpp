/*
 * Pins the exact text of preference keys and checks that the key catalogue is free of clashes.
 * Expected spellings are string literals, so a changed constant or prefix fails here instead of
 * silently moving a value to another key. The catalogue test expands each numbered line through
 * key_numbers() and collects the resulting full keys in one map, where two lines producing the
 * same text collide. No store is opened: the tests look at names and declared types, not at saved
 * values.
 */
#include "game/profile/pref_keys.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

TEST(PrefKeys, NumberedKeysJoinPrefixAndNumberWithoutSeparator) {
  EXPECT_EQ(pref_keys::levelstar_n(7), "levelstar7");
  EXPECT_EQ(pref_keys::levelstar_n(10), "levelstar10");
  EXPECT_NE(pref_keys::levelstar_n(10), pref_keys::levelstar_n(1) + "0" + "x");
  EXPECT_NE(pref_keys::levelstar_n(1), pref_keys::levelstar_n(10));
  EXPECT_EQ(pref_keys::played_n(30), "played30");
  EXPECT_EQ(pref_keys::car_n(0), "car0");
  // The underscore belongs to the prefix itself, so the number is still appended with nothing
  // added in between.
  EXPECT_EQ(pref_keys::sold_n(12), "sold_12");
  EXPECT_EQ(pref_keys::garinamecolor_n(3), "garinamecolor_3");
  EXPECT_EQ(pref_keys::solddecal_n(5), "solddecal_5");
  EXPECT_EQ(pref_keys::call_n(17), "call17");
  EXPECT_EQ(pref_keys::haschecked_n(30), "haschecked30");
}

// Values are looked up by these exact strings, so correcting a spelling would make a value saved
// under the old one unreachable.
TEST(PrefKeys, OddSpellingsAreKept) {
  EXPECT_EQ(pref_keys::liscence, "liscence");
  EXPECT_EQ(pref_keys::gameplaytutorail, "gameplaytutorail");
  EXPECT_EQ(pref_keys::enternace_done_logo, "enternace_done_logo");
  EXPECT_EQ(pref_keys::islooser, "islooser");
  EXPECT_EQ(pref_keys::last_Color, "last_Color");
}

// Every key the game can produce, plain or numbered, must come from exactly one
// catalogue line: two meanings behind one spelling would overwrite each other.
TEST(PrefKeys, CatalogueSpellsEveryKeyOnce) {
  std::map<std::string, std::string> owner;  // full key -> catalogue line that makes it
  // The same spelling may appear once plain and once numbered; a repeat of the same pair is the
  // duplicate.
  std::set<std::pair<std::string_view, bool>> lines;
  for (const auto& info : pref_keys::catalogue()) {
    EXPECT_TRUE(lines.emplace(info.spelling, info.numbered).second) << "duplicate line " << info.spelling;
    EXPECT_FALSE(info.meaning.empty()) << info.spelling;
    std::vector<std::string> made;
    if (info.numbered) {
      EXPECT_FALSE(pref_keys::key_numbers(info).empty()) << info.spelling;
      for (int n : pref_keys::key_numbers(info)) made.push_back(std::string(info.spelling) + std::to_string(n));
    } else {
      made.emplace_back(info.spelling);
    }
    for (const auto& k : made) {
      // emplace() keeps the first entry, so on a clash it->second names the line that made the key
      // earlier.
      auto [it, fresh] = owner.emplace(k, std::string(info.spelling));
      EXPECT_TRUE(fresh) << "\"" << k << "\" comes from both " << it->second << " and " << info.spelling;
    }
  }
  EXPECT_EQ(owner.count("levelstar10"), 1u);
  EXPECT_EQ(owner.count("car13"), 1u);
  EXPECT_EQ(owner.count("car14"), 0u) << "fourteen cars: indices 0 to 13";
  EXPECT_EQ(owner.count("call18"), 0u) << "offers follow only the listed levels";
  // The sum is 193: the eight numbered families give 125 keys and replace eight of the 75, leaving
  // 67 plain ones, and "ghostsoff" adds one.
  EXPECT_EQ(owner.size(), 75u - 8u + 30 + 30 + 6 + 6 + 14 + 17 + 17 + 5 + 1);  // + "ghostsoff"
  EXPECT_EQ(owner.count("ghostsoff"), 1u);
}

TEST(PrefKeys, CatalogueTypesMatchTheStore) {
  std::map<std::string_view, eng::PrefType> type;
  for (const auto& info : pref_keys::catalogue()) type[info.spelling] = info.type;
  EXPECT_EQ(type.at(pref_keys::xp), eng::PrefType::int_type);
  EXPECT_EQ(type.at(pref_keys::gamesound), eng::PrefType::float_type);
  EXPECT_EQ(type.at(pref_keys::liscence), eng::PrefType::string_type);
  // A numbered family is found by its bare prefix, not by a full key; at() throws when a spelling
  // is absent, which also fails the test.
  EXPECT_EQ(type.at(pref_keys::prefix::garinamecolor_), eng::PrefType::string_type);
  EXPECT_EQ(type.at(pref_keys::streak1), eng::PrefType::string_type);
}

}  // namespace
