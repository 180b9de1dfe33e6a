#pragma once
// The running game: configuration, profile, world, scene table and the frame
// loop. main() parses the command line and hands over here.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>

#include "app/options.h"
#include "engine/harness/script.h"

namespace kerbside {

// The exit status of a run that ended with progress it could not save.
inline constexpr int exit_unsaved = 3;
// kerbside.log is started afresh past this size; the older ones are kept as
// kerbside.log.1 (the newest) to kerbside.log.3.
inline constexpr std::uintmax_t kLogFileBytes = 1024 * 1024;
inline constexpr int kLogFilesKept = 3;

class GameApp {
 public:
  GameApp(Options options, std::ostream& out, std::ostream& err);
  ~GameApp();
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  // Runs to the end (quit, --max-seconds, end of the script, SIGINT, SIGTERM
  // or SIGHUP) and returns the process exit code: 0, 1 when the game could
  // not start (configuration, profile, another game on the profile) or a
  // script failed, exit_unsaved when progress could not be saved by the end
  // (said on stderr and in the log), 128 + the signal when one stopped it. --print-config, --dump-prefs,
  // --export-profile and
  // --import-profile do their work and return without starting the game.
  int run();

 private:
  struct State;
  std::filesystem::path profile_dir() const;
  // --replay: the file read and its playback begun; false (said on stderr) when it is refused.
  bool start_replay();
  // --export-profile and --import-profile, with the profile's ghosts beside the file (FILE.ghosts/).
  int export_with_ghosts();
  int import_with_ghosts();
  // Opens the profile and the log in it; false (after saying why on err)
  // when the profile cannot be written, so the game does not start.
  bool open_profile();
  bool load_config();
  bool set_up();
  // Opens the window unless headless; without a display the run goes on
  // headless in real time.
  void open_front_end();
  // One frame: input (and window events), the world's tick of `seconds`, and
  // the drawing when there is a window.
  void frame(double seconds);
  int run_script();
  // The harness's "screen WIDTH HEIGHT": a headless run lays its screens out
  // for a screen of that many pixels (a window's size is the window's own).
  eng::ScriptResult set_headless_screen(eng::ScriptContext& ctx);
  int run_loop();
  // --screenshot after the run; false when it could not be taken.
  bool take_final_screenshot();
  void shut_down();

  Options options_;
  std::ostream& out_;
  std::ostream& err_;
  std::unique_ptr<State> s_;
};

}  // namespace kerbside
