/*
 * Turns a text of simulated network conditions into numbers and back. Parsing splits the text at
 * whitespace, and the first word it cannot accept ends it with an error and no conditions at all.
 */
#include "protocol/net_conditions.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace protocol {
namespace {

// "120ms" into 120; "2%" into 0.02; nothing on a wrong unit or number.
std::optional<double> number_with_unit(std::string_view text, std::string_view unit) {
  // The size must exceed the unit's, so a bare "ms" has no number and is refused.
  if (text.size() <= unit.size() || !text.ends_with(unit)) return std::nullopt;
  text.remove_suffix(unit.size());
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars reads "inf" and "nan" as numbers and stops early at "12x", hence the checks beyond
  // ec.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v < 0) return std::nullopt;
  return v;
}

}  // namespace

ParsedConditions parse_net_conditions(std::string_view text) {
  NetConditions c;
  std::istringstream words{std::string(text)};
  std::string word;
  while (words >> word) {
    // Skipped, not a reset: "latency=5ms off" keeps the 5 ms.
    if (word == "off") continue;
    const auto eq = word.find('=');
    const std::string_view key = std::string_view(word).substr(0, eq);
    const std::string_view value = eq == std::string::npos ? "" : std::string_view(word).substr(eq + 1);
    std::optional<double> v;
    if (key == "latency" && (v = number_with_unit(value, "ms")) && *v <= 10000) {
      c.latency_ms = *v;
    } else if (key == "jitter" && (v = number_with_unit(value, "ms")) && *v <= 10000) {
      c.jitter_ms = *v;
    } else if (key == "loss" && (v = number_with_unit(value, "%")) && *v <= 100) {
      // A percentage becomes a probability here: "loss=2%" gives 2, stored as 0.02.
      c.loss = *v / 100.0;
    } else {
      return {std::nullopt, "\"" + word + "\" is not latency=MSms, jitter=MSms or loss=PERCENT%"};
    }
  }
  return {c, ""};
}

std::string to_string(const NetConditions& c) {
  std::ostringstream out;
  out << "latency=" << c.latency_ms << "ms jitter=" << c.jitter_ms << "ms loss=" << c.loss * 100 << "%";
  return out.str();
}

}  // namespace protocol
