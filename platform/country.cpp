/*
 * Works out a two-letter country code from the configured override or the locale variables. The
 * three-argument country_code() holds the order of precedence and the no-argument one feeds it the
 * real settings. look_up_country() adds the network check and, when no code results, an
 * explanation built from the same values.
 */
#include "platform/country.h"

#include <cstdlib>

#include <fmt/format.h>

#include "engine/app/current_config.h"
#include "platform/network.h"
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
  // "GB.UTF-8" is cut to "GB"; with neither mark present find_first_of gives npos and the whole
  // territory stays.
  territory = territory.substr(0, territory.find_first_of(".@"));
  return two_letters(territory);
}

std::string country_code(std::string_view override_code, const char* lc_all, const char* lang) {
  // A non-empty override settles the matter even when malformed: "usa" gives "" and the locale is
  // not consulted.
  if (!override_code.empty()) return two_letters(override_code);
  for (const char* v : {lc_all, lang}) {
    // The first non-empty variable decides alone, so LC_ALL "C" with LANG "en_GB" gives "".
    if (v && *v) return country_from_locale(v);
  }
  return "";
}

namespace {

std::string configured_country() {
  const eng::Config& config = eng::config();
  return config.find(kCountryKey) ? config.get_string(kCountryKey) : std::string();
}

std::string describe_variable(const char* name, const char* value) {
  if (!value || !*value) return fmt::format("{} is not set", name);
  return fmt::format("{} \"{}\" names no country", name, value);
}

}  // namespace

std::string country_code() { return country_code(configured_country(), std::getenv("LC_ALL"), std::getenv("LANG")); }

CountryAnswer look_up_country() {
  if (!network_reachable()) return {true, "", ""};
  const std::string configured = configured_country();
  const char* lc_all = std::getenv("LC_ALL");
  const char* lang = std::getenv("LANG");
  CountryAnswer answer{false, country_code(configured, lc_all, lang), ""};
  if (!answer.code.empty()) return answer;
  if (!configured.empty()) {
    answer.why_unknown = fmt::format("{} \"{}\" is not two letters", kCountryKey, configured);
  } else {
    answer.why_unknown = describe_variable("LC_ALL", lc_all);
    // LANG is mentioned only when LC_ALL was empty, because otherwise it was not read.
    if (!lc_all || !*lc_all) answer.why_unknown += ", " + describe_variable("LANG", lang);
  }
  return answer;
}

}  // namespace platform
