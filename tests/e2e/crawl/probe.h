#pragma once
// One probe of the crawler: a fresh copy of a start profile, the game run
// headless from its first screen through a list of player actions, and what
// the last screen showed (its usable controls and the problems the harness's
// `print problems` saw), with the balances after each action and every error
// line the game logged.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace crawl {

enum class ActionKind { press, type, escape };

struct Action {
  ActionKind kind = ActionKind::press;
  std::string path;   // the control's object path (empty for escape)
  std::string label;  // what the control reads, for the report
  std::string describe() const;
};

struct Control {
  std::string kind;  // button, slider or field
  std::string path;
  std::string label;
  float x = 0, y = 0, width = 0, height = 0;  // screen pixels, bottom-left origin
};

// Cash, gold and XP as the profile holds them.
struct Balances {
  long long cash = 0, gold = 0, xp = 0;
  bool operator==(const Balances&) const = default;
};

struct ProbeResult {
  bool exited = false;    // the game closed before the last screen (QUIT)
  bool diverged = false;  // an action could not be replayed (the script failed)
  std::string failure;    // the harness's failure line when diverged
  int scene = -1;
  std::vector<Control> controls;
  std::vector<std::string> problems;  // the harness's problem lines
  std::vector<std::string> errors;    // error lines the game logged
  std::vector<Balances> balances;     // before the first action, then after each
  // The state a player would call "the same screen": the scene, which
  // controls can be used (their labels may change, a cash figure say) and
  // what the fields hold.
  std::string state_key() const;
};

struct ProbeSetup {
  std::filesystem::path game;
  std::filesystem::path start_profile;  // a profile folder copied for each probe
  std::filesystem::path work;           // where the probe's own files go
  unsigned seed = 7;
  double settle_seconds = 1.5;                      // frames run after each action
  std::optional<std::filesystem::path> screenshot;  // windowed run with a picture at the end
};

// Writes the probe's script and profile under setup.work and starts the game;
// returns the child's process id (wait_probe collects it).
int start_probe(const ProbeSetup& setup, const std::vector<Action>& actions);
ProbeResult finish_probe(const ProbeSetup& setup, int pid);

// Text of the harness script a probe runs, for the report's reproductions.
std::string probe_script(const std::vector<Action>& actions, double settle_seconds, bool screenshot_at_end,
                         const std::filesystem::path& screenshot);

// Reads the game's output (exposed for tests).
ProbeResult parse_probe_output(const std::string& out, const std::string& err, int exit_status);

}  // namespace crawl
