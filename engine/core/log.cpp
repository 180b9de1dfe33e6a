/*
 * Passes each message in turn to stderr, to the log file when one is open, and to the registered
 * sinks, working from one process-wide State. A plain file is opened as a rotating one with a
 * bound of 0, so both kinds share the same path. The file's size is counted in memory, so opening,
 * writing and rotating each have to keep that count in step.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <map>
#include <string>
#include <system_error>

namespace eng::log {
namespace {
struct State {
  std::FILE* file = nullptr;
  std::filesystem::path path;
  std::uintmax_t written = 0;    // bytes in the file
  std::uintmax_t max_bytes = 0;  // 0: never rotated
  int kept = 0;
  bool verbose = true;
  std::string prefix;
  int next_sink = 1;
  std::map<int, Sink> sinks;
  int errors = 0;
  int warnings = 0;
};
// Built on first use, so logging also works from static initialisers in other source files.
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
std::filesystem::path numbered(const std::filesystem::path& path, int n) {
  return path.string() + "." + std::to_string(n);
}

// Shifts path -> path.1 -> ... -> path.kept and reopens path empty.
void rotate(State& s) {
  if (s.file) std::fclose(s.file);
  std::error_code ec;
  // Works from the oldest down so that no rename lands on a file still needed: with kept = 3,
  // path.3 goes, then .2 becomes .3 and .1 becomes .2. Missing numbers only set ec, which is
  // ignored.
  std::filesystem::remove(numbered(s.path, s.kept), ec);
  for (int n = s.kept - 1; n >= 1; --n) std::filesystem::rename(numbered(s.path, n), numbered(s.path, n + 1), ec);
  if (s.kept > 0) {
    std::filesystem::rename(s.path, numbered(s.path, 1), ec);
  } else {
    std::filesystem::remove(s.path, ec);
  }
  s.file = std::fopen(s.path.c_str(), "a");
  s.written = 0;
}

}  // namespace

void write(Level level, std::string_view message) {
  State& s = state();
  if (level == Level::error) ++s.errors;
  if (level == Level::warning) ++s.warnings;
  if (level != Level::info || s.verbose) {
    std::fprintf(stderr, "%s%s%s: %.*s\n", s.prefix.c_str(), s.prefix.empty() ? "" : " ", label(level),
                 static_cast<int>(message.size()), message.data());
  }
  if (s.file) {
    // Built whole because its length decides the rotation: with a bound of 100 and 90 written, 10
    // bytes still fit and 11 rotate. An oversized line goes into an empty file as it is.
    std::string line = std::string(label(level)) + ": " + std::string(message) + "\n";
    // A line that would take the file past its bound starts the next file.
    if (s.max_bytes > 0 && s.written > 0 && s.written + line.size() > s.max_bytes) rotate(s);
    // Tested again because rotate() may have failed to reopen the file.
    if (s.file && std::fwrite(line.data(), 1, line.size(), s.file) == line.size()) s.written += line.size();
    if (s.file) std::fflush(s.file);
  }
  for (auto& [id, sink] : s.sinks) sink(level, message);
}

bool open_file(const std::filesystem::path& path) { return open_rotating_file(path, 0, 0); }

bool open_rotating_file(const std::filesystem::path& path, std::uintmax_t max_bytes, int kept) {
  // Must come before the assignments below, since it resets max_bytes.
  close_file();
  State& s = state();
  s.path = path;
  s.max_bytes = max_bytes;
  s.kept = kept;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  s.written = ec ? 0 : size;
  if (max_bytes > 0 && s.written >= max_bytes) {
    rotate(s);
  } else {
    s.file = std::fopen(path.c_str(), "a");
  }
  return s.file != nullptr;
}

void close_file() {
  State& s = state();
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  s.max_bytes = 0;
}

void set_prefix(std::string prefix) { state().prefix = std::move(prefix); }
void set_verbose(bool verbose) { state().verbose = verbose; }

// Ids are not reused, and the map's order makes sinks run in the order they were added.
int add_sink(Sink sink) {
  int id = state().next_sink++;
  state().sinks.emplace(id, std::move(sink));
  return id;
}
void remove_sink(int id) { state().sinks.erase(id); }
int error_count() { return state().errors; }
int warning_count() { return state().warnings; }

}  // namespace eng::log
