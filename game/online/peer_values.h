#pragma once
// What the other player sends is checked before the game uses it: numbers
// against their ranges, texts cleaned of control characters and clipped to
// what their box on the card shows. A value out of its range is ignored and
// said once in the log (PeerValueLog), so a peer repeating it cannot fill the
// log.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace game::online {

// The longest texts a card shows, in characters: the name as the name field
// takes it, the country's name and the small stat boxes.
inline constexpr std::size_t kCardNameChars = 16;
inline constexpr std::size_t kCardCountryChars = 24;
inline constexpr std::size_t kCardStatChars = 16;
inline constexpr std::size_t kCardNumberDigits = 9;

// The text without control characters (C0, DEL, C1) or broken UTF-8, and at
// most `max_chars` characters of it (never half a character).
std::string clean_text(std::string_view text, std::size_t max_chars);
// Decimal digits, at most kCardNumberDigits of them; anything else is "0".
std::string clean_number_text(std::string_view text);
// A two-letter country code in capitals; anything else is "".
std::string clean_country_code(std::string_view text);

// Logs a refused value the first time each kind of refusal happens.
class PeerValueLog {
 public:
  // Always false, so a check can `return log.refuse(...)`.
  bool refuse(std::string_view what, std::string_view detail);
  int refused() const { return refused_; }

 private:
  std::set<std::string, std::less<>> said_;
  int refused_ = 0;
};

}  // namespace game::online
