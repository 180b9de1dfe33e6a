#pragma once
// The crawler walks the game the way a curious player does: from a start
// profile it presses every usable control of every screen it reaches, breadth
// first, each path replayed from the first screen in a fresh copy of the
// profile, and checks every screen it meets:
//   - a dead end: nothing can be pressed and Escape changes nothing;
//   - an error line in the game's log;
//   - what the harness's `print problems` sees (a text running out of its
//     one-line box, a control off screen, two modal cards over each other);
//   - cash, gold or XP changing after an action that neither buys nor is paid
//     (the controls that may are named in crawl.cpp).
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/crawl/probe.h"

namespace crawl {

struct Limits {
  int probes_per_start = 80;
  double seconds = 120;  // for the whole crawl
  int depth = 4;         // actions from the first screen
  int jobs = 4;          // probes run at once
};

struct Finding {
  std::string start;  // the start profile's name
  std::string what;
  std::vector<Action> path;
};

struct StartReport {
  std::string name;
  int probes = 0;
  int states = 0;
  int diverged = 0;
  int deepest = 0;
};

struct Report {
  std::vector<StartReport> starts;
  std::vector<Finding> findings;
};

struct Start {
  std::string name;
  std::filesystem::path profile;  // a profile folder (empty for a new player)
};

class Crawler {
 public:
  Crawler(std::filesystem::path game, std::filesystem::path work, Limits limits);
  // Crawls from each start in turn, within the limits.
  Report run(const std::vector<Start>& starts);

 private:
  struct Node {
    std::vector<Action> path;
    ProbeResult result;
  };
  struct Child {
    Action action;
    const Node* parent;
  };

  StartReport crawl_from(const Start& start, Report& report);
  std::vector<ProbeResult> run_batch(const Start& start, const std::vector<std::vector<Action>>& paths);
  void check(const Start& start, const Node& parent, const Action& action, const ProbeResult& r, Report& report);
  void add_finding(Report& report, const Start& start, std::string what, std::vector<Action> path);
  bool out_of_time() const;

  std::filesystem::path game_;
  std::filesystem::path work_;
  Limits limits_;
  std::chrono::steady_clock::time_point began_;
  int probe_serial_ = 0;
  std::vector<std::string> seen_findings_;
};

// The actions a player could take on a screen: each usable control, then Escape.
std::vector<Action> actions_on(const ProbeResult& screen);
// Whether an action may change a balance: it buys, or it is paid (a reward,
// an advert watched, the first-run gift, the tutorial's prize).
bool may_pay(const Action& action, const ProbeResult& before);

// The report as text, with a script that reproduces each finding.
std::string format_report(const Report& report, double settle_seconds);

}  // namespace crawl
