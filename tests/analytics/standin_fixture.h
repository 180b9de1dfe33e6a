#pragma once
// A world with the platform stand-ins installed over a fresh profile in a
// temporary directory, a configuration holding the stand-ins' settings and an
// Application to take focus changes. Frames run at 60 per second.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/config.h"
#include "engine/app/current_config.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "platform/jsonl_analytics.h"
#include "platform/platform_config.h"
#include "platform/standins.h"

namespace standin_test {

inline eng::ConfigSchema platform_schema() {
  eng::ConfigSchema schema;
  platform::add_platform_config(schema);
  return schema;
}

inline std::vector<std::string> read_lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The line without its time stamp: {"name":...} as a test can compare it.
inline std::string without_time(const std::string& line) {
  const std::string prefix = "{\"time\":\"";
  if (line.rfind(prefix, 0) != 0) return line;
  const std::size_t end = line.find("\",", prefix.size());
  return end == std::string::npos ? line : "{" + line.substr(end + 2);
}

class StandinWorld : public ::testing::Test {
 protected:
  StandinWorld() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kerbside-standins-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    dir = pattern;
    eng::set_current_config(&config);
    eng::set_current_prefs(&store);
    platform::clear_sent_events();
    platform::install_standins(world, dir);
  }
  ~StandinWorld() override {
    platform::uninstall_standins();
    eng::set_current_prefs(nullptr);
    eng::set_current_config(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  void run_seconds(double s) {
    const int frames = static_cast<int>(s * 60 + 0.5);
    for (int i = 0; i < frames; ++i) world.tick(1.0 / 60.0);
  }
  void frame() { world.tick(1.0 / 60.0); }

  std::vector<std::string> first_lines() const { return read_lines(dir / "analytics" / "first.jsonl"); }
  std::vector<std::string> second_lines() const { return read_lines(dir / "analytics" / "second.jsonl"); }

  std::filesystem::path dir;
  eng::ConfigSchema schema = platform_schema();
  eng::Config config{schema};
  eng::PrefStore store;
  eng::Application application;
  eng::World world;
};

}  // namespace standin_test
