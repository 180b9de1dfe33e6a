#pragma once
// Services of the running application that the game asks of the system:
// quitting, opening links in the browser, the machine's memory size, keeping
// the screen awake and the window focus state.
#include <sys/types.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Application {
 public:
  // The first Application constructed becomes the process's instance until it
  // is destroyed; constructing a second one while it lives is a programming
  // error (logged), and that object is not reachable through instance().
  Application();
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The process's application. Asked before one exists (a programming error,
  // logged), it returns a headless stand-in so nothing is ever launched.
  static Application& instance();

  void request_quit() { quit_requested_ = true; }
  bool quit_requested() const { return quit_requested_; }

  // Headless: no window and no outside processes (tests, the harness).
  void set_headless(bool headless) { headless_ = headless; }
  bool headless() const { return headless_; }

  // Opens an http:// or https:// link in the user's browser with xdg-open,
  // started directly (no shell), fire and forget. A URL that is empty, has
  // control characters or another scheme is refused with a warning naming it.
  // Every accepted URL is recorded in opened_urls(), headless or not; only a
  // windowed application starts xdg-open. Returns whether it was accepted.
  bool open_url(std::string_view url);
  const std::vector<std::string>& opened_urls() const { return opened_urls_; }

  // Physical memory in MB (MemTotal of /proc/meminfo), 0 when unknown.
  // The override stands in for the machine's figure while set (tests).
  int system_memory_mb() const;
  void set_system_memory_mb_override(std::optional<int> megabytes) { memory_override_mb_ = megabytes; }

  // Recorded for the platform layer, which stops the screen saver while set.
  void keep_screen_awake(bool awake) { keep_screen_awake_ = awake; }
  bool screen_kept_awake() const { return keep_screen_awake_; }

  // Focus is recorded here; telling the scene's objects about a change is the
  // world's job. Starts focused.
  void set_focus(bool focused) { has_focus_ = focused; }
  bool has_focus() const { return has_focus_; }

 private:
  struct StandIn {};
  explicit Application(StandIn);  // the unregistered stand-in of instance()

  void launch_browser(const std::string& url);
  void reap_finished_launchers();

  bool quit_requested_ = false;
  bool headless_ = false;
  bool keep_screen_awake_ = false;
  bool has_focus_ = true;
  std::optional<int> memory_override_mb_;
  std::vector<std::string> opened_urls_;
  std::vector<pid_t> launchers_;  // xdg-open processes not yet reaped
};

// Whether open_url would accept this URL (see there).
bool is_openable_url(std::string_view url);

// MemTotal of a /proc/meminfo text in MB (kB / 1024, rounded down); nullopt
// when the line is missing or malformed.
std::optional<int> parse_meminfo_total_mb(std::string_view meminfo);

}  // namespace eng
