/*
 * Turns analytics events into JSON lines appended to a file. Each log call checks that collection
 * is allowed, formats its line and passes it to its journal, which adds the event to the shared
 * in-memory record and buffers the line until flush(). The record therefore also holds events that
 * have not reached the disk.
 */
#include "platform/jsonl_analytics.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>
#include <fstream>

#include "engine/app/current_config.h"
#include "engine/core/log.h"
#include "platform/platform_config.h"

namespace platform {
namespace {

std::vector<SentEvent>& record() {
  static std::vector<SentEvent> events;
  return events;
}

bool collection_allowed() {
  const eng::Config& config = eng::config();
  // A missing key counts as allowed. The setting is read for each event, so a change applies from
  // the next one.
  return !config.find(kAnalyticsEnabledKey) || config.get_bool(kAnalyticsEnabledKey);
}

}  // namespace

const std::vector<SentEvent>& sent_events() { return record(); }
void clear_sent_events() { record().clear(); }

std::string json_quote(std::string_view text) {
  std::string out = "\"";
  for (char ch : text) {
    // Where char is signed, bytes from 0x80 up are negative and would pass the control-character
    // test below; the cast lets UTF-8 text through unchanged.
    const auto c = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20) {
      out += fmt::format("\\u{:04x}", c);
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

std::string utc_time_stamp() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  // Seconds and milliseconds both come from the one clock reading, so they cannot straddle a
  // second boundary.
  const std::time_t seconds = system_clock::to_time_t(now);
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                     utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
}

void EventJournal::add(const SentEvent& event, std::string line) {
  record().push_back(event);
  lines_.push_back(std::move(line));
}

void EventJournal::flush() {
  if (lines_.empty()) return;
  std::error_code ec;
  // The error code is ignored here because a missing directory makes the open fail, which is
  // caught below.
  std::filesystem::create_directories(file_.parent_path(), ec);
  std::ofstream out(file_, std::ios::app);
  for (const std::string& line : lines_) out << line << '\n';
  out.flush();
  if (!out) {
    // failing_ limits the warning to one per run of failures; a successful write resets it.
    if (!failing_) eng::log::warning("analytics: cannot write {}; events are kept for the next try", file_.string());
    failing_ = true;
    return;
  }
  failing_ = false;
  lines_.clear();
}

void JsonlFirstAnalytics::log_event(std::string_view name, int level) {
  if (!collecting_ || !collection_allowed()) return;
  SentEvent event{SentEvent::Service::first, std::string(name), level, {}};
  journal_.add(event, fmt::format("{{\"time\":{},\"name\":{},\"level\":{}}}", json_quote(utc_time_stamp()),
                                  json_quote(name), level));
}

void JsonlSecondAnalytics::custom_event(std::string_view name, const std::map<std::string, int>& values) {
  if (!collection_allowed()) return;
  std::string map;
  for (const auto& [key, value] : values) {
    if (!map.empty()) map += ',';
    map += fmt::format("{}:{}", json_quote(key), value);
  }
  SentEvent event{SentEvent::Service::second, std::string(name), 0, values};
  // Doubled braces print as one, so the tail closes both the map and the event; an empty map gives
  // "map":{}.
  journal_.add(event, fmt::format("{{\"time\":{},\"name\":{},\"map\":{{{}}}}}", json_quote(utc_time_stamp()),
                                  json_quote(name), map));
}

}  // namespace platform
