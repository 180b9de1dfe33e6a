#include "app/game_app.h"

#include <fmt/format.h>

#include <unistd.h>

#include <chrono>
#include <thread>

#include "app/app_identity.h"
#include "app/display_settings.h"
#include "app/front_end.h"
#include "app/game_config.h"
#include "app/profile_commands.h"
#include "app/room_server_here.h"
#include "app/save_notice.h"
#include "app/sound_library_log.h"
#include "app/stop_signals.h"
#include "engine/app/application.h"
#include "engine/app/config_file.h"
#include "engine/app/current_config.h"
#include "engine/audio_out/audio_output.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/harness/runner.h"
#include "engine/harness/script.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/profile_lock.h"
#include "engine/ui/ui_events.h"
#include "engine/window/device_input.h"
#include "game/ads/ads_script_commands.h"
#include "game/ai/race_script_commands.h"
#include "game/art/art.h"
#include "game/art/art_cache.h"
#include "game/career/parking_autodrive.h"
#include "game/garage/garage_script_commands.h"
#include "game/online/online_script_commands.h"
#include "game/replay/ghost_car.h"
#include "game/replay/ghost_store.h"
#include "game/replay/replay_script_commands.h"
#include "game/replay/replay_session.h"
#include "game/replay/run_files.h"
#include "game/replay/watch.h"
#include "game/scenes/scenes.h"
#include "game/session/build_index.h"
#include "game/session/session.h"
#include "platform/platform_config.h"
#include "platform/room_service.h"
#include "platform/script_commands.h"
#include "platform/standins.h"

