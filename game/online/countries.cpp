/*
 * Turns a two-letter country code into an English name or a position in the art's flag list. Both
 * lookups bring the code to upper case and search for an exact match, but in different tables:
 * country_name in kCountries, flag_index in art::flag_codes(). A flag added to the art therefore
 * needs a row here too, or its code has an index but no name.
 */
#include "game/online/countries.h"

#include <algorithm>
#include <array>
#include <utility>

#include "game/art/pictures.h"

namespace game::online {
namespace {

// Every code of art::flag_codes(), in alphabetical order.
constexpr std::array<std::pair<std::string_view, std::string_view>, 49> kCountries = {{
    {"AE", "United Arab Emirates"},
    {"AR", "Argentina"},
    {"AT", "Austria"},
    {"AU", "Australia"},
    {"BD", "Bangladesh"},
    {"BE", "Belgium"},
    {"BR", "Brazil"},
    {"CA", "Canada"},
    {"CH", "Switzerland"},
    {"CL", "Chile"},
    {"CN", "China"},
    {"CO", "Colombia"},
    {"CZ", "Czechia"},
    {"DE", "Germany"},
    {"DK", "Denmark"},
    {"EG", "Egypt"},
    {"ES", "Spain"},
    {"FI", "Finland"},
    {"FR", "France"},
    {"GB", "United Kingdom"},
    {"GR", "Greece"},
    {"ID", "Indonesia"},
    {"IE", "Ireland"},
    {"IL", "Israel"},
    {"IN", "India"},
    {"IT", "Italy"},
    {"JP", "Japan"},
    {"KR", "South Korea"},
    {"MX", "Mexico"},
    {"NG", "Nigeria"},
    {"NL", "Netherlands"},
    {"NO", "Norway"},
    {"NZ", "New Zealand"},
    {"PE", "Peru"},
    {"PH", "Philippines"},
    {"PK", "Pakistan"},
    {"PL", "Poland"},
    {"PT", "Portugal"},
    {"RO", "Romania"},
    {"RU", "Russia"},
    {"SA", "Saudi Arabia"},
    {"SE", "Sweden"},
    {"SG", "Singapore"},
    {"TH", "Thailand"},
    {"TR", "Turkey"},
    {"UA", "Ukraine"},
    {"US", "United States"},
    {"VN", "Vietnam"},
    {"ZA", "South Africa"},
}};

// Changes only ASCII letters, whatever the locale: "gb" becomes "GB", and other bytes pass through
// unchanged.
std::string upper(std::string_view code) {
  std::string s(code);
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

}  // namespace

std::string_view country_name(std::string_view code) {
  const std::string key = upper(code);
  const auto it = std::find_if(kCountries.begin(), kCountries.end(), [&](const auto& c) { return c.first == key; });
  // The view points at string literals in the constant table, so it stays valid after the call.
  return it == kCountries.end() ? std::string_view{} : it->second;
}

// The position follows the order of art::flag_codes(), not that of kCountries, and suits
// Example::OnCountriesListChange, which indexes the same list.
int flag_index(std::string_view code) {
  const std::string key = upper(code);
  const auto& codes = art::flag_codes();
  const auto it = std::find(codes.begin(), codes.end(), key);
  return it == codes.end() ? -1 : static_cast<int>(it - codes.begin());
}

}  // namespace game::online
