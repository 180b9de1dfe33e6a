#pragma once
// Stand-in analytics services that write one JSON line per event:
//   analytics/first.jsonl   {"time":"2024-05-01T12:00:00.250Z","name":"level_start_7","level":7}
//   analytics/second.jsonl  {"time":"...","name":"level_start_v_1.1","map":{"level_index":7}}
// in the profile directory. Lines are buffered and written when flush() runs,
// which the installer hooks to the end of the frame, next to the profile's
// commit. With "analytics.enabled" false nothing is written or recorded.
//
// Every event accepted is also kept in memory (sent_events()) so the harness
// can check what a script caused.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/analytics.h"

namespace platform {

struct SentEvent {
  enum class Service { first, second };
  Service service = Service::first;
  std::string name;
  int level = 0;                      // first service
  std::map<std::string, int> values;  // second service
};

// Shared by both services: the buffered file and the in-memory record.
class EventJournal {
 public:
  explicit EventJournal(std::filesystem::path file) : file_(std::move(file)) {}
  void add(const SentEvent& event, std::string line);
  // Appends the buffered lines; an unwritable file is reported once and the
  // lines are kept for the next try.
  void flush();

 private:
  std::filesystem::path file_;
  std::vector<std::string> lines_;
  bool failing_ = false;
};

class JsonlFirstAnalytics : public FirstAnalytics {
 public:
  explicit JsonlFirstAnalytics(std::filesystem::path file) : journal_(std::move(file)) {}
  void set_collection_enabled(bool enabled) override { collecting_ = enabled; }
  bool collecting() const { return collecting_; }
  void log_event(std::string_view name, int level) override;
  EventJournal& journal() { return journal_; }

 private:
  EventJournal journal_;
  bool collecting_ = true;
};

class JsonlSecondAnalytics : public SecondAnalytics {
 public:
  explicit JsonlSecondAnalytics(std::filesystem::path file) : journal_(std::move(file)) {}
  void custom_event(std::string_view name, const std::map<std::string, int>& values) override;
  EventJournal& journal() { return journal_; }

 private:
  EventJournal journal_;
};

// Events accepted by the stand-ins since the process started, in order.
const std::vector<SentEvent>& sent_events();
void clear_sent_events();  // tests

// A JSON string literal with quotes, backslashes and control characters escaped.
std::string json_quote(std::string_view text);
// UTC wall-clock time with milliseconds, "2024-05-01T12:00:00.250Z".
std::string utc_time_stamp();

}  // namespace platform
