// kerbside_crawl: walks every reachable screen of the game from a few start
// profiles and reports what a player would trip over (see crawl.h).
//
//   kerbside_crawl --game PATH --out DIR [--start NAME[=PROFILE.toml]]...
//                  [--probes N] [--seconds S] [--depth D] [--jobs J] [--screenshots]
//
// A start without a file is a new player. --screenshots plays each problem's
// path again in a window (SDL_VIDEODRIVER=offscreen works) and saves its last
// frame beside the report. Exit status 0 when nothing was found, 1 when
// something was, 2 for a bad command line or a start profile that would not import.
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>

#include "tests/e2e/crawl/crawl.h"

namespace fs = std::filesystem;

namespace {

struct Options {
  fs::path game, out;
  std::vector<std::pair<std::string, std::string>> starts;  // name, profile file ("" for a new player)
  crawl::Limits limits;
  bool screenshots = false;
};

std::optional<Options> parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    std::optional<std::string> v;
    if (a == "--screenshots") {
      o.screenshots = true;
      continue;
    }
    if (!(v = value())) return std::nullopt;
    if (a == "--game") {
      o.game = *v;
    } else if (a == "--out") {
      o.out = *v;
    } else if (a == "--start") {
      auto eq = v->find('=');
      o.starts.emplace_back(v->substr(0, eq), eq == std::string::npos ? "" : v->substr(eq + 1));
    } else if (a == "--probes") {
      o.limits.probes_per_start = std::atoi(v->c_str());
    } else if (a == "--seconds") {
      o.limits.seconds = std::atof(v->c_str());
    } else if (a == "--depth") {
      o.limits.depth = std::atoi(v->c_str());
    } else if (a == "--jobs") {
      o.limits.jobs = std::max(1, std::atoi(v->c_str()));
    } else {
      return std::nullopt;
    }
  }
  if (o.game.empty() || o.out.empty()) return std::nullopt;
  if (o.starts.empty()) o.starts.emplace_back("new", "");
  return o;
}

// A start profile folder: empty for a new player, else the file imported into it.
std::optional<crawl::Start> prepare_start(const Options& o, const std::string& name, const std::string& file) {
  fs::path dir = fs::absolute(o.out) / "starts" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  if (!file.empty()) {
    std::string cmd = fmt::format("'{}' --profile '{}' --import-profile '{}' >'{}/import.log' 2>&1", o.game.string(),
                                  dir.string(), file, dir.string());
    if (std::system(cmd.c_str()) != 0) {
      std::cerr << fmt::format("kerbside_crawl: start {} did not import {} (see {}/import.log)\n", name, file,
                               dir.string());
      return std::nullopt;
    }
    for (const auto& e : fs::directory_iterator(dir)) {
      if (e.path().filename().string().find("before-import") != std::string::npos) fs::remove(e.path());
    }
  }
  return crawl::Start{name, dir};
}

void take_screenshots(const Options& o, const crawl::Report& report, const std::vector<crawl::Start>& starts) {
  constexpr std::size_t kMostShots = 20;
  for (std::size_t i = 0; i < report.findings.size() && i < kMostShots; ++i) {
    const crawl::Finding& f = report.findings[i];
    auto start = std::find_if(starts.begin(), starts.end(), [&](const crawl::Start& s) { return s.name == f.start; });
    if (start == starts.end()) continue;
    fs::path shot = fs::absolute(o.out) / fmt::format("problem-{:02}.png", i + 1);
    crawl::ProbeSetup setup{o.game, start->profile, fs::absolute(o.out) / "probes" / fmt::format("shot-{}", i)};
    setup.screenshot = shot;
    crawl::finish_probe(setup, crawl::start_probe(setup, f.path));
    fs::remove_all(setup.work);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<Options> o = parse(argc, argv);
  if (!o) {
    std::cerr << "usage: kerbside_crawl --game PATH --out DIR [--start NAME[=PROFILE.toml]]... [--probes N] "
                 "[--seconds S] [--depth D] [--jobs J] [--screenshots]\n";
    return 2;
  }
  o->game = fs::absolute(o->game);
  fs::create_directories(o->out);
  std::vector<crawl::Start> starts;
  for (const auto& [name, file] : o->starts) {
    auto s = prepare_start(*o, name, file);
    if (!s) return 2;
    starts.push_back(*s);
  }
  crawl::Crawler crawler(o->game, fs::absolute(o->out), o->limits);
  crawl::Report report = crawler.run(starts);
  if (o->screenshots) take_screenshots(*o, report, starts);
  fs::remove_all(fs::absolute(o->out) / "probes");

  std::string text = crawl::format_report(report, crawl::ProbeSetup{}.settle_seconds);
  std::ofstream(o->out / "report.txt") << text;
  for (const crawl::StartReport& s : report.starts) {
    std::cout << fmt::format("kerbside_crawl: start {}: {} probes, {} screens, deepest {} actions\n", s.name, s.probes,
                             s.states, s.deepest);
  }
  std::cout << fmt::format("kerbside_crawl: {} problems (report: {})\n", report.findings.size(),
                           (o->out / "report.txt").string());
  if (!report.findings.empty()) std::cout << text;
  return report.findings.empty() ? 0 : 1;
}
