/*
 * Records driving runs and plays them back through hooks on the world, with one shared State
 * behind them. When a scene is built, the hook closes the old run, then starts a waiting playback,
 * keeps the current one for its result scene, or arms a recording. At the player's car's first
 * step a tap is put on its input, to store it or to replace it. After each step the bodies are
 * hashed, to be kept or compared. Random seed, profile and session choices must be in place before
 * the scene reads them, so that work is done while it is being built.
 */
#include "game/replay/replay_session.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/prefs/prefs.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/input_tap.h"
#include "engine/vehicle/player_car_input.h"
#include "engine/vehicle/player_car_registry.h"
#include "engine/vehicle/touch_controls.h"
#include "game/ai/ai_manager.h"
#include "game/career/parking_game_controller.h"
#include "game/garage/driven_car.h"
#include "game/menu/garage_interface.h"
#include "game/profile/pref_keys.h"
#include "game/profile/session_state.h"
#include "game/session/build_index.h"
#include "protocol/messages.h"

namespace game::replay {
namespace {

// The session's choices a scene reads when it is built.
struct SessionCopy {
  int mode_num = 1, scene_num = 1, level_num = 1, ai_level_no = 1, ai_car_textute = 0;
  bool isaimode = false, ismultiplayer = false, isofflinemode = false, setcaroff = false, dohide = false;
  bool frommultiplayer = false;
  float level_time = 0;
  std::string ai_difficluty;
  int car = 0;
  bool car_chosen = false;

