/*
 * Turns text from the other player into something a card can show. Free text is walked one UTF-8
 * sequence at a time, each one measured, checked for continuation bytes, decoded and then kept or
 * dropped. Number and country texts are instead accepted whole or replaced by a fixed fallback.
 */
#include "game/online/peer_values.h"

#include "engine/core/log.h"

namespace game::online {
namespace {

// The length of the UTF-8 sequence led by `lead`, or 0 when it cannot lead one.
std::size_t sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  // 0xc0 and 0xc1 are left out because they could lead only overlong forms of ASCII.
  if (lead >= 0xc2 && lead <= 0xdf) return 2;
  if (lead >= 0xe0 && lead <= 0xef) return 3;
  if (lead >= 0xf0 && lead <= 0xf4) return 4;
  return 0;
}

bool continuation(unsigned char c) { return (c & 0xc0) == 0x80; }

// The code point of a whole sequence (overlong forms give a value below the
// sequence's range, which the caller refuses).
char32_t code_point(std::string_view s) {
  const auto b = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(s[i])); };
  switch (s.size()) {
    case 1: return b(0);
    case 2: return ((b(0) & 0x1f) << 6) | (b(1) & 0x3f);
    case 3: return ((b(0) & 0x0f) << 12) | ((b(1) & 0x3f) << 6) | (b(2) & 0x3f);
    default: return ((b(0) & 0x07) << 18) | ((b(1) & 0x3f) << 12) | ((b(2) & 0x3f) << 6) | (b(3) & 0x3f);
  }
}

bool shown(char32_t c, std::size_t length) {
  // Indexed by sequence length: the bytes e0 80 80 decode to 0, which is below 0x800 for three
  // bytes, so this overlong form is refused.
  constexpr char32_t kLowest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kLowest[length] || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) return false;  // not a character
  return c >= 0x20 && !(c >= 0x7f && c <= 0x9f);                                          // not a control
}

}  // namespace

std::string clean_text(std::string_view text, std::size_t max_chars) {
  std::string out;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size() && chars < max_chars;) {
    const std::size_t n = sequence_length(static_cast<unsigned char>(text[i]));
    bool whole = n > 0 && i + n <= text.size();
    for (std::size_t k = 1; whole && k < n; ++k) whole = continuation(static_cast<unsigned char>(text[i + k]));
    if (!whole) {
      ++i;  // a stray byte: skipped
      continue;
    }
    const std::string_view sequence = text.substr(i, n);
    if (shown(code_point(sequence), n)) {
      out += sequence;
      ++chars;
    }
    // A complete character that may not be shown is stepped over whole and does not count towards
    // max_chars.
    i += n;
  }
  return out;
}

std::string clean_number_text(std::string_view text) {
  // Nine digits give at most 999,999,999, so an accepted text still fits a 32-bit int when it is
  // parsed later.
  if (text.empty() || text.size() > kCardNumberDigits) return "0";
  for (char c : text) {
    if (c < '0' || c > '9') return "0";
  }
  return std::string(text);
}

std::string clean_country_code(std::string_view text) {
  if (text.size() != 2) return {};
  for (char c : text) {
    if (c < 'A' || c > 'Z') return {};
  }
  return std::string(text);
}

bool PeerValueLog::refuse(std::string_view what, std::string_view detail) {
  ++refused_;
  // Keyed by the kind of value and not by the detail, so varying details cannot add log lines; the
  // count above still rises.
  if (said_.contains(what)) return false;
  said_.emplace(what);
  eng::log::warning("the other player's {} ignored: {} (said once; later ones are ignored quietly)", what, detail);
  return false;
}

}  // namespace game::online