namespace kerbside {

namespace {
constexpr double kFrameSeconds = 1.0 / 60.0;

// Whether another game holds the profile in `dir` now.
bool profile_in_use(const std::filesystem::path& dir) {
  eng::ProfileLock probe;
  return probe.acquire(dir) == eng::ProfileLock::Outcome::in_use;
}

// The game's log in the profile: a few files, each bounded (log.h).
bool open_log(const std::filesystem::path& file) {
  return eng::log::open_rotating_file(file, kLogFileBytes, kLogFilesKept);
}

std::string refusal_message(const std::filesystem::path& dir, const eng::PrefOpenResult& opened) {
  if (opened.held_by > 0) {
    return fmt::format(
        "kerbside: the profile {} is in use by another game (process id {}); not starting, as two games on one "
        "profile would overwrite each other's progress (close the other game, or give this one its own --profile)\n",
        dir.string(), opened.held_by);
  }
  // Playing on would lose the whole session's progress without a word.
  return fmt::format("kerbside: cannot use the profile {}: {}; not starting, as nothing could be saved\n", dir.string(),
                     opened.reason);
}

std::string unsaved_message(std::size_t unsaved, const eng::SaveTrouble& trouble) {
  return fmt::format(
      "the profile is NOT saved: {} changed preferences could not be written ({}: {}); the progress "
      "they hold is lost",
      unsaved, trouble.cause, trouble.detail);
}

// A windowed frame longer than this (a stall, a dragged window) is simulated
// as this long, so the game does not leap ahead.
constexpr double kLongestFrameSeconds = 0.1;
using Clock = std::chrono::steady_clock;
}  // namespace

struct GameApp::State {
  eng::ConfigSchema schema;
  std::optional<eng::Config> config;
  eng::PrefStore prefs;
  SaveNotice save_notice;
  eng::Application application;
  std::unique_ptr<eng::World> world;
  std::unique_ptr<eng::UiEvents> ui;
  // The devices of a run without a window: the harness's events come in here
  // and take the same code as a window's (device_input.h).
  std::unique_ptr<eng::DeviceInput> headless_devices;
  std::filesystem::path profile_dir;
  std::unique_ptr<FrontEnd> front;
  eng::AudioOutput audio;
  // `pace real`: a script's frames take at least kFrameSeconds of real time,
  // so a game on the other end of the network sees it play as a player would.
  bool script_real_time = false;
  Clock::time_point next_script_frame;
};

GameApp::GameApp(Options options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), out_(out), err_(err), s_(std::make_unique<State>()) {}

GameApp::~GameApp() { shut_down(); }

std::filesystem::path GameApp::profile_dir() const {
  return options_.profile ? *options_.profile : eng::PrefStore::default_profile_dir(kAppIdentity.name);
}

bool GameApp::load_config() {
  add_game_config(s_->schema);
  add_display_config(s_->schema);
  platform::add_platform_config(s_->schema);
  s_->config = eng::load_effective_config(s_->schema, options_.config, eng::process_environment(), kAppIdentity.name);
  if (!s_->config) {
    err_ << "kerbside: the configuration could not be read; not starting\n";
    return false;
  }
  eng::set_current_config(&*s_->config);
  return true;
}

bool GameApp::open_profile() {
  const std::filesystem::path dir = profile_dir();
  s_->profile_dir = dir;
  // With the log open before the store reads an existing profile file, what
  // the store says about a damaged one (the rows it could not read) is in the
  // log too. Nothing is created for a profile the game will refuse.
  // The log of a game already running on this profile is not this game's to
  // write in, so the lock is asked first (the store takes it for good below).
  const std::filesystem::path log_file = dir / kAppIdentity.log_file_name();
  const std::filesystem::path prefs_file = dir / eng::PrefStore::file_name;
  const bool log_open = access(dir.c_str(), W_OK) == 0 && access(prefs_file.c_str(), W_OK) == 0 &&
                        !profile_in_use(dir) && open_log(log_file);
  eng::PrefOpenResult opened = s_->prefs.open(dir);
  if (opened.outcome == eng::PrefOpenResult::Outcome::memory_only) {
    err_ << refusal_message(dir, opened);
    return false;
  }
  eng::set_current_prefs(&s_->prefs);
  if (!log_open && !open_log(log_file)) eng::log::warning("cannot write the log file in {}", dir.string());
  if (opened.outcome == eng::PrefOpenResult::Outcome::replaced_broken) {
    eng::log::warning(
        "started a fresh profile with the {} preferences that could be read: {} (the old file is kept "
        "as {})",
        opened.carried, opened.reason, opened.set_aside.string());
  }
  return true;
}

bool GameApp::set_up() {
  // The profile comes first, so the log file also holds the configuration's warnings.
  if (!open_profile() || !load_config()) return false;

  // The game starts from the session a new process has, whatever a game run
  // before it in this process left behind.
  game::reset_session();
  eng::seed_default_random(options_.seed);
  apply_quality(quality_request(*s_->config).choice);
  s_->application.set_headless(true);
  s_->world = std::make_unique<eng::World>();
  eng::World& w = *s_->world;
  eng::Input::instance().attach_to_frame(w);
  s_->ui = std::make_unique<eng::UiEvents>(w);
  s_->ui->attach_to_frame();
  s_->headless_devices = std::make_unique<eng::DeviceInput>();
  s_->headless_devices->attach();
  // A scene load is carried out just before the end-of-frame step, so this
  // commit also writes whatever the old scene's teardown and the new scene's
  // build stored.
  w.add_hook(eng::Hook::end_of_frame, [this] {
    s_->prefs.commit_frame();
    s_->save_notice.update(*s_->world, s_->prefs);
  });
  w.add_hook(eng::Hook::focus, [this] {
    if (!s_->application.has_focus()) s_->prefs.commit_now();
  });
  if (options_.trace) {
    w.add_hook(eng::Hook::scene_loaded, [this] {
      out_ << fmt::format("t={:.2f} load {}", s_->world->time().unscaled_time, s_->world->active_scene_build_index())
           << std::endl;
    });
  }
  platform::install_standins(w, s_->profile_dir);
  // The room service's connection outlives every scene; its events wait for
  // the online screens to take them.
  allow_serving_from_this_game();
  w.add_hook(eng::Hook::late, [] { platform::service_room_service(); });
  // Meshes are made once, before the first scene (a headless run makes them
  // when a scene needs them); pictures are painted when first drawn and sounds
  // synthesised when first played, each kept in the user's cache directory so
  // the next start loads it instead.
  game::art::set_art_cache_dir(game::art::default_art_cache_dir());
  if (!options_.headless) game::art::build_art();
  game::register_templates(w);
  game::register_scenes(w);
  game::replay::install(w);
  game::replay::keep_runs_in(s_->profile_dir);
  game::replay::keep_ghosts_in(s_->profile_dir);
  game::replay::show_ghosts();
  game::replay::add_watching();
  w.load_scene_now(options_.scene.value_or(game::index_of(game::BuildIndex::splash)));
  return true;
}

// The ghosts go beside the exported file, in FILE.ghosts/, and come back from there.
std::filesystem::path ghosts_beside(const std::filesystem::path& file) { return file.string() + ".ghosts"; }

int GameApp::export_with_ghosts() {
  const int code = export_profile(profile_dir(), *options_.export_profile, out_, err_);
  if (code != exit_profile_ok) return code;
  const int copied =
      game::replay::copy_ghosts(game::replay::ghosts_dir(profile_dir()), ghosts_beside(*options_.export_profile), err_);
  if (copied > 0)
    out_ << fmt::format("wrote {} ghosts to {}\n", copied, ghosts_beside(*options_.export_profile).string());
  return code;
}

int GameApp::import_with_ghosts() {
  const int code = import_profile(profile_dir(), *options_.import_profile, out_, err_);
  if (code != exit_profile_ok) return code;
  const int copied =
      game::replay::copy_ghosts(ghosts_beside(*options_.import_profile), game::replay::ghosts_dir(profile_dir()), err_);
  if (copied > 0) out_ << fmt::format("imported {} ghosts\n", copied);
  return code;
}

bool GameApp::start_replay() {
  if (!options_.replay) return true;
  game::replay::ReadResult read = game::replay::read_file(*options_.replay, game::replay::game_version());
  std::string error;
  if (auto* e = std::get_if<game::replay::ReadError>(&read)) {
    error = e->message;
  } else if (game::replay::play(std::get<game::replay::Replay>(read), error)) {
    return true;
  }
  err_ << "kerbside: " << error << '\n';
  eng::log::error("{}", error);
  return false;
}

void GameApp::open_front_end() {
  if (options_.headless) return;
  std::string error;
  s_->front = FrontEnd::open(*s_->config, s_->profile_dir, &error);
  if (!s_->front) {
    err_ << "kerbside: no window (" << error << "); running headless in real time\n";
    return;
  }
  s_->application.set_headless(false);
  s_->world->add_hook(eng::Hook::scene_loaded, [this] {
    if (s_->front) s_->front->scene_loaded(*s_->world);
  });
  s_->front->scene_loaded(*s_->world);  // the first scene was built before the window opened
  catch_sound_library_errors();
  const bool sound = s_->audio.open();
  if (sound) s_->audio.attach(*s_->world);
  report_sound_library_errors(sound);
  // The harness's screenshot command, now that there is a picture to take.
  eng::add_builtin_script_commands();
  eng::ScriptCommands::add("screenshot", "screenshot FILE.png", [this](eng::ScriptContext& ctx) -> eng::ScriptResult {
    if (ctx.arg_count() != 1)
      return eng::script_fail("screenshot FILE.png", fmt::format("{} arguments", ctx.arg_count()));
    std::string capture_error;
    if (!s_->front->capture(*s_->world, ctx.arg(1), &capture_error)) {
      return eng::script_fail("a saved screenshot", capture_error);
    }
    return {};
  });
}

void GameApp::frame(double seconds) {
  if (stop_signal()) s_->application.request_quit();
  eng::Input::instance().begin_frame();
  if (s_->front) {
    if (!s_->front->pump()) s_->application.request_quit();
  } else {
    s_->headless_devices->pump();
  }
  auto start = Clock::now();
  s_->world->tick(seconds);
  if (s_->front) {
    s_->front->record_simulation(Clock::now() - start);
    s_->front->draw(*s_->world);
  }
}

bool GameApp::take_final_screenshot() {
  if (!options_.screenshot) return true;
  if (!s_->front) {
    err_ << "kerbside: --screenshot needs a window; a headless run draws nothing\n";
    return false;
  }
  std::string error;
  if (!s_->front->capture(*s_->world, *options_.screenshot, &error)) {
    err_ << "kerbside: " << error << '\n';
    return false;
  }
  return true;
}

eng::ScriptResult GameApp::set_headless_screen(eng::ScriptContext& ctx) {
  constexpr const char* kUsage = "screen WIDTH HEIGHT";
  if (ctx.arg_count() != 2) return eng::script_fail(kUsage, fmt::format("{} arguments", ctx.arg_count()));
  if (s_->front)
    return eng::script_fail("a headless run", "a window, whose size is set in [window] of the configuration");
  const auto width = eng::parse_number(ctx.arg(1));
  const auto height = eng::parse_number(ctx.arg(2));
  if (!width || !height || *width < kMinWindowWidth || *height < kMinWindowHeight || *width > kMaxWindowSide ||
      *height > kMaxWindowSide)
    return eng::script_fail(fmt::format("{} from {}x{} to {}x{}", kUsage, kMinWindowWidth, kMinWindowHeight,
                                        kMaxWindowSide, kMaxWindowSide),
                            fmt::format("\"{}\" \"{}\"", ctx.arg(1), ctx.arg(2)));
  eng::Input::instance().set_screen_size(static_cast<float>(*width), static_cast<float>(*height));
  return {};
}

int GameApp::run_script() {
  platform::add_platform_script_commands();
  game::add_ads_script_commands();
  game::add_garage_script_commands();
  game::add_online_script_commands();
  game::add_parking_script_commands();
  game::add_race_script_commands();
  game::replay::add_replay_script_commands();
  eng::ScriptCommands::add("pace", "pace real|fast", [this](eng::ScriptContext& ctx) -> eng::ScriptResult {
    if (ctx.arg_count() != 1 || (ctx.arg(1) != "real" && ctx.arg(1) != "fast"))
      return eng::script_fail("pace real|fast", fmt::format("\"{}\"", ctx.arg(1)));
    s_->script_real_time = ctx.arg(1) == "real";
    s_->next_script_frame = Clock::now();
    return {};
  });
  eng::ScriptCommands::add("screen", "screen WIDTH HEIGHT",
                           [this](eng::ScriptContext& ctx) -> eng::ScriptResult { return set_headless_screen(ctx); });
  eng::ScriptRunner* self = nullptr;
  eng::ScriptRunner runner(
      *s_->world,
      [this, &self] {
        const double seconds = self ? self->frame_seconds() : kFrameSeconds;
        frame(seconds);
        if (!s_->script_real_time) return;
        s_->next_script_frame = std::max(
            s_->next_script_frame + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)),
            Clock::now() - std::chrono::milliseconds(100));
        std::this_thread::sleep_until(s_->next_script_frame);
      },
      kFrameSeconds);
  self = &runner;
  if (options_.max_seconds) runner.set_time_limit(*options_.max_seconds);
  runner.set_stop_check([] { return stop_signal() != 0; });
  eng::ScriptOutcome outcome = runner.run_file(*options_.script, out_);
  if (!outcome.ok) {
    err_ << outcome.message << '\n';
    return 1;
  }
  return 0;
}

