#include "platform/country.h"

#include <cstdlib>

#include "engine/app/current_config.h"
#include "platform/platform_config.h"

namespace platform {
namespace {

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string two_letters(std::string_view s) {
  if (s.size() != 2 || !is_letter(s[0]) || !is_letter(s[1])) return "";
  return {upper(s[0]), upper(s[1])};
}

}  // namespace

std::string country_from_locale(std::string_view locale) {
  const auto underscore = locale.find('_');
  if (underscore == std::string_view::npos) return "";
  std::string_view territory = locale.substr(underscore + 1);
  territory = territory.substr(0, territory.find_first_of(".@"));
  return two_letters(territory);
}

std::string country_code(std::string_view override_code, const char* lc_all, const char* lang) {
  if (!override_code.empty()) return two_letters(override_code);
  for (const char* v : {lc_all, lang}) {
    if (v && *v) return country_from_locale(v);
  }
  return "";
}

std::string country_code() {
  const eng::Config& config = eng::config();
  const std::string override_code = config.find(kCountryKey) ? config.get_string(kCountryKey) : std::string();
  return country_code(override_code, std::getenv("LC_ALL"), std::getenv("LANG"));
}

}  // namespace platform
