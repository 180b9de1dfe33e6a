/*
 * Explores a game's screens breadth first, running the game in separate probes. Each start is
 * probed once with no actions; then every action on a newly seen screen is tried by replaying the
 * whole path to it plus that one action. Probes run in batches, each result is checked against its
 * parent screen, and a screen whose state key is new joins the queue. Findings from all starts
 * share one list of seen keys and one time budget. The report gives each finding with its path and
 * a script that replays it.
 */
#include "tests/e2e/crawl/crawl.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <set>

namespace crawl {
namespace fs = std::filesystem;
namespace {

// Words on (or in the path of) a control whose press may change cash, gold or
// XP: it buys something, collects a reward, or hands over a prize or gift (the
// first-run screen's name field writes the starting cash as the name is entered).
constexpr const char* kPayingWords[] = {"buy",   "free",  "video",   "watch",      "continue",
                                        "skip",  "claim", "collect", "reward",     "double",
                                        "bonus", "+",     "unlock",  "race_again", "name_field"};
// An advert on screen pays when it has been watched, whatever is pressed then.
constexpr const char* kAdvertPath = "AdvertScreen";

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Matches substrings of the lowered text, so the words in the table must be lower case. A longer
// word counts too: "Freeze" contains "free" and is taken as paying.
bool mentions_paying(const std::string& text) {
  std::string t = lower(text);
  return std::any_of(std::begin(kPayingWords), std::end(kPayingWords),
                     [&](const char* w) { return t.find(w) != std::string::npos; });
}

// Lists only the balances that differ, as in "cash 100 -> 50, xp 0 -> 10", and returns an empty
// string when none do.
std::string balance_change(const Balances& a, const Balances& b) {
  std::string out;
  auto one = [&](const char* name, long long x, long long y) {
    if (x != y) out += fmt::format("{}{} {} -> {}", out.empty() ? "" : ", ", name, x, y);
  };
  one("cash", a.cash, b.cash);
  one("gold", a.gold, b.gold);
  one("xp", a.xp, b.xp);
  return out;
}

}  // namespace

std::vector<Action> actions_on(const ProbeResult& screen) {
  std::vector<Action> out;
  for (const Control& c : screen.controls) {
    out.push_back({c.kind == "field" ? ActionKind::type : ActionKind::press, c.path, c.label});
  }
  // Escape is offered on every screen, so one without controls still gets a probe, which the
  // dead-end check relies on.
  out.push_back({ActionKind::escape, {}, {}});
  return out;
}

// Takes the screen as it was before the action, because an advert already showing there can pay
// whatever is pressed.
bool may_pay(const Action& action, const ProbeResult& before) {
  if (mentions_paying(action.path) || mentions_paying(action.label)) return true;
  return std::any_of(before.controls.begin(), before.controls.end(),
                     [](const Control& c) { return c.path.find(kAdvertPath) != std::string::npos; });
}

Crawler::Crawler(fs::path game, fs::path work, Limits limits)
    : game_(std::move(game)), work_(std::move(work)), limits_(limits) {}

// Asked only between batches, so a batch that has begun is finished even if it overruns the limit.
bool Crawler::out_of_time() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - began_).count() > limits_.seconds;
}

Report Crawler::run(const std::vector<Start>& starts) {
  began_ = std::chrono::steady_clock::now();
  Report report;
  // The clock is not restarted per start. Once time is up, each remaining start still gets its
  // first probe and nothing more.
  for (const Start& s : starts) report.starts.push_back(crawl_from(s, report));
  return report;
}

// Starts every probe before waiting for any, so the batch runs side by side. Results come back in
// the order of the paths, which crawl_from needs to match them to their parents.
std::vector<ProbeResult> Crawler::run_batch(const Start& start, const std::vector<std::vector<Action>>& paths) {
  std::vector<ProbeSetup> setups;
  std::vector<int> pids;
  for (const auto& path : paths) {
    // The serial number keeps rising across batches and starts, so no two probes of this crawler
    // share a work directory.
    ProbeSetup s{game_, start.profile, work_ / "probes" / fmt::format("{}-{}", start.name, probe_serial_++)};
    setups.push_back(s);
    pids.push_back(start_probe(s, path));
  }
  std::vector<ProbeResult> results;
  for (std::size_t i = 0; i < pids.size(); ++i) {
    results.push_back(finish_probe(setups[i], pids[i]));
    // The directory can go only after finish_probe has returned this probe's result.
    fs::remove_all(setups[i].work);
  }
  return results;
}

// The key ends before the second quoted part: 'text "menu/title" overflows "1,250"' is kept as
// 'text "menu/title" overflows'. With no quote at all, npos + 1 wraps to 0, the search fails again
// and the whole text is the key. The first path to show a problem is the one reported.
void Crawler::add_finding(Report& report, const Start& start, std::string what, std::vector<Action> path) {
  // One report per problem and place: the same overflowing box with another
  // figure in it, or the same error line again, is one problem.
  std::string key = what.substr(0, what.find(" \"", what.find('"') + 1));
  if (std::find(seen_findings_.begin(), seen_findings_.end(), key) != seen_findings_.end()) return;
  seen_findings_.push_back(key);
  report.findings.push_back({start.name, std::move(what), std::move(path)});
}

