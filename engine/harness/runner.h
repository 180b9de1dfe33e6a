#pragma once
// Runs a script against a World, one command at a time, with frames advanced by
// the application's own frame function (so a script sees exactly what a player
// would: the same input handling, UI routing and end-of-frame commits).
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "engine/harness/script.h"

namespace eng {

class World;

struct ScriptOutcome {
  bool ok = true;
  int line = 0;
  std::string message;  // "script line N: <expected> / <found>" when !ok
};

class ScriptRunner {
 public:
  // `frame` runs one frame of `frame_seconds` (the app's whole frame, not only
  // World::tick). `time_left` says how much run time remains (--max-seconds).
  ScriptRunner(World& world, std::function<void()> frame, double frame_seconds = 1.0 / 60.0);

  ScriptOutcome run_text(const std::string& text, std::ostream& out);
  ScriptOutcome run_file(const std::filesystem::path& file, std::ostream& out);

  // The length of a frame now (`frame-time SECONDS` changes it mid-script).
  double frame_seconds() const { return frame_seconds_; }

  // Stops waiting commands once this many seconds of frames have run in all.
  void set_time_limit(double seconds) { time_limit_ = seconds; }
  // Asked before every frame; when it says true the script stops at once with
  // "script line N: the script to run to its end / stopped" (SIGINT, SIGTERM).
  void set_stop_check(std::function<bool()> stop) { stop_ = std::move(stop); }

 private:
  ScriptResult run_line(ScriptContext& ctx);
  bool run_frames(double seconds, const std::function<bool()>& until);

  World& world_;
  std::function<void()> frame_;
  double frame_seconds_;
  double time_limit_ = 1e300;
  double seconds_run_ = 0;
  bool out_of_time_ = false;
  std::function<bool()> stop_;
  bool stopped_ = false;
};

// Registers the built-in commands (idempotent).
void add_builtin_script_commands();

}  // namespace eng
