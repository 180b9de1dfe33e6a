/*
 * Replays a list of player actions in a separate game process and turns what that process prints
 * into a ProbeResult. start_probe lays out a work folder, writes the text from probe_script into
 * it and spawns the game; finish_probe waits for that child and hands its two output files to
 * parse_probe_output. The script and the parser depend on each other: balances are printed in
 * fixed groups of three, and the parser regroups them by counting alone. The work folder is the
 * only link between the two halves, so each probe running at once needs its own, left in place
 * until finish_probe has read it.
 */
#include "tests/e2e/crawl/probe.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace crawl {
namespace fs = std::filesystem;
namespace {

// What a player types into any field they meet: a name that fits every box.
constexpr const char* kTypedText = "Crawler";
// Their number must match the 3 in add_balance, and their names the ones parse_balance accepts.
constexpr const char* kBalanceKeys[] = {"cash", "gold", "xp"};

// Nothing is escaped, so the text must hold no double quote; paths that come from parse_control
// cannot contain one.
std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// A file that cannot be opened reads as an empty string, not as an error.
std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void print_balances(std::string& script) {
  for (const char* key : kBalanceKeys) script += fmt::format("print pref {}\n", key);
}

std::string action_lines(const Action& a) {
  switch (a.kind) {
    case ActionKind::press: return fmt::format("press {}\n", quoted(a.path));
    case ActionKind::type: return fmt::format("type {} {}\n", quoted(a.path), quoted(kTypedText));
    case ActionKind::escape: return "key Escape down\nwait 0.1\nkey Escape up\n";
  }
  return {};
}

// `control KIND X Y W H "PATH" "LABEL"`
std::optional<Control> parse_control(const std::string& line) {
  static const std::regex re(
      R"re(^control (\w+) (-?[0-9.]+) (-?[0-9.]+) (-?[0-9.]+) (-?[0-9.]+) "([^"]*)" "([^"]*)"$)re");
  // Groups 1, 6 and 7 are kind, path and label, and 2 to 5 are the position and size, hence the
  // mixed order in the returned Control.
  std::smatch m;
  if (!std::regex_match(line, m, re)) return std::nullopt;
  return Control{m[1], m[6], m[7], std::stof(m[2]), std::stof(m[3]), std::stof(m[4]), std::stof(m[5])};
}

// `cash int 1000` or `cash absent`
std::optional<std::pair<std::string, long long>> parse_balance(const std::string& line) {
  static const std::regex re(R"re(^(cash|gold|xp) (int (-?[0-9]+)|absent|\w+ .*)$)re");
  std::smatch m;
  if (!std::regex_match(line, m, re)) return std::nullopt;
  // Only the int form fills group 3, so "cash int 1000" gives 1000 while "cash absent" or a value
  // of another type gives 0.
  return std::pair{m[1].str(), m[3].matched ? std::stoll(m[3]) : 0LL};
}

// Every third line opens a new entry: a script with two actions prints nine balance lines, which
// become entries 0, 1 and 2, entry 0 being the state before the first action.
void add_balance(ProbeResult& r, const std::string& key, long long value, int& keys_seen) {
  if (keys_seen % 3 == 0) r.balances.emplace_back();
  Balances& b = r.balances.back();
  (key == "cash" ? b.cash : key == "gold" ? b.gold : b.xp) = value;
  ++keys_seen;
}

bool is_error_line(const std::string& line) { return line.rfind("kerbside error:", 0) == 0; }

}  // namespace

std::string Action::describe() const {
  switch (kind) {
    case ActionKind::press: return fmt::format("press {} ({})", path, label.empty() ? "no label" : label);
    case ActionKind::type: return fmt::format("type into {}", path);
    case ActionKind::escape: return "Escape";
  }
  return {};
}

std::string ProbeResult::state_key() const {
  if (exited) return "exited";
  std::vector<std::string> parts;
  // A field's text counts too: a name typed in is a new screen (its CONTINUE goes on).
  for (const Control& c : controls) parts.push_back(c.kind + ":" + c.path + (c.kind == "field" ? "=" + c.label : ""));
  // Sorted so that the same controls listed in another order give the same key.
  std::sort(parts.begin(), parts.end());
  std::string key = fmt::format("scene {}", scene);
  for (const std::string& p : parts) key += "|" + p;
  return key;
}