int GameApp::run_loop() {
  // Headless runs with an end (--max-seconds) run frames back to back. A
  // window runs on real time, capped at window.max_fps; without one, and in a
  // headless run with no end, frames are still paced to real time so the run
  // plays out as a player would see it instead of spinning a core.
  const bool windowed = s_->front != nullptr;
  const bool paced = !options_.headless || !options_.max_seconds;
  if (options_.headless && !options_.max_seconds) {
    err_ << "kerbside: running headless in real time with no end (no --script or --max-seconds); press Ctrl+C or "
            "send SIGTERM to stop\n"
         << std::flush;
  }
  const int max_fps = windowed ? s_->front->max_fps() : 60;
  const auto min_frame = max_fps > 0
                             ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / max_fps))
                             : Clock::duration::zero();
  double limit = options_.max_seconds.value_or(1e300);
  auto last = Clock::now();
  double seconds = kFrameSeconds;
  while (!s_->application.quit_requested() && s_->world->time().unscaled_time + seconds * 0.5 < limit) {
    auto start = Clock::now();
    frame(seconds);
    if (paced) std::this_thread::sleep_until(start + min_frame);
    auto now = Clock::now();
    if (windowed) seconds = std::min(std::chrono::duration<double>(now - last).count(), kLongestFrameSeconds);
    last = now;
  }
  return 0;
}

