// The race against the computer (build index 5) without a window:
//   - RaceFrameSimulation: one 1/60 s frame of a career race (the player's car
//     driven by the harness's reference driver, the computer's car and its
//     driver, the props, the braking zones and the finish trigger; every
//     component and the physics), on Stadium Oval (level 5) and Night Circuit
//     (level 6);
//   - ComputerDriverStep: one physics step of the computer's driver alone
//     (waypoint, drag, gears, wheels), timed round a whole race;
//   - WholeRace: a whole career race from the scene load to the decision, as
//     fast as the simulation runs; "times_real" is game time over wall time;
//   - ComputerLap, ReferenceLap, HeadToHead: the lap table. The computer alone
//     round each track on each difficulty, the reference driver alone round
//     each track, and the two racing each other on the racing levels with the
//     difficulty forced. Seconds of game time, as the level clock counts them
//     (a slow-motion stretch of road takes longer in real time), from the
//     release to the finish gate.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/vehicle/player_car_registry.h"
#include "engine/vehicle/touch_controls.h"
#include "engine/window/device_input.h"
#include "game/ai/ai_manager.h"
#include "game/ai/ai_vehicle.h"
#include "game/ai/computer_car.h"
#include "game/ai/ladder_levels.h"
#include "game/ai/race_tracks.h"
#include "game/art/art.h"
#include "game/career/parking_autodrive.h"
#include "game/garage/car_templates.h"
#include "game/profile/session_state.h"
#include "game/scenes/race_track_builder.h"
#include "game/scenes/scenes.h"
#include "game/session/build_index.h"

namespace {

using game::AiManager;
using game::SessionState;
using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60;
constexpr double kStep = 0.02;
constexpr double kCountdown = 4.1;
constexpr double kGiveUp = 240;    // seconds of racing before a lap counts as never finished
constexpr double kLoserWait = 30;  // seconds after the winner before the loser counts as not finishing
const char* const kDifficulties[] = {"easylite", "easy", "medium", "hard"};

// The finish gate as a plane across the road: a car has finished when it goes
// from behind the plane to in front of it within the road's width.
struct Gate {
  eng::Vec3 at, forward;
  float half_width = 0;

  explicit Gate(int track) {
    const game::TrackLine line = game::sample_line(game::race_tracks()[static_cast<std::size_t>(track)]);
    const game::GridPose g = game::finish_gate(line);
    const float yaw = g.yaw * eng::kDegToRad;
    at = g.position;
    forward = {std::sin(yaw), 0, std::cos(yaw)};
    half_width = line.width / 2 + 3;
  }
  bool crossed(eng::Vec3 from, eng::Vec3 to) const {
    const float before = eng::dot(from - at, forward), after = eng::dot(to - at, forward);
    const eng::Vec3 across = to - at - forward * after;
    return before < 0 && after >= 0 && std::sqrt(across.x * across.x + across.z * across.z) < half_width;
  }
};

// A car's crossing of the gate, watched frame by frame.
struct LapWatch {
  const Gate* gate = nullptr;
  eng::Ref<eng::GameObject> car;  // gone when the result scene replaces the race
  eng::Vec3 last;
  double finished_at = -1;

  void arm(const Gate& g, eng::GameObject* c) {
    gate = &g;
    car = eng::Ref<eng::GameObject>(*c);
    last = c->transform().position();
  }
  bool watching() const { return car && finished_at < 0; }
  void look(double t) {
    if (!watching()) return;
    const eng::Vec3 now = car->transform().position();
    if (gate->crossed(last, now)) finished_at = t;
    last = now;
  }
};

// A race in the real scene: career level `level` (or, with `stand_in`, the
// race that stands in for an online opponent on its level), the difficulty
// forced over the level's own when given, the reference driver on the player's
// car from the release when `reference` is set.
struct CareerRace {
  eng::PrefStore store;
  eng::World world;
  AiManager* manager = nullptr;

