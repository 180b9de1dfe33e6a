#pragma once
// The country lookup stand-in: the two-letter country code of the system's
// locale instead of the network location's.
#include <string>
#include <string_view>

namespace platform {

// "en_GB.UTF-8" and "en_GB@euro" give "GB", "pt_BR" gives "BR"; "C", "POSIX",
// "en" and anything without two letters after the "_" give "" (unknown).
std::string country_from_locale(std::string_view locale);

// The override when it is not empty (upper-cased when it is two letters,
// "" otherwise), else the country of LC_ALL, else of LANG (the first that is
// set and not empty); "" when unknown.
std::string country_code(std::string_view override_code, const char* lc_all, const char* lang);
// The same from the environment and "multiplayer.country" of the config.
std::string country_code();

// What the country service answers. A real lookup goes over the network, so
// the stand-in answers with a network error while the device has none
// (network_reachable()); otherwise with the code above, or with no country
// and what it read to find none.
struct CountryAnswer {
  bool network_error = false;
  std::string code;         // two letters; "" when no country is known
  std::string why_unknown;  // with no code and no network error, e.g.
                            // "LC_ALL is not set, LANG \"C.UTF-8\" names no country"
};
CountryAnswer look_up_country();

}  // namespace platform
