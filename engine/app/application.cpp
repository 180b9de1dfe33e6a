/*
 * Keeps one process-wide Application behind a file-level pointer and carries out its requests to
 * the system: opening a link and reading the memory size. A link is checked, recorded and then,
 * unless headless, passed to a spawned xdg-open whose pid is kept. Those pids are collected
 * without blocking before the next launch and on destruction, so the caller does not wait for a
 * browser.
 */
#include "engine/app/application.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>

#include <spawn.h>
#include <sys/wait.h>

// POSIX leaves this declaration to the program; the spawned launcher inherits our environment
// through it.
extern char** environ;

namespace eng {
namespace {

Application* registered = nullptr;

bool starts_with_no_case(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

bool has_control_character(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
  });
}

}  // namespace

bool is_openable_url(std::string_view url) {
  if (url.empty() || has_control_character(url)) return false;
  for (std::string_view scheme : {std::string_view{"http://"}, std::string_view{"https://"}}) {
    if (starts_with_no_case(url, scheme) && url.size() > scheme.size()) return true;
  }
  return false;
}

std::optional<int> parse_meminfo_total_mb(std::string_view meminfo) {
  constexpr std::string_view label = "MemTotal:";
  std::size_t at = 0;
  while (at < meminfo.size()) {
    std::size_t end = meminfo.find('\n', at);
    std::string_view line = meminfo.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    if (line.starts_with(label)) {
      std::istringstream fields{std::string(line.substr(label.size()))};
      long long kilobytes = -1;
      std::string unit;
      // A line of "MemTotal: 16384256 kB" gives 16384256 / 1024 = 16000 after truncation; a
      // missing unit fails the extraction.
      if (!(fields >> kilobytes >> unit) || kilobytes < 0 || unit != "kB") return std::nullopt;
      return static_cast<int>(kilobytes / 1024);
    }
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return std::nullopt;
}

Application::Application() {
  if (registered) {
    log::error("a second Application was created; the first one stays the process's application");
    return;
  }
  registered = this;
}

// Leaves the registered pointer alone, so a real Application can still register afterwards.
Application::Application(StandIn) { headless_ = true; }

Application::~Application() {
  reap_finished_launchers();
  // A rejected second Application must not unregister the first when it dies.
  if (registered == this) registered = nullptr;
}

Application& Application::instance() {
  if (registered) return *registered;
  // Built on first misuse and shared by later ones, so state set on it persists.
  static Application stand_in{StandIn{}};
  log::error("Application::instance() was used before the application was created");
  return stand_in;
}

bool Application::open_url(std::string_view url) {
  if (!is_openable_url(url)) {
    log::warning("refusing to open \"{}\": only http:// and https:// links without control characters open", url);
    return false;
  }
  opened_urls_.emplace_back(url);
  if (!headless_) launch_browser(opened_urls_.back());
  return true;
}

void Application::launch_browser(const std::string& url) {
  reap_finished_launchers();
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, hence strerror(status) and not errno.
  int status = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (status != 0) {
    log::warning("could not start xdg-open for \"{}\": {}", url, std::strerror(status));
    return;
  }
  launchers_.push_back(pid);
}

// xdg-open hands the link to the browser and exits; collecting it keeps
// finished launchers from lingering as zombies.
void Application::reap_finished_launchers() {
  // With WNOHANG, 0 means still running and stays listed; a collected pid or an error (-1) is
  // dropped.
  std::erase_if(launchers_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

int Application::system_memory_mb() const {
  if (memory_override_mb_) return *memory_override_mb_;
  std::ifstream in("/proc/meminfo");
  std::ostringstream text;
  text << in.rdbuf();
  std::optional<int> megabytes = parse_meminfo_total_mb(text.str());
  if (!megabytes) {
    log::warning("the memory size could not be read from /proc/meminfo");
    return 0;
  }
  return *megabytes;
}

}  // namespace eng