void Crawler::check(const Start& start, const Node& parent, const Action& action, const ProbeResult& r,
                    Report& report) {
  std::vector<Action> path = parent.path;
  path.push_back(action);
  for (const std::string& e : r.errors) add_finding(report, start, "error logged: " + e, path);
  for (const std::string& p : r.problems) add_finding(report, start, p, path);
  // Compares the last two readings; with fewer than two there is nothing to compare.
  if (r.balances.size() >= 2) {
    const Balances& before = r.balances[r.balances.size() - 2];
    const Balances& after = r.balances.back();
    if (!(before == after) && !may_pay(action, parent.result)) {
      add_finding(report, start,
                  fmt::format("balances changed without a payment ({}) after {}", balance_change(before, after),
                              action.describe()),
                  path);
    }
  }
  // Such a parent has Escape as its only action, so an unchanged state key means there is no way
  // on. The parent's path is reported, as the Escape is not needed to get there.
  if (parent.result.controls.empty() && action.kind == ActionKind::escape &&
      r.state_key() == parent.result.state_key()) {
    add_finding(report, start, fmt::format("dead end: nothing to press and Escape changes nothing (scene {})", r.scene),
                parent.path);
  }
}

StartReport Crawler::crawl_from(const Start& start, Report& report) {
  StartReport sr{start.name};
  std::deque<Node> nodes;  // stable addresses for the queue's parents
  std::set<std::string> seen;
  std::deque<const Node*> queue;

  // The list holds one empty path, so one probe runs without pressing anything and front() is its
  // result.
  ProbeResult root = run_batch(start, {{}}).front();
  ++sr.probes;
  for (const std::string& e : root.errors) add_finding(report, start, "error logged: " + e, {});
  for (const std::string& p : root.problems) add_finding(report, start, p, {});
  seen.insert(root.state_key());
  nodes.push_back({{}, root});
  queue.push_back(&nodes.back());

  std::vector<Child> pending;
  while ((!queue.empty() || !pending.empty()) && sr.probes < limits_.probes_per_start && !out_of_time()) {
    // Screens are expanded whole, so pending can exceed the number of jobs. With 4 jobs and 3
    // actions a screen, two screens give 6; four run now and two wait for the next round.
    while (pending.size() < static_cast<std::size_t>(limits_.jobs) && !queue.empty()) {
      const Node* n = queue.front();
      queue.pop_front();
      // A screen at the depth limit, or one where the game has exited, stays counted but is not
      // explored further.
      if (static_cast<int>(n->path.size()) >= limits_.depth || n->result.exited) continue;
      for (const Action& a : actions_on(n->result)) pending.push_back({a, n});
    }
    // The loop condition keeps the remaining allowance above zero, so the cast cannot wrap. With a
    // limit of 100, 98 probes done and 8 jobs, at most 2 are taken.
    std::size_t take = std::min({pending.size(), static_cast<std::size_t>(limits_.jobs),
                                 static_cast<std::size_t>(limits_.probes_per_start - sr.probes)});
    std::vector<Child> batch(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(take));
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(take));
    std::vector<std::vector<Action>> paths;
    for (const Child& c : batch) {
      paths.push_back(c.parent->path);
      paths.back().push_back(c.action);
    }
    std::vector<ProbeResult> results = run_batch(start, paths);
    sr.probes += static_cast<int>(results.size());
    for (std::size_t i = 0; i < results.size(); ++i) {
      const ProbeResult& r = results[i];
      // A probe that strayed from its path says nothing reliable about the screen and is only
      // counted, unless it logged errors, which still need reporting.
      if (r.diverged && r.errors.empty()) {
        ++sr.diverged;
        continue;
      }
      check(start, *batch[i].parent, batch[i].action, r, report);
      // Comes after check(), so a problem on the way to an already known screen is still reported.
      if (!seen.insert(r.state_key()).second) continue;
      nodes.push_back({paths[i], r});
      sr.deepest = std::max(sr.deepest, static_cast<int>(paths[i].size()));
      queue.push_back(&nodes.back());
    }
  }
  sr.states = static_cast<int>(seen.size());
  return sr;
}

std::string format_report(const Report& report, double settle_seconds) {
  std::string out = "Kerbside crawl\n\n";
  for (const StartReport& s : report.starts) {
    out += fmt::format("start {}: {} probes, {} screens, deepest {} actions, {} probes could not be replayed\n", s.name,
                       s.probes, s.states, s.deepest, s.diverged);
  }
  out += fmt::format("\n{} problems\n", report.findings.size());
  for (const Finding& f : report.findings) {
    out += fmt::format("\n[{}] {}\n  path:", f.start, f.what);
    if (f.path.empty()) out += " (the first screen)";
    for (const Action& a : f.path) out += "\n    " + a.describe();
    out += "\n  script:\n";
    std::string script = probe_script(f.path, settle_seconds, false, {});
    // Indents the script line by line. A last line without a newline is still printed, and a final
    // newline adds no empty line.
    for (std::size_t at = 0, next; at < script.size(); at = next + 1) {
      next = script.find('\n', at);
      if (next == std::string::npos) next = script.size();
      out += "    " + script.substr(at, next - at) + "\n";
    }
  }
  return out;
}

}  // namespace crawl