// The balances are printed once before the first action and again after each one has settled, so n
// actions yield n + 1 groups.
std::string probe_script(const std::vector<Action>& actions, double settle_seconds, bool screenshot_at_end,
                         const fs::path& screenshot) {
  std::string s = "until scene 2 within 30\nwait 2\n";
  print_balances(s);
  for (const Action& a : actions) {
    s += action_lines(a);
    s += fmt::format("wait {}\n", settle_seconds);
    print_balances(s);
  }
  s += "print controls\nprint problems\n";
  if (screenshot_at_end) s += fmt::format("screenshot {}\n", quoted(screenshot.string()));
  return s;
}

// Lines that match no known form are skipped, so ordinary game output may be mixed in. If several
// "script line" failures appear, the last one stays, with stderr read after stdout.
ProbeResult parse_probe_output(const std::string& out, const std::string& err, int exit_status) {
  ProbeResult r;
  int keys_seen = 0;
  bool screen_seen = false;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (auto b = parse_balance(line)) {
      add_balance(r, b->first, b->second, keys_seen);
    } else if (line.rfind("screen scene=", 0) == 0) {
      screen_seen = true;
      r.scene = std::stoi(line.substr(13));
    } else if (auto c = parse_control(line)) {
      r.controls.push_back(*c);
    } else if (line.rfind("problem ", 0) == 0) {
      r.problems.push_back(line.substr(8));
    } else if (line.rfind("script line ", 0) == 0) {
      r.failure = line;
    }
  }
  std::istringstream errs(err);
  for (std::string line; std::getline(errs, line);) {
    if (is_error_line(line)) r.errors.push_back(line);
    if (line.rfind("script line ", 0) == 0) r.failure = line;
  }
  // A nonzero status counts as divergence only if no screen line was printed. A zero status
  // without one means the game closed early, for instance by a quit control.
  r.diverged = !r.failure.empty() || (exit_status != 0 && !screen_seen);
  r.exited = !screen_seen && exit_status == 0;
  return r;
}

// Returns as soon as the child is running, so several probes can overlap; each returned id must be
// passed to finish_probe with the same setup.
int start_probe(const ProbeSetup& setup, const std::vector<Action>& actions) {
  fs::remove_all(setup.work);
  fs::create_directories(setup.work / "profile");
  // A start without a saved database leaves the profile folder empty, which is how a new player
  // begins.
  if (fs::exists(setup.start_profile / "prefs.sqlite")) {
    fs::copy_file(setup.start_profile / "prefs.sqlite", setup.work / "profile" / "prefs.sqlite");
  }
  // The temporary stream closes at the end of this statement, so the script is fully on disk
  // before the game is spawned.
  std::ofstream(setup.work / "run.txt") << probe_script(actions, setup.settle_seconds, setup.screenshot.has_value(),
                                                        setup.screenshot.value_or(fs::path{}));

  std::vector<std::string> args = {setup.game.string()};
  if (!setup.screenshot) args.push_back("--headless");
  for (const std::string& a :
       {std::string("--profile"), (setup.work / "profile").string(), std::string("--seed"), std::to_string(setup.seed),
        std::string("--script"), (setup.work / "run.txt").string()}) {
    args.push_back(a);
  }
  // These pointers refer to the strings inside args, so args must not change from here until the
  // spawn; the closing null ends the list.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, (setup.work / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, (setup.work / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  // posix_spawn returns its error number directly, so rc is reported and not errno.
  if (rc != 0) throw std::runtime_error(fmt::format("cannot start {}: error {}", setup.game.string(), rc));
  return pid;
}

ProbeResult finish_probe(const ProbeSetup& setup, int pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  // Death by a signal is mapped above 128, as shells do: signal 11 becomes 139.
  int exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  ProbeResult r = parse_probe_output(read_file(setup.work / "out.txt"), read_file(setup.work / "err.txt"), exit_status);
  if (WIFSIGNALED(status)) {
    r.errors.push_back(fmt::format("the game died of signal {}", WTERMSIG(status)));
    // Without a screen line the parser takes that nonzero status for a divergence; clearing the
    // flag leaves the crash recorded as an error.
    r.diverged = false;
  }
  return r;
}

}  // namespace crawl
