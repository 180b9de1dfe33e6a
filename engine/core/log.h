#pragma once
// The engine log: info, warning and error lines to stderr (after the
// application's prefix, its name) and, once the application opens one, to a log
// file.
#include <fmt/format.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace eng::log {

enum class Level { info, warning, error };

void write(Level level, std::string_view message);

template <class... A>
void info(fmt::format_string<A...> f, A&&... a) {
  write(Level::info, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void warning(fmt::format_string<A...> f, A&&... a) {
  write(Level::warning, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void error(fmt::format_string<A...> f, A&&... a) {
  write(Level::error, fmt::format(f, std::forward<A>(a)...));
}

// Opens (appends to) the log file; earlier lines stay on stderr only.
bool open_file(const std::filesystem::path& path);
// The same, keeping the file within `max_bytes`: a file opened at that size,
// or a line that would take it past it, sets it aside as path.1 (path.1
// becomes path.2 and so on up to path.`kept`; the oldest is removed) and a new
// path is begun.
bool open_rotating_file(const std::filesystem::path& path, std::uintmax_t max_bytes, int kept);
void close_file();

// Stderr lines start "<prefix> warning: "; with no prefix (the default),
// "warning: ".
void set_prefix(std::string prefix);

// When false, info lines are not printed to stderr (they still reach the file
// and any sink). Warnings and errors always reach stderr.
void set_verbose(bool verbose);

// Tests and the harness watch the log through a sink; returns an id for remove_sink.
using Sink = std::function<void(Level, std::string_view)>;
int add_sink(Sink sink);
void remove_sink(int id);

// Counts since start, so tests can assert "no errors were logged".
int error_count();
int warning_count();

}  // namespace eng::log
