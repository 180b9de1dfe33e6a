#pragma once
// Every preference key the game reads or writes, spelled exactly as it is
// stored (odd spellings included: a renamed key would strand every existing
// player's value under the old name).
//
// Numbered keys join a prefix and a decimal number with no separator and no
// leading zeros: levelstar_n(7) is "levelstar7", sold_n(12) is "sold_12". The
// numbers are non-negative.
#include "engine/prefs/pref_type.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pref_keys {

// Driver profile
inline constexpr std::string_view avatar_name = "avatar_name";
inline constexpr std::string_view avatar_age = "avatar_age";
inline constexpr std::string_view avatar_icon = "avatar_icon";
inline constexpr std::string_view gender = "gender";
inline constexpr std::string_view asguest = "asguest";
inline constexpr std::string_view loginwithoutguest = "loginwithoutguest";
inline constexpr std::string_view enter_in_game = "enter_in_game";
inline constexpr std::string_view enternace_done_logo = "enternace_done_logo";
inline constexpr std::string_view log_with_google = "log_with_google";

// Currencies and progression
inline constexpr std::string_view cash = "cash";
inline constexpr std::string_view gold = "gold";
// An int, except that the beginner check writes the float 0.07 when absent.
inline constexpr std::string_view xp = "xp";
inline constexpr std::string_view xplevel = "xplevel";
inline constexpr std::string_view rank = "rank";
inline constexpr std::string_view liscence = "liscence";
inline constexpr std::string_view playerstatus = "playerstatus";
inline constexpr std::string_view player_driving_class = "player_driving_class";
inline constexpr std::string_view fuel_points = "fuel_points";

// Career progress
inline constexpr std::string_view level1 = "level1";
inline constexpr std::string_view played_levels = "played_levels";
inline constexpr std::string_view earned_stars = "earned_stars";
inline constexpr std::string_view startcompads = "startcompads";
inline constexpr std::string_view startfailads = "startfailads";

// Tutorial and one-shot flags
inline constexpr std::string_view racedemo = "racedemo";
inline constexpr std::string_view tutorial = "tutorial";
inline constexpr std::string_view gameplaytutorail = "gameplaytutorail";
inline constexpr std::string_view garage = "garage";
inline constexpr std::string_view modepanel = "modepanel";
inline constexpr std::string_view multiplepanel1 = "multiplepanel1";

// Online and race-against-computer records
inline constexpr std::string_view mybet = "mybet";
inline constexpr std::string_view myprize = "myprize";
inline constexpr std::string_view path = "path";
inline constexpr std::string_view aidata = "aidata";
inline constexpr std::string_view ghostsoff = "ghostsoff";
inline constexpr std::string_view gameplayed = "gameplayed";
inline constexpr std::string_view wongames = "wongames";
inline constexpr std::string_view wonstreak = "wonstreak";
inline constexpr std::string_view iswinner = "iswinner";
inline constexpr std::string_view islooser = "islooser";
// Card values of the last online pairing: slot 1 the room's creator, slot 2 the joiner.
inline constexpr std::string_view name1 = "name1";
inline constexpr std::string_view name2 = "name2";
inline constexpr std::string_view region1 = "region1";
inline constexpr std::string_view region2 = "region2";
inline constexpr std::string_view rank1 = "rank1";
inline constexpr std::string_view rank2 = "rank2";
inline constexpr std::string_view xp1 = "xp1";
inline constexpr std::string_view xp2 = "xp2";
inline constexpr std::string_view liscence1 = "liscence1";
inline constexpr std::string_view liscence2 = "liscence2";
inline constexpr std::string_view code1 = "code1";
inline constexpr std::string_view code2 = "code2";
inline constexpr std::string_view streak1 = "streak1";
inline constexpr std::string_view streak2 = "streak2";
inline constexpr std::string_view car1no = "car1no";
inline constexpr std::string_view car2no = "car2no";

// Garage
inline constexpr std::string_view car = "car";
inline constexpr std::string_view carmodels = "carmodels";
inline constexpr std::string_view gariname = "gariname";
inline constexpr std::string_view gariclor = "gariclor";
inline constexpr std::string_view garidecal = "garidecal";
inline constexpr std::string_view last_Color = "last_Color";
inline constexpr std::string_view last_decal = "last_decal";
inline constexpr std::string_view last_rim = "last_rim";
inline constexpr std::string_view last_vinyl = "last_vinyl";

// Audio settings
inline constexpr std::string_view gamesound = "gamesound";
inline constexpr std::string_view music = "music";
inline constexpr std::string_view engine_sound = "engine_sound";
inline constexpr std::string_view ambient = "ambient";

// Prefixes of the numbered keys.
namespace prefix {
inline constexpr std::string_view played = "played";
inline constexpr std::string_view levelstar = "levelstar";
inline constexpr std::string_view call = "call";
inline constexpr std::string_view haschecked = "haschecked";
inline constexpr std::string_view car = "car";
inline constexpr std::string_view sold_ = "sold_";
inline constexpr std::string_view garinamecolor_ = "garinamecolor_";
inline constexpr std::string_view solddecal_ = "solddecal_";
}  // namespace prefix

// The offline levels after which a one-time offer panel may be pending.
inline constexpr int offer_levels[] = {17, 21, 25, 27, 29, 30};

std::string played_n(int level);         // 1 once level N was completed as the newest level
std::string levelstar_n(int level);      // stars recorded for level N, 0 to 3
std::string call_n(int level);           // pending offer panel after level N
std::string haschecked_n(int level);     // offer after level N has been raised
std::string car_n(int car_index);        // car i (zero-based) is owned
std::string sold_n(int paint);           // paint P's price once paint P is owned
std::string garinamecolor_n(int paint);  // name of the car paint P was bought on
std::string solddecal_n(int decal);      // decal D's price once decal D is owned

// One line of the key catalogue. A numbered key covers spelling + N for N in
// [first, last] (for call/haschecked only the offer levels).
struct KeyInfo {
  std::string_view spelling;
  bool numbered = false;
  eng::PrefType type = eng::PrefType::int_type;
  bool presence_tested = false;  // a reader checks has_key before trusting the value
  int first = 0;
  int last = 0;
  std::string_view meaning;
};

std::span<const KeyInfo> catalogue();

// The numbers a numbered key is used with (empty for a plain key).
std::vector<int> key_numbers(const KeyInfo& info);

}  // namespace pref_keys
