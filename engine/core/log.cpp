/*
 * Sends each message to stderr, the open log file and the registered sinks, and counts warnings
 * and errors on the way. All of it works on one State, created on first use.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <map>

namespace eng::log {
namespace {
struct State {
  std::FILE* file = nullptr;
  bool verbose = true;
  std::string prefix;
  int next_sink = 1;
  std::map<int, Sink> sinks;
  int errors = 0;
  int warnings = 0;
};
State& state() {
  static State s;
  return s;
}
const char* label(Level level) {
  switch (level) {
    case Level::info: return "info";
    case Level::warning: return "warning";
    case Level::error: return "error";
  }
  return "?";
}
}  // namespace

void write(Level level, std::string_view message) {
  State& s = state();
  if (level == Level::error) ++s.errors;
  if (level == Level::warning) ++s.warnings;
  if (level != Level::info || s.verbose) {
    // A string_view need not end in a null, so the length is passed along.
    std::fprintf(stderr, "%s%s%s: %.*s\n", s.prefix.c_str(), s.prefix.empty() ? "" : " ", label(level),
                 static_cast<int>(message.size()), message.data());
  }
  if (s.file) {
    std::fprintf(s.file, "%s: %.*s\n", label(level), static_cast<int>(message.size()), message.data());
    std::fflush(s.file);
  }
  // Sinks run in the order they were added. A sink must not remove itself from inside the call,
  // since that erases the entry this loop stands on.
  for (auto& [id, sink] : s.sinks) sink(level, message);
}

bool open_file(const std::filesystem::path& path) {
  // The old file is closed first, so a failed open leaves no log file at all.
  close_file();
  state().file = std::fopen(path.c_str(), "a");
  return state().file != nullptr;
}

void close_file() {
  if (state().file) std::fclose(state().file);
  state().file = nullptr;
}

void set_prefix(std::string prefix) { state().prefix = std::move(prefix); }
void set_verbose(bool verbose) { state().verbose = verbose; }

int add_sink(Sink sink) {
  int id = state().next_sink++;
  state().sinks.emplace(id, std::move(sink));
  return id;
}
void remove_sink(int id) { state().sinks.erase(id); }
int error_count() { return state().errors; }
int warning_count() { return state().warnings; }

}  // namespace eng::log