  static SessionCopy now() {
    using S = SessionState;
    // Filled by position, in the order the fields are declared: two ints or two bools swapped here
    // would still compile and mix up their values. A new field needs its place here and in
    // apply().
    return {S::mode_num,
            S::scene_num,
            S::level_num,
            S::ai_level_no,
            S::ai_car_textute,
            S::isaimode,
            S::ismultiplayer,
            S::isofflinemode,
            S::setcaroff,
            S::dohide,
            S::frommultiplayer,
            S::level_time,
            S::ai_difficluty,
            driven_car_detail::index,
            driven_car_detail::chosen};
  }
  // Overwrites the live choices and the driven car. A caller that needs them back takes now()
  // first, as begin_playback() does.
  void apply() const {
    using S = SessionState;
    S::mode_num = mode_num;
    S::scene_num = scene_num;
    S::level_num = level_num;
    S::ai_level_no = ai_level_no;
    S::ai_car_textute = ai_car_textute;
    S::isaimode = isaimode;
    S::ismultiplayer = ismultiplayer;
    S::isofflinemode = isofflinemode;
    S::setcaroff = setcaroff;
    S::dohide = dohide;
    S::frommultiplayer = frommultiplayer;
    S::level_time = level_time;
    S::ai_difficluty = ai_difficluty;
    driven_car_detail::index = car;
    driven_car_detail::chosen = car_chosen;
  }
};

// What a run's scene was built from.
struct RunStart {
  std::vector<eng::PrefEntry> prefs;
  SessionCopy session;
};

class RecordTap;
class PlayTap;

// Recording and playback are never on together: a new scene disarms the recording before it starts
// a playback, and ends the playback before it arms a recording.
struct State {
  bool tracing = false;
  std::vector<std::function<void(const LastRun&)>> finished_handlers;
  std::vector<std::function<void(const RunSetup&, eng::GameObject&)>> started_handlers;
  std::vector<std::function<void(const Replay&, eng::GameObject&)>> playback_handlers;
  // Recording
  bool armed = false;
  std::optional<LastRun> current;
  RunStart current_start;
  InputTrack track;
  eng::Ref<RecordTap> record_tap;
  // Steps since the tap went on, used by the recording and by the playback in turn, and set to 0
  // at the start of both.
  std::uint32_t hooked_steps = 0;
  std::optional<LastRun> last;
  RunStart last_start;
  // Playback
  std::optional<Replay> pending;  // loads with its scene
  bool pending_from_last = false;
  bool is_playing = false;
  int play_scene = -1;
  Replay played;
  std::vector<PackedInput> inputs;
  std::vector<BodyHashes> expected_trace;
  std::vector<BodyHashes> played_trace;
  std::optional<std::string> difference;
  eng::Ref<PlayTap> play_tap;
  // Inputs handed to the car so far; it keeps counting past the end of the recorded input.
  std::uint32_t fed = 0;
  // The profile a playback runs on. While it is the current store it must not be freed.
  std::unique_ptr<eng::PrefStore> copy;
  eng::PrefStore* real_prefs = nullptr;
  SessionCopy session_before;
};

State& state() {
  static State s;
  return s;
}

class RecordTap : public eng::InputTap {
  KB_COMPONENT(RecordTap)
 public:
  // The car drives on what record() gives back, not on the raw input, so that the run is driven by
  // the values the track holds and a playback can repeat it.
  void at_step(eng::DriverInput& input) override { input = state().track.record(input); }
};

class PlayTap : public eng::InputTap {
  KB_COMPONENT(PlayTap)
 public:
  void at_step(eng::DriverInput& input) override {
    State& s = state();
    // Once the recorded input runs out, or when the track could not be decoded, the car gets a
    // neutral default input.
    input = s.fed < s.inputs.size() ? unpack(s.inputs[s.fed]) : eng::DriverInput{};
    ++s.fed;
  }
};

void fill_store(eng::PrefStore& store, const std::vector<eng::PrefEntry>& entries) {
  for (const eng::PrefEntry& e : entries) {
    if (const auto* i = std::get_if<std::int32_t>(&e.value)) store.set_int(e.key, *i);
    if (const auto* f = std::get_if<float>(&e.value)) store.set_float(e.key, *f);
    if (const auto* t = std::get_if<std::string>(&e.value)) store.set_string(e.key, *t);
  }
}

// -1 marks a look that was never stored, apart from a stored 0.
int look_of(std::string_view key) { return eng::prefs().has_key(key) ? eng::prefs().get_int(key) : -1; }

// The level decided: won (with the level's clock), or lost; nullopt while it runs.
struct Decision {
  bool won = false;
  std::uint32_t ms = 0;
};

std::optional<Decision> decision(RunKind kind, std::uint32_t steps) {
  // Rounds to the nearest millisecond and lifts a negative time to 0: 12.3456 s becomes 12346.
  auto ms = [](float seconds) { return static_cast<std::uint32_t>(std::lround(std::max(0.0f, seconds) * 1000.0f)); };
  if (kind == RunKind::parking) {
    const GameController* gc = GameController::gamecontrol.get();
    if (gc && gc->win) return Decision{true, ms(gc->gametime)};
    if (gc && gc->loose) return Decision{false, 0};
    return std::nullopt;
  }
  const AiManager* m = AiManager::instance.get();
  const eng::World* w = eng::World::current();
  const FinishStatus* finish = w ? w->find_first<FinishStatus>() : nullptr;
  // Without an AiManager nothing here decides the run, so it lasts until its scene is left or
  // something else ends it.
  if (!m) return std::nullopt;
  // Looked at before the time limit, so a finish already decided stands even if the time has run
  // out too.
  if (finish && finish->decided()) {
    if (!finish->player_won()) return Decision{false, 0};
    // A negative level turns into a huge index here and fails the size test below instead of
    // reading outside the list.
    const std::size_t level = static_cast<std::size_t>(m->level);
    // Here the clock counts down, so the time driven is the limit less what is left: 60 s with
    // 22.5 s left gives 37500 ms.
    if (m->ladder() && !m->racing_track() && level < m->level_time.size())
      return Decision{true, ms(m->level_time[level] - m->_time)};
    // With no such clock the time comes from the steps: 1500 steps at 50 a second are 30 s.
    return Decision{true, ms(static_cast<float>(steps) / static_cast<float>(kStepsPerSecond))};
  }
  if (m->istimeend) return Decision{false, 0};
  return std::nullopt;
}

void finish_recording();

// A run ends when its level is decided: what the level does after (the result
// a few seconds later, the car held) runs on frame time and is not the run.
// The finish is seen after a step or at the end of a frame.
void note_win() {
  State& s = state();
  // The first decision disarms the recording, so later calls, after a step or at a frame's end,
  // can't change the result.
  if (!s.armed || !s.current) return;
  if (auto d = decision(s.current->replay.setup.kind, s.hooked_steps)) {
    s.current->replay.finished = d->won;
    s.current->replay.finish_ms = d->ms;
    finish_recording();
  }
}

// May be called at any time and more than once: with no current run it only clears the tap. A run
// that ends without a decision keeps finished false.
void finish_recording() {
  State& s = state();
  s.armed = false;
  // The component stays on the car after the run, so it is switched off as well as forgotten.
  if (eng::InputTap* tap = s.record_tap.get()) tap->set_enabled(false);
  s.record_tap.reset();
  if (!s.current) return;
  s.current->replay.steps = s.track.steps();
  s.current->replay.track = s.track.bytes();
  // Cuts the hashes down to the steps the track really holds, as the file format demands: 125
  // steps keep 125 / 50 = 2 of them.
  s.current->replay.checkpoints.resize(
      std::min<std::size_t>(s.current->replay.checkpoints.size(), s.current->replay.steps / kCheckpointSteps));
  s.last = std::move(s.current);
  s.last_start = std::move(s.current_start);
  // A moved-from optional still holds a value, so without this the next call would take the
  // emptied run for a new one.
  s.current.reset();
  // A run without steps still becomes the last run, but the handlers are not told of it.
  if (s.last->replay.steps == 0) return;
  for (const auto& handler : s.finished_handlers) handler(*s.last);
}

void arm_recording(RunKind kind, int scene) {
  State& s = state();
  // Taken while the scene is being built, so that a playback can start from the same profile and
  // choices.
  s.current_start = {eng::prefs().entries(), SessionCopy::now()};
  LastRun run;
  Replay& r = run.replay;
  r.game_version = std::string(game_version());
  r.setup.kind = kind;
  r.setup.scene = static_cast<std::uint8_t>(scene);
  r.setup.level =
      static_cast<std::int16_t>(kind == RunKind::parking ? SessionState::level_num : SessionState::ai_level_no);
  r.setup.car = static_cast<std::uint8_t>(driven_car(kDefaultGarageCar));  // the fallback of every driving scene
  r.setup.paint = static_cast<std::int16_t>(look_of(pref_keys::gariclor));
  r.setup.decal = static_cast<std::int16_t>(look_of(pref_keys::garidecal));
  // Clamped to fit the byte in the file: a stored 300 is kept as 255, where a plain cast would
  // wrap it to 44.
  r.setup.opponent = static_cast<std::uint8_t>(std::clamp(eng::prefs().get_int(pref_keys::aidata), 0, 255));
  // The seed is drawn from the running generator, which is then restarted from it. Runs differ
  // from one another, yet a playback can repeat the draws from the seed alone.
  r.setup.seed = eng::default_random().next_u64();
  eng::default_random().reseed(r.setup.seed);
  s.current = std::move(run);
  s.track = InputTrack{};
  s.track.reserve(4096);
  s.hooked_steps = 0;
  // Arming doesn't count steps yet: that starts when the player's car is there and gets its tap.
  s.armed = true;
}

// The session's choices that build a file's run, for a profile that did not record it.
SessionCopy session_for(const RunSetup& setup) {
  // Choices that a replay doesn't carry stay as this player has them.
  SessionCopy c = SessionCopy::now();
  c.car = setup.car;
  c.car_chosen = true;
  // These two flags are what run_kind_of_scene() reads to tell a career level from a computer
  // race, as both use the same scene.
  c.isofflinemode = setup.kind == RunKind::career;
  c.isaimode = setup.kind == RunKind::computer_race;
  c.ismultiplayer = false;
  if (setup.kind == RunKind::parking) {
    c.scene_num = setup.scene;
    c.level_num = setup.level;
  } else {
    c.ai_level_no = setup.level;
  }
  return c;
}

void end_playback() {
  State& s = state();
  if (!s.is_playing) return;
  s.is_playing = false;
  if (eng::InputTap* tap = s.play_tap.get()) tap->set_enabled(false);
  s.play_tap.reset();
  // The real profile goes back before the copy is freed; the other way round, the current store
  // would point at freed memory.
  if (s.real_prefs) eng::set_current_prefs(s.real_prefs);
  s.copy.reset();
  // The player's own car again; the level chosen from the playback's result (its
  // NEXT, its REPLAY) stands.
  driven_car_detail::index = s.session_before.car;
  driven_car_detail::chosen = s.session_before.car_chosen;
}

// Needs a pending replay, and any earlier playback already ended: otherwise the copy in use would
// be kept as the real profile, and the played car as the player's own.
void begin_playback(int scene) {
  State& s = state();
  s.played = std::move(*s.pending);
  s.pending.reset();
  s.inputs = decode_track(s.played.track, s.played.steps).value_or(std::vector<PackedInput>{});
  // Step-by-step hashes exist only for the last run, and only if it was traced. Otherwise this is
  // empty and the checkpoints alone are compared.
  s.expected_trace = s.pending_from_last && s.last ? s.last->trace : std::vector<BodyHashes>{};
  s.played_trace.clear();
  s.difference.reset();
  s.fed = 0;
  s.hooked_steps = 0;
  s.play_scene = scene;
  s.session_before = SessionCopy::now();
  s.real_prefs = &eng::prefs();
  s.copy = std::make_unique<eng::PrefStore>();
  // The last run restarts from its own saved profile and choices. Any other replay gets this
  // player's profile, with the opponent and the session set from its setup.
  if (s.pending_from_last && s.last) {
    fill_store(*s.copy, s.last_start.prefs);
    s.last_start.session.apply();
  } else {
    fill_store(*s.copy, eng::prefs().entries());
    s.copy->set_int(pref_keys::aidata, s.played.setup.opponent);
    session_for(s.played.setup).apply();
  }
  // Switched only after the copy is filled, since the branch above still reads the real profile
  // through prefs().
  eng::set_current_prefs(s.copy.get());
  eng::default_random().reseed(s.played.setup.seed);
  s.is_playing = true;
}

void on_scene_building(eng::World& world) {
  State& s = state();
  // Whatever was being recorded belongs to the scene being left, so it is closed before the new
  // scene is looked at.
  finish_recording();
  const int scene = world.active_scene_build_index();
  if (s.pending && s.pending->setup.scene == scene) {
    end_playback();
    begin_playback(scene);
    return;
  }
  if (s.is_playing && scene == index_of(BuildIndex::ai_result)) return;  // the run's own result
  // Comes before arming, so that a new recording takes the real profile and the player's own car,
  // not those of the playback.
  end_playback();
  if (auto kind = run_kind_of_scene(scene)) arm_recording(*kind, scene);
}

eng::CarController* player_car() {
  eng::CarController* car = eng::PlayerCarRegistry::current();
  return car && car->game_object().active_in_hierarchy() ? car : nullptr;
}

// Runs at the start of every fixed step, but acts only until the tap is on. Steps before the
// player's car is active are not counted, in a recording or in a playback, so step 0 means the
// same in both.
void attach_taps() {
  State& s = state();
  if (s.armed && !s.record_tap) {
    if (eng::CarController* car = player_car()) {
      auto& tap = car->game_object().add<RecordTap>();
      s.record_tap = eng::Ref<RecordTap>(tap);
      car->input_tap = eng::Ref<eng::InputTap>(tap);
      if (s.current)
        for (const auto& handler : s.started_handlers) handler(s.current->replay.setup, car->game_object());
    }
  }
  if (s.is_playing && !s.play_tap) {
    if (eng::CarController* car = player_car()) {
      // The car's own input component is switched off, so the player's controls don't reach the
      // car beside the recorded input.
      if (auto* own = car->game_object().get<eng::PlayerCarInput>()) own->set_enabled(false);
      auto& tap = car->game_object().add<PlayTap>();
      s.play_tap = eng::Ref<PlayTap>(tap);
      car->input_tap = eng::Ref<eng::InputTap>(tap);
      for (const auto& handler : s.playback_handlers) handler(s.played, car->game_object());
    }
  }
}

void note_difference(std::string what) {
  State& s = state();
  // Only the first difference is kept and logged; once the bodies have parted, later ones mostly
  // follow from it.
  if (s.difference) return;
  eng::log::warning("replay: the playback left the recorded run: {}", what);
  s.difference = std::move(what);
}

void after_step(eng::World& world) {
  State& s = state();
  if (s.armed && s.record_tap && s.current) {
    const std::uint32_t step = s.hooked_steps++;
    LastRun& run = *s.current;
    // Steps count from 0, so hashes are taken after steps 49, 99, 149 and so on, each closing a
    // full second.
    if (step % kCheckpointSteps == kCheckpointSteps - 1) run.replay.checkpoints.push_back(world_hash(world));
    if (s.tracing) run.trace.push_back(body_hashes(world));
    if (step % kPoseSteps == 0) {
      if (eng::CarController* car = player_car())
        run.poses.push_back({car->transform().position(), car->transform().rotation()});
    }
    // Must stay last in this block: a decision moves the current run away, and `run` then refers
    // to nothing. It also lets the deciding step's hash and pose be kept.
    note_win();
  }
  // At the last recorded step fed equals the step count, so that step is still compared. Later
  // ones have nothing to be compared with.
  if (s.is_playing && s.play_tap && s.fed <= s.played.steps) {
    const std::uint32_t step = s.hooked_steps++;
    if (step % kCheckpointSteps == kCheckpointSteps - 1) {
      // Step 49 belongs to hash 0 and step 99 to hash 1, matching the order they were recorded in.
      const std::size_t i = step / kCheckpointSteps;
      if (i < s.played.checkpoints.size() && s.played.checkpoints[i] != world_hash(world))
        note_difference(fmt::format("the bodies' hash differs at step {}", step));
    }
    if (!s.expected_trace.empty() && step < s.expected_trace.size()) {
      s.played_trace.push_back(body_hashes(world));
      // Each side is passed as a list of one step, so the step reported is the one counted here.
      if (auto d = first_difference({s.expected_trace[step]}, {s.played_trace.back()}))
        note_difference(fmt::format("step {}: body \"{}\" differs", step, d->body));
    }
  }
}

}  // namespace

std::string_view game_version() { return protocol::kApplicationVersion; }

// A second call for the same world would run after_step() twice a step, doubling the step count
// and putting the hashes out of place.
void install(eng::World& world) {
  world.add_hook(eng::Hook::scene_building, [&world] { on_scene_building(world); });
  // At the beginning of the step, so that the tap is on the car before the step is counted.
  world.add_hook(eng::Hook::fixed_step_begin, [] { attach_taps(); });
  world.add_hook(eng::Hook::fixed_step, [&world] { after_step(world); });
  world.add_hook(eng::Hook::late, [] { note_win(); });
}

const LastRun* last_run() { return state().last ? &*state().last : nullptr; }
const LastRun* current_run() { return state().current ? &*state().current : nullptr; }
bool recording() { return state().armed; }
void end_recording() { finish_recording(); }

bool play(const Replay& replay, std::string& error) {
  eng::World* world = eng::World::current();
  const auto scene = build_index_of(replay.setup.scene);
  // Checked before anything is touched: when the replay is refused, a recording in progress goes
  // on.
  if (!world || !scene || !world->has_scene(replay.setup.scene) || !run_kind_of_scene(replay.setup.scene)) {
    error = fmt::format("a replay of scene {} cannot be played", replay.setup.scene);
    return false;
  }
  finish_recording();
  State& s = state();
  // Compared after the recording has ended, since that run may now be the last one. A file holding
  // the same setup and input counts as the last run too, and gets its start values and trace.
  s.pending_from_last = s.last && replay.setup == s.last->replay.setup && replay.track == s.last->replay.track;
  // Set before the load, because the scene-building hook starts the playback only if it finds a
  // pending replay for that scene.
  s.pending = replay;
  load_scene(*world, *scene);
  return true;
}

// Already true while the scene is still to load, before the first input is played.
bool playing() { return state().is_playing || state().pending.has_value(); }
// This count, the total and the difference outlive the playback, and can be read until the next
// one begins.
std::uint32_t played_steps() { return state().fed; }
std::uint32_t playback_steps() { return state().played.steps; }
std::optional<std::string> playback_difference() { return state().difference; }
void set_tracing(bool on) { state().tracing = on; }

// Handlers are never removed, so what they capture must live as long as the program. They are
// called while the list is being walked, so a handler must not add another to it.
void on_run_finished(std::function<void(const LastRun&)> handler) {
  state().finished_handlers.push_back(std::move(handler));
}

void on_run_started(std::function<void(const RunSetup&, eng::GameObject&)> handler) {
  state().started_handlers.push_back(std::move(handler));
}

void on_playback_started(std::function<void(const Replay&, eng::GameObject&)> handler) {
  state().playback_handlers.push_back(std::move(handler));
}

// Stays 0 after the scene is built until the car has its tap, and is 0 again once the run has
// ended.
std::uint32_t recorded_steps() { return state().armed && state().record_tap ? state().hooked_steps : 0; }

std::optional<RunKind> run_kind_of_scene(int build_index) {
  const auto scene = build_index_of(build_index);
  if (!scene) return std::nullopt;
  // Relies on the parking scenes having consecutive build indices.
  if (build_index >= index_of(BuildIndex::parking_1) && build_index <= index_of(BuildIndex::parking_5))
    return RunKind::parking;
  if (*scene == BuildIndex::playground) return RunKind::free_drive;
  if (*scene == BuildIndex::ai_race) {
    // Career and computer race share this scene. The offline flag wins: with both flags set it is
    // a career run.
    if (SessionState::isaimode && !SessionState::isofflinemode) return RunKind::computer_race;
    return RunKind::career;
  }
  return std::nullopt;
}

}  // namespace game::replay