  CareerRace(int level, const std::string& difficulty, bool reference, bool computer = true, bool stand_in = false) {
    eng::set_current_prefs(&store);
    eng::Physics::gravity = {0, -9.81f, 0};
    eng::Input::instance().reset();
    game::register_templates(world);
    game::register_scenes(world);
    game::reset_session();
    SessionState::isofflinemode = !stand_in;
    SessionState::isaimode = stand_in;
    SessionState::ai_level_no = level;
    world.load_scene_now(game::index_of(game::BuildIndex::ai_race));
    manager = AiManager::instance.get();
    if (!difficulty.empty()) SessionState::ai_difficluty = difficulty;
    if (!computer && manager->ai_car) manager->ai_car->set_active(false);
    run(kCountdown);
    if (reference) manager->player_car->add<game::AutoDrive>();
  }
  ~CareerRace() {
    game::AutoDrive::release_controls();
    game::reset_session();
    eng::PlayerCarRegistry::clear();
    eng::VehicleTouchControls::reset();
    eng::set_current_prefs(nullptr);
  }
  void run(double seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) world.tick(kFrame);
  }
  bool decided() const { return world.find_first<game::FinishStatus>()->decided(); }
};

void BM_RaceFrameSimulation(benchmark::State& state) {
  CareerRace race(static_cast<int>(state.range(0)), "", true);
  race.run(2);  // under way
  const eng::Vec3 from = race.manager->player_car->transform().position();
  for (auto _ : state) race.world.tick(kFrame);
  state.counters["metres_driven"] = (race.manager->player_car->transform().position() - from).length();
  state.counters["components"] = static_cast<double>(race.world.components().size());
  state.counters["decided"] = race.decided() ? 1 : 0;
}
// 1800 frames (30 s) from two seconds after the release: both cars racing.
BENCHMARK(BM_RaceFrameSimulation)->Arg(5)->Arg(6)->ArgName("level")->Iterations(1800)->Unit(benchmark::kMicrosecond);

// Calls the computer driver's physics step from outside the world's loop.
struct DriverStep : game::AIVehicle {
  static void run(game::AIVehicle& driver) { (driver.*&DriverStep::fixed_update)(); }
};

void BM_ComputerDriverStep(benchmark::State& state) {
  CareerRace race(static_cast<int>(state.range(0)), "", false);
  auto* driver = race.manager->ai_car->get<game::AIVehicle>();
  driver->set_enabled(false);  // its steps are the ones timed below
  for (auto _ : state) {
    const auto t0 = Clock::now();
    DriverStep::run(*driver);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    race.world.tick(kStep);
  }
  state.counters["finished"] = driver->finished() ? 1 : 0;
}
// 4000 steps: 80 s of racing, a whole lap of either track.
BENCHMARK(BM_ComputerDriverStep)
    ->Arg(5)
    ->Arg(6)
    ->ArgName("level")
    ->Iterations(4000)
    ->UseManualTime()
    ->Unit(benchmark::kNanosecond);

void BM_WholeRace(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  double game_seconds = 0, wall_seconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    CareerRace race(level, "", true);
    double t = kCountdown;
    while (!race.decided() && t < kGiveUp) {
      race.world.tick(kFrame);
      t += kFrame;
    }
    race.run(2.6);  // the result panel
    t += 2.6;
    wall_seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    game_seconds += t;
  }
  state.counters["game_s"] = game_seconds / static_cast<double>(state.iterations());
  state.counters["times_real"] = game_seconds / wall_seconds;
}
BENCHMARK(BM_WholeRace)->Arg(5)->Arg(6)->Arg(1)->ArgName("level")->Iterations(2)->Unit(benchmark::kMillisecond);

// The computer alone on a track, driving the list an odd ladder level drives.
struct ComputerAlone {
  eng::World world;
  game::BuiltTrack track;
  AiManager* manager = nullptr;
  eng::GameObject* car = nullptr;
  game::AIVehicle* driver = nullptr;

