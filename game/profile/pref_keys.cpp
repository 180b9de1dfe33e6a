/*
 * Builds the names of numbered preference keys and holds a catalogue describing the stored keys.
 * The *_n functions all go through one formatter, so a prefix and number give the same spelling
 * everywhere. The catalogue is descriptive data: nothing here reads or writes a preference, and
 * the builders do not consult it. A reader walks catalogue() and passes a row to key_numbers() to
 * learn which numbers belong to its prefix.
 */
#include "game/profile/pref_keys.h"

#include <fmt/format.h>

namespace pref_keys {
namespace {

using eng::PrefType;
// Short names for the type column of the table below; the anonymous namespace keeps them out of
// other files.
constexpr PrefType i = PrefType::int_type;
constexpr PrefType f = PrefType::float_type;
constexpr PrefType s = PrefType::string_type;

// Plain decimal without padding or separator; the underscore in "sold_3" comes from the prefix
// itself. A negative number would put a minus sign into the key.
std::string numbered(std::string_view prefix, int n) { return fmt::format("{}{}", prefix, n); }

// Row for a key stored under exactly this spelling; first and last stay 0 and have no meaning. The
// values follow the member order of KeyInfo, so reordering that struct means changing both
// helpers. The views are not copied, so the text must outlive the table, as string literals do.
KeyInfo key(std::string_view spelling, PrefType type, std::string_view meaning, bool presence_tested = false) {
  return {spelling, false, type, presence_tested, 0, 0, meaning};
}
// Row for a family of keys, with both ends of the range included. presence_tested is fixed to
// false here, so a family whose readers test for presence would need another parameter.
KeyInfo numbered_key(std::string_view prefix, PrefType type, int first, int last, std::string_view meaning) {
  return {prefix, true, type, false, first, last, meaning};
}

// The spelling alone does not identify a row: "car" appears both as a family (car0 to car13) and
// as a plain key, and only the numbered flag tells them apart. For call and haschecked, 17 and 30
// are just the outer bounds; key_numbers() gives the exact levels.
const KeyInfo table[] = {
    key(avatar_name, s, "driver display name"),
    key(avatar_age, i, "age entered by the driver"),
    key(avatar_icon, i, "avatar picture 0 to 5 within the chosen gender's set"),
    key(gender, s, "\"male\", \"female\" or \"other\", or free text from the profile edit"),
    key(asguest, i, "1 once a name was entered on the first-run screen"),
    key(loginwithoutguest, i, "1 once the first-run screen finished"),
    key(enter_in_game, i, "1 once the first-run screen finished; picks the start-up route"),
    key(enternace_done_logo, i, "1 once the menu entrance animation completed; enables the logo spark sound"),
    key(log_with_google, i, "1 while the games-service sign-in holds"),
    key(cash, i, "cash balance"),
    key(gold, i, "gold balance"),
    key(xp, i, "total experience points (the beginner check may write the float 0.07)", true),
    key(xplevel, i, "driver level derived from xp"),
    key(rank, s, "rank title for the current xp"),
    key(liscence, s, "licence class for the current xp"),
    key(playerstatus, s, "status text on the games-service rank card"),
    key(player_driving_class, s, "driving-class text on the games-service rank card"),
    key(fuel_points, i, "fuel points, may go below 0; written as 100 when absent", true),
    key(level1, i, "highest level number completed so far"),
    numbered_key(prefix::played, i, 1, 30, "1 once level N was completed as the newest level"),
    numbered_key(prefix::levelstar, i, 1, 30, "stars recorded for level N, 0 to 3"),
    key(played_levels, i, "copy of level1 shown as levels played"),
    key(earned_stars, i, "running total of stars"),
    key(startcompads, i, "1 once the first level-complete interstitial was shown"),
    key(startfailads, i, "1 once the first level-failed interstitial was shown"),
    key(racedemo, i, "tutorial progress: 0 not started, 1 demonstration race done, 2 completed"),
    key(tutorial, i, "1 once the driver owns a first car"),
    key(gameplaytutorail, i, "1 once the in-level control hints were shown"),
    key(garage, i, "one-shot: open the garage on the next main-menu load"),
    key(modepanel, i, "one-shot: open the mode panel on the next main-menu load"),
    numbered_key(prefix::call, i, 17, 30, "pending one-time offer panel after offline level N"),
    numbered_key(prefix::haschecked, i, 17, 30, "1 once the offer after level N was raised"),
    key(multiplepanel1, i, "present once the online-play-open panel was shown", true),
    key(mybet, i, "cash stake of the current bet race"),
    key(myprize, i, "prize of the current bet race"),
    key(path, i, "route number of the current race"),
    key(aidata, i, "identity of the computer opponent, 0 to 3"),
    key(ghostsoff, i, "1 hides the ghost of the best run on a level driven again"),
    key(gameplayed, i, "races started"),
    key(wongames, i, "races won"),
    key(wonstreak, i, "current run of consecutive wins"),
    key(iswinner, i, "1 when the last race was won"),
    key(islooser, i, "1 when the last race was lost"),
    key(name1, s, "card name, slot 1"),
    key(name2, s, "card name, slot 2"),
    key(region1, s, "card country name, slot 1"),
    key(region2, s, "card country name, slot 2"),
    key(rank1, s, "card rank, slot 1"),
    key(rank2, s, "card rank, slot 2"),
    key(xp1, s, "card XP text, slot 1"),
    key(xp2, s, "card XP text, slot 2"),
    key(liscence1, s, "card licence, slot 1"),
    key(liscence2, s, "card licence, slot 2"),
    key(code1, s, "card two-letter country code, slot 1"),
    key(code2, s, "card two-letter country code, slot 2"),
    key(streak1, s, "card win streak, slot 1"),
    key(streak2, s, "card win streak, slot 2"),
    key(car1no, i, "car index of slot 1"),
    key(car2no, i, "car index of slot 2"),
    numbered_key(prefix::car, i, 0, 13, "1 when car i (zero-based) is owned"),
    key(car, i, "index of the car last shown as owned in the garage"),
    key(carmodels, i, "index of the selected car; the garage opens on it"),
    numbered_key(prefix::sold_, i, 1, 17, "paint P's price once paint P is owned"),
    numbered_key(prefix::garinamecolor_, s, 1, 17, "name of the car paint P was bought on"),
    numbered_key(prefix::solddecal_, i, 1, 5, "decal D's price once decal D is owned"),
    key(gariname, s, "car whose paint or decal was applied last"),
    key(gariclor, i, "paint applied last"),
    key(garidecal, i, "decal applied last"),
    key(last_Color, i, "paint confirmed last"),
    key(last_decal, i, "decal confirmed last"),
    key(last_rim, i, "rim confirmed last"),
    key(last_vinyl, i, "vinyl confirmed last"),
    key(gamesound, f, "master game volume 0 to 1; 1.0 assumed when absent", true),
    key(music, f, "music volume 0 to 1", true),
    key(engine_sound, f, "engine volume", true),
    key(ambient, f, "ambient volume", true),
};

}  // namespace

// None of these builders checks its number against the catalogue: played_n(31) returns "played31"
// although the row ends at 30.
std::string played_n(int level) { return numbered(prefix::played, level); }
std::string levelstar_n(int level) { return numbered(prefix::levelstar, level); }
std::string call_n(int level) { return numbered(prefix::call, level); }
std::string haschecked_n(int level) { return numbered(prefix::haschecked, level); }
// Counts from 0, unlike the paint and decal builders, whose catalogue ranges start at 1: the first
// car is "car0", the first paint "sold_1".
std::string car_n(int car_index) { return numbered(prefix::car, car_index); }
std::string sold_n(int paint) { return numbered(prefix::sold_, paint); }
std::string garinamecolor_n(int paint) { return numbered(prefix::garinamecolor_, paint); }
std::string solddecal_n(int decal) { return numbered(prefix::solddecal_, decal); }

// A view of the static table, not a copy, so it stays valid for the rest of the run and callers
// must not free it.
std::span<const KeyInfo> catalogue() { return table; }

std::vector<int> key_numbers(const KeyInfo& info) {
  if (!info.numbered) return {};
  // These two families have gaps. Counting from 17 to 30 would give 14 numbers, but only the six
  // in offer_levels are used, so a new offer level has to be added to that array, and the row's
  // bounds widened if it falls outside them.
  if (info.spelling == prefix::call || info.spelling == prefix::haschecked) {
    return {std::begin(offer_levels), std::end(offer_levels)};
  }
  std::vector<int> out;
  // The upper bound is included: 0 to 13 yields 14 numbers. A row with last below first yields
  // none.
  for (int n = info.first; n <= info.last; ++n) out.push_back(n);
  return out;
}

}  // namespace pref_keys