int GameApp::run() {
  eng::log::set_prefix(std::string(kAppIdentity.name));
  if (options_.print_config) {
    if (!load_config()) return 1;
    out_ << eng::print_config(s_->schema, *s_->config);
    return 0;
  }
  if (options_.dump_prefs) return dump_profile(profile_dir(), out_, err_);
  if (options_.export_profile) return export_with_ghosts();
  if (options_.import_profile) return import_with_ghosts();
  if (options_.export_replay) return game::replay::export_last_run(profile_dir(), *options_.export_replay, out_, err_);
  install_stop_signals();
  if (!set_up() || !start_replay()) return 1;
  open_front_end();
  int code = options_.script ? run_script() : run_loop();
  if (!take_final_screenshot() && code == 0) code = 1;
  game::replay::end_recording();  // the run driven when the game ends is the last run too
  // The last try; what it cannot write is lost, and the player is told so.
  s_->prefs.commit_now();
  const std::size_t unsaved = s_->prefs.pending_writes();
  const std::string saved = unsaved == 0 ? "the profile is saved" : unsaved_message(unsaved, s_->prefs.save_trouble());
  if (stop_signal()) {
    eng::log::info("stopped by signal {}; {}", stop_signal(), saved);
    code = stop_signal_exit_status();
  }
  if (unsaved > 0) {
    eng::log::error("{}", saved);
    err_ << "kerbside: " << saved << '\n';
    if (code == 0) code = exit_unsaved;
  }
  shut_down();
  return code;
}

void GameApp::shut_down() {
  if (!s_) return;
  s_->audio.close();
  s_->front.reset();
  s_->headless_devices.reset();
  if (s_->world) {
    s_->prefs.commit_now();
    platform::close_room_service();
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
