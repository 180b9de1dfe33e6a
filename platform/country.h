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

}  // namespace platform
