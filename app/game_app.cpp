#include "app/game_app.h"

#include <fmt/format.h>

#include <chrono>
#include <thread>

#include "app/game_config.h"
#include "engine/app/application.h"
#include "engine/app/config_file.h"
#include "engine/app/current_config.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/harness/runner.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui_events.h"
#include "game/ads/ads_script_commands.h"
#include "game/scenes/scenes.h"
#include "platform/platform_config.h"
#include "platform/script_commands.h"
#include "platform/standins.h"

namespace kerbside {

namespace {
constexpr double kFrameSeconds = 1.0 / 60.0;
}

struct GameApp::State {
  eng::ConfigSchema schema;
  std::optional<eng::Config> config;
  eng::PrefStore prefs;
  eng::Application application;
  std::unique_ptr<eng::World> world;
  std::unique_ptr<eng::UiEvents> ui;
};

GameApp::GameApp(Options options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), out_(out), err_(err), s_(std::make_unique<State>()) {}

GameApp::~GameApp() { shut_down(); }

bool GameApp::set_up() {
  add_game_config(s_->schema);
  platform::add_platform_config(s_->schema);
  s_->config = eng::load_effective_config(s_->schema, options_.config, eng::process_environment());
  if (!s_->config) {
    err_ << "kerbside: the configuration could not be read; not starting\n";
    return false;
  }
  eng::set_current_config(&*s_->config);
  if (options_.print_config) {
    out_ << eng::print_config(s_->schema, *s_->config);
    return true;
  }

  std::filesystem::path dir = options_.profile ? *options_.profile : eng::PrefStore::default_profile_dir();
  eng::PrefOpenResult opened = s_->prefs.open(dir);
  eng::set_current_prefs(&s_->prefs);
  if (options_.dump_prefs) {
    for (const eng::PrefEntry& e : s_->prefs.entries()) out_ << eng::PrefStore::dump_line(e) << '\n';
    return true;
  }
  if (!eng::log::open_file(dir / "kerbside.log")) eng::log::warning("cannot write the log file in {}", dir.string());
  if (opened.outcome == eng::PrefOpenResult::Outcome::replaced_broken) {
    eng::log::warning("started a fresh profile: {} (the old file is kept as {})", opened.reason,
                      opened.set_aside.string());
  }

  eng::seed_default_random(options_.seed);
  s_->application.set_headless(true);
  s_->world = std::make_unique<eng::World>();
  eng::World& w = *s_->world;
  eng::Input::instance().attach_to_frame(w);
  s_->ui = std::make_unique<eng::UiEvents>(w);
  s_->ui->attach_to_frame();
  w.add_hook(eng::Hook::end_of_frame, [this] { s_->prefs.commit_frame(); });
  w.add_hook(eng::Hook::focus, [this] {
    if (!s_->application.has_focus()) s_->prefs.commit_now();
  });
  w.add_hook(eng::Hook::scene_loaded, [this] {
    s_->prefs.commit_now();
    if (options_.trace) {
      out_ << fmt::format("t={:.2f} load {}", s_->world->time().unscaled_time, s_->world->active_scene_build_index())
           << std::endl;
    }
  });
  platform::install_standins(w, dir);
  game::register_templates(w);
  game::register_scenes(w);
  w.load_scene_now(options_.scene.value_or(0));
  return true;
}

void GameApp::frame() {
  eng::Input::instance().begin_frame();
  s_->world->tick(kFrameSeconds);
}

int GameApp::run_script() {
  platform::add_platform_script_commands();
  game::add_ads_script_commands();
  eng::ScriptRunner runner(*s_->world, [this] { frame(); }, kFrameSeconds);
  if (options_.max_seconds) runner.set_time_limit(*options_.max_seconds);
  eng::ScriptOutcome outcome = runner.run_file(*options_.script, out_);
  if (!outcome.ok) {
    err_ << outcome.message << '\n';
    return 1;
  }
  return 0;
}

int GameApp::run_loop() {
  // Headless runs frames back to back; without a window yet a normal run is
  // paced to real time so it plays out as a player would see it.
  bool paced = !options_.headless;
  auto next = std::chrono::steady_clock::now();
  double limit = options_.max_seconds.value_or(1e300);
  while (!s_->application.quit_requested() && s_->world->time().unscaled_time + kFrameSeconds * 0.5 < limit) {
    frame();
    if (paced) {
      next += std::chrono::microseconds(static_cast<long>(kFrameSeconds * 1e6));
      std::this_thread::sleep_until(next);
    }
  }
  return 0;
}

int GameApp::run() {
  if (!set_up()) return 1;
  if (options_.print_config || options_.dump_prefs) return 0;
  if (!options_.headless) err_ << "kerbside: no window yet; running headless in real time\n";
  int code = options_.script ? run_script() : run_loop();
  shut_down();
  return code;
}

void GameApp::shut_down() {
  if (!s_) return;
  if (s_->world) {
    s_->prefs.commit_now();
    platform::uninstall_standins();
    s_->ui.reset();
    s_->world.reset();
  }
  s_->prefs.close();
  eng::set_current_prefs(nullptr);
  eng::set_current_config(nullptr);
  eng::log::close_file();
}

}  // namespace kerbside