  ComputerAlone(int track_index, const std::string& difficulty) {
    game::reset_session();
    SessionState::isofflinemode = true;
    SessionState::ai_level_no = 5;
    eng::Physics::gravity = {0, -9.81f, 0};
    track = game::build_race_track(world, track_index);
    manager = &world.create("AiManager").add<AiManager>();
    SessionState::ai_difficluty = difficulty;
    car = &game::build_roster_car(world, game::car_templates()[6]);
    driver = &game::drive_by_computer(*car);
    for (eng::GameObject* wp : track.lines[0]) driver->waypoints_11.push_back(eng::Ref<eng::GameObject>(*wp));
    const eng::Transform& start = track.root->children()[1]->transform();
    car->get<eng::Rigidbody>()->teleport(start.position(), start.rotation());
  }
  ~ComputerAlone() { game::reset_session(); }
};

void BM_ComputerLap(benchmark::State& state) {
  const int track = static_cast<int>(state.range(0));
  const char* difficulty = kDifficulties[state.range(1)];
  double lap = -1;
  for (auto _ : state) {
    ComputerAlone race(track, difficulty);
    for (int i = 0; i < 50; ++i) race.world.tick(kStep);  // settle on the grid
    race.manager->isgo = true;
    const Gate gate(track);
    LapWatch watch;
    watch.arm(gate, race.car);
    const double start = race.world.time().time;
    for (double t = 0; watch.finished_at < 0 && t < kGiveUp; t += kFrame) {
      race.world.tick(kFrame);
      watch.look(race.world.time().time - start);
    }
    lap = watch.finished_at;
  }
  state.SetLabel(std::string(game::race_tracks()[static_cast<std::size_t>(track)].name) + " " + difficulty);
  state.counters["lap_s"] = lap;
}
BENCHMARK(BM_ComputerLap)
    ->ArgsProduct({benchmark::CreateDenseRange(0, game::kTrackCount - 1, 1), {0, 1, 2, 3}})
    ->ArgNames({"track", "difficulty"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The career level that lays a track: the solo tracks are levels 1 to 4, the
// racing tracks 6 (Night Circuit) and 5 (Stadium Oval).
int level_on(int track) { return track < 4 ? track + 1 : (track == 4 ? 6 : 5); }

// The person-like driver (autodrive person) on the player's car: its keys go
// through a headless device input, as in the game, into the keyboard's
// steering ramp.
struct PersonAtTheWheel {
  eng::DeviceInput devices;
  explicit PersonAtTheWheel(CareerRace& race) {
    devices.attach();
    eng::Input::instance().attach_to_frame(race.world);  // key edges last one frame, as in the game
    race.manager->player_car->add<game::AutoDrive>().drive_like_a_person(true);
  }
  void tick(CareerRace& race) {
    eng::Input::instance().begin_frame();
    devices.pump();
    race.world.tick(kFrame);
  }
};

// One frame of a race, with the person-like driver's keys when it drives.
void advance(CareerRace& race, std::optional<PersonAtTheWheel>& hands) {
  if (hands) {
    hands->tick(race);
  } else {
    race.world.tick(kFrame);
  }
}

// Seconds from the release over the finish gate of `track` on career level
// `level`, the reference or the person-like driver alone at the wheel and the
// clock set too high to run out (-1: not within kGiveUp).
double lap_alone(int level, int track, bool person) {
  CareerRace race(level, "", !person, false);
  std::optional<PersonAtTheWheel> hands;
  if (person) hands.emplace(race);
  race.manager->_time = 10000;
  const Gate gate(track);
  LapWatch watch;
  watch.arm(gate, race.manager->player_car.get());
  const double start = race.world.time().time;
  for (double t = 0; watch.finished_at < 0 && t < kGiveUp; t += kFrame) {
    advance(race, hands);
    watch.look(race.world.time().time - start);
  }
  return watch.finished_at;
}

void BM_ReferenceLap(benchmark::State& state) {
  const int track = static_cast<int>(state.range(0));
  double lap = -1;
  for (auto _ : state) lap = lap_alone(level_on(track), track, false);
  state.SetLabel(std::string(game::race_tracks()[static_cast<std::size_t>(track)].name));
  state.counters["lap_s"] = lap;
}
BENCHMARK(BM_ReferenceLap)
    ->DenseRange(0, game::kTrackCount - 1)
    ->ArgName("track")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The person-like driver alone round a track: a little slower than the line
// allows, a reaction time late, keys only. The ladder's first limits leave it a
// third of the limit.
void BM_PersonLap(benchmark::State& state) {
  const int track = static_cast<int>(state.range(0));
  double lap = -1;
  for (auto _ : state) lap = lap_alone(level_on(track), track, true);
  state.SetLabel(std::string(game::race_tracks()[static_cast<std::size_t>(track)].name));
  state.counters["lap_s"] = lap;
}
BENCHMARK(BM_PersonLap)
    ->DenseRange(0, game::kTrackCount - 1)
    ->ArgName("track")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A solo career level from the grid, as the level list opens it, by either
// driver: its time limit, the driver's lap and the share of the limit left
// (negative: the clock ran out first). README's table of the ladder.
void BM_LadderLevel(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const bool person = state.range(1) == 1;
  double lap = -1;
  for (auto _ : state) lap = lap_alone(level, game::ladder_track(level), person);
  const double limit = game::ladder_time(level);
  state.SetLabel(std::string(game::race_tracks()[static_cast<std::size_t>(game::ladder_track(level))].name) +
                 (person ? " person" : " reference"));
  state.counters["limit_s"] = limit;
  state.counters["lap_s"] = lap;
  state.counters["left"] = lap < 0 ? -1 : 1 - lap / limit;
}
void solo_levels(benchmark::internal::Benchmark* b) {
  for (int level = 1; level <= game::kLadderLevels; ++level) {
    if (game::ladder_is_race(level)) continue;
    for (int driver : {0, 1}) b->Args({level, driver});
  }
}
BENCHMARK(BM_LadderLevel)
    ->Apply(solo_levels)
    ->ArgNames({"level", "person"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Both cars from the grid; "won" is 1 when the reference driver's car crossed
// first, and each car's time over the gate (the loser's too, when it gets there
// before the panel holds it).
void head_to_head(benchmark::State& state, int level, const char* difficulty, bool stand_in, bool person = false) {
  const int track = stand_in ? game::fallback_track(level) : game::ladder_track(level);
  double player = -1, computer = -1;
  bool won = false;
  for (auto _ : state) {
    CareerRace race(level, difficulty, !person, true, stand_in);
    std::optional<PersonAtTheWheel> hands;
    if (person) hands.emplace(race);
    const Gate gate(track);
    LapWatch p, c;
    const double start = race.world.time().time;
    p.arm(gate, race.manager->player_car.get());
    c.arm(gate, race.manager->ai_car.get());
    for (double t = 0; (p.watching() || c.watching()) && t < kGiveUp; t += kFrame) {
      advance(race, hands);
      p.look(race.world.time().time - start);
      c.look(race.world.time().time - start);
      const double first = std::max(p.finished_at, c.finished_at);
      if (first >= 0 && t > first + kLoserWait) break;  // a held loser never gets there
    }
    player = p.finished_at;
    computer = c.finished_at;
    won = player >= 0 && (computer < 0 || player < computer);
  }
  state.SetLabel(std::string(game::race_tracks()[static_cast<std::size_t>(track)].name) + " " + difficulty);
  state.counters["won"] = won ? 1 : 0;
  state.counters["player_s"] = player;
  state.counters["computer_s"] = computer;
}

void BM_HeadToHead(benchmark::State& state) {
  head_to_head(state, static_cast<int>(state.range(0)), kDifficulties[state.range(1)], false);
}
void BM_StandInRace(benchmark::State& state) { head_to_head(state, static_cast<int>(state.range(0)), "", true); }
BENCHMARK(BM_StandInRace)
    ->DenseRange(1, game::kFallbackLevels)
    ->ArgName("level")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadToHead)
    ->ArgsProduct({{5, 6}, {0, 1, 2, 3}})
    ->ArgNames({"level", "difficulty"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The person-like driver against the computer on the early racing levels (the
// ladder's own difficulty: "easylite" on 5 and 6, "easy" on 11 and 12).
void BM_PersonHeadToHead(benchmark::State& state) {
  head_to_head(state, static_cast<int>(state.range(0)), "", false, true);
}
BENCHMARK(BM_PersonHeadToHead)
    ->Arg(5)
    ->Arg(6)
    ->Arg(11)
    ->Arg(12)
    ->ArgName("level")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
