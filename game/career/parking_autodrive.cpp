/*
 * Drives the player's car along the level's ParkingRoute and gives test scripts commands to open,
 * finish and check parking levels. On each update AutoDrive describes the car to follow_line(),
 * which picks a point ahead to steer at and a speed it can still stop from. The answer goes
 * straight to the input axes or, in person mode, through PersonHands and out as key events. The
 * place on the route is kept between updates and moves only forwards. The script checks read
 * GameController for a run's result and the level list's pictures for its stars.
 */
#include "game/career/parking_autodrive.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/harness/device_events.h"
#include "engine/harness/script.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_car_registry.h"
#include "game/career/level_manager.h"
#include "game/career/parking_game_controller.h"
#include "game/career/parking_rules.h"
#include "game/profile/session_state.h"
#include "game/session/build_index.h"

namespace game {
namespace {

using eng::Vec3;

constexpr float kBraking = 2.8f;    // m/s² it plans to stop with
constexpr float kStopShort = 0.4f;  // metres before the bay's middle it aims to stand
constexpr float kSpeedGain = 0.6f;  // pedal per m/s of speed error
constexpr std::size_t kSearchAhead = 40;

float flat_distance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Searches only from the last known point to 40 points on, so where the route passes close to
// itself the car does not jump back to an earlier leg or to one far ahead. On equal distances the
// earlier point wins, and an empty range returns `from`.
std::size_t nearest_point(const std::vector<Vec3>& line, Vec3 at, std::size_t from) {
  std::size_t best = from;
  float best_d = std::numeric_limits<float>::max();
  const std::size_t end = std::min(line.size(), from + kSearchAhead);
  for (std::size_t i = from; i < end; ++i) {
    const float d = flat_distance(line[i], at);
    if (d < best_d) {
      best_d = d;
      best = i;
    }
  }
  return best;
}

// The point `ahead` metres along the line from point i.
Vec3 point_ahead(const std::vector<Vec3>& line, std::size_t i, float ahead) {
  for (std::size_t j = i + 1; j < line.size(); ++j) {
    const float seg = flat_distance(line[j - 1], line[j]);
    // Walks segment by segment, using up the distance: with 2 m segments, 3 m ahead takes the
    // whole first one and half of the second. The test on seg avoids dividing by zero when two
    // points coincide.
    if (ahead <= seg) return line[j - 1] + (line[j] - line[j - 1]) * (seg > 0 ? ahead / seg : 0);
    ahead -= seg;
  }
  const Vec3 last = line.back();
  if (line.size() < 2) return last;
  // Extending the last segment keeps the target in front of the car near the end, so the steering
  // does not swing round towards a point right beside it.
  return last + (last - line[line.size() - 2]).normalized() * ahead;  // beyond the end, straight on
}

// Measured from the +z axis towards +x, the same convention follow_line() uses for the car's
// forward vector; the two must agree for their difference to be a steering angle.
float heading(Vec3 a, Vec3 b) { return std::atan2(b.x - a.x, b.z - a.z); }

// Brings a difference of headings to the shorter way round: 350 degrees becomes -10.
float wrap(float a) {
  while (a > eng::kPi) a -= 2 * eng::kPi;
  while (a < -eng::kPi) a += 2 * eng::kPi;
  return a;
}

// The slowest speed the bends and limits of the next stretch allow.
float speed_for_stretch(const ParkingRoute& route, std::size_t i, const LinePace& pace) {
  const auto& line = route.line;
  float limit = route.cruise * pace.straights;
  float travelled = 0;
  for (std::size_t j = i; j + 2 < line.size() && travelled < route.bend_window; ++j) {
    const float seg = flat_distance(line[j], line[j + 1]);
    travelled += seg;
    const float turn = std::fabs(wrap(heading(line[j + 1], line[j + 2]) - heading(line[j], line[j + 1])));
    // A bend's radius is about segment length over turn in radians, and the speed that keeps
    // sideways acceleration within the grip is sqrt(grip * radius). A 2 m segment turning 0.5 rad
    // has a radius of 4 m; with a grip of 4 that allows 4 m/s, times pace.bends. Turns under 0.001
    // rad count as straight, which also avoids dividing by zero.
    if (turn > 1e-3f && seg > 0) limit = std::min(limit, pace.bends * std::sqrt(route.lateral_grip * seg / turn));
    // speed_limit may be shorter than the line; points past its end have no limit of their own.
    if (j < route.speed_limit.size()) limit = std::min(limit, pace.straights * route.speed_limit[j]);
  }
  return limit;
}

float distance_to_end(const std::vector<Vec3>& line, std::size_t i, Vec3 at) {
  // Starts with the straight distance to the next point, so the result shrinks smoothly between
  // points. The index is held at the last point when the car is already there.
  float d = flat_distance(at, line[std::min(i + 1, line.size() - 1)]);
  for (std::size_t j = i + 1; j + 1 < line.size(); ++j) d += flat_distance(line[j], line[j + 1]);
  return d;
}

}  // namespace

ParkingRoute* ParkingRoute::active() {
  eng::World* w = eng::World::current();
  return w ? w->find_first<ParkingRoute>() : nullptr;
}

DriveCommand follow_line(const CarState& car, const ParkingRoute& route, std::size_t& nearest, const LinePace& pace) {
  DriveCommand cmd;
  const auto& line = route.line;
  if (line.size() < 2) return cmd;
  // nearest is both input and output: the caller keeps it from call to call, and the next search
  // starts from it.
  nearest = nearest_point(line, car.position, nearest);

  const float v = car.speed;
  // Looks further ahead at speed to avoid weaving: 3.5 m at rest, 7.5 m at 10 m/s if steer_reach
  // allows. The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // does not permit.
  const float look = std::clamp(3.0f + 0.45f * std::fabs(v), 3.5f, std::max(3.5f, route.steer_reach));
  const Vec3 target = point_ahead(line, nearest, look);
  const float bearing = wrap(heading(car.position, target) - std::atan2(car.forward.x, car.forward.z));
  const float dist = std::max(0.5f, flat_distance(car.position, target));
  // The wheel angle whose circle passes through the target. With a wheel base of 2.5 m, a bearing
  // of 30 degrees and 5 m to go it is atan(0.5), about 26.6 degrees; on a car that steers 35
  // degrees the command is 0.76. The 0.5 m floor on dist keeps the division sound close to the
  // target.
  const float wheel_angle = std::atan(2 * car.wheel_base * std::sin(bearing) / dist);
  cmd.horizontal = std::clamp(wheel_angle / (car.max_steer_deg * eng::kDegToRad), -1.0f, 1.0f);

  const float left = std::max(0.0f, distance_to_end(line, nearest, car.position) - kStopShort);
  // The highest speed from which kBraking still stops the car in the distance left: about 7.5 m/s
  // with 10 m to go, falling to 0 at the stopping point.
  const float stop_speed = std::sqrt(2 * kBraking * left);
  const float wanted = std::min(speed_for_stretch(route, nearest, pace), stop_speed);
  const bool arrived = left < 0.3f || (nearest + 1 >= line.size());
  // Near the end, or when almost no speed is wanted and the car barely moves, the handbrake holds
  // it instead of letting the pedal creep.
  if (arrived || (wanted < 0.4f && v < 0.6f)) {
    cmd.vertical = 0;
    cmd.handbrake = true;
    return cmd;
  }
  const float error = wanted - v;
  if (error >= 0) {
    // 0.25 is the pedal for holding speed: 1 m/s too slow gives 0.85, and full pedal comes from
    // 1.25 m/s.
    cmd.vertical = std::clamp(0.25f + kSpeedGain * error, 0.0f, 1.0f);
  } else if (error < -0.4f && v > 0.5f) {
    cmd.vertical = -std::clamp(kSpeedGain * -error, 0.2f, 1.0f);
  }
  return cmd;
}

void AutoDrive::release_controls() {
  eng::Input& in = eng::Input::instance();
  in.set_axis("Vertical", 0);
  in.set_axis("Horizontal", 0);
  in.set_key("Space", false);
}

void AutoDrive::drive_like_a_person(bool on) {
  // Asking again for the mode already in use changes nothing, so the current PersonHands keeps its
  // state.
  if (on == (hands_ != nullptr)) return;
  release_controls();
  // Direct mode no longer calls press_keys(), so a key still down at the switch would stay held.
  if (!on) lift_keys();
  hands_ = on ? std::make_unique<PersonHands>() : nullptr;
}

// The person's keys go down and up as key events through the window's input
// code, as a player's do, so the game's keyboard handling steers.
void AutoDrive::press_keys(const HeldKeys& now) {
  const std::pair<const char*, bool HeldKeys::*> keys[] = {{"Left", &HeldKeys::left},
                                                           {"Right", &HeldKeys::right},
                                                           {"Up", &HeldKeys::up},
                                                           {"Down", &HeldKeys::down},
                                                           {"Space", &HeldKeys::space}};
  for (const auto& [name, held] : keys) {
    // Only changes are posted: going from Up to Down sends one release and one press, and a key
    // held across two steps sends nothing. This relies on keys_down_ matching what was last
    // posted.
    if (now.*held != keys_down_.*held) eng::post_key(name, now.*held, !(now.*held));
  }
  keys_down_ = now;
}

// Compared with keys_down_, an empty set releases just the keys this driver put down and leaves
// the others alone.
void AutoDrive::lift_keys() { press_keys(HeldKeys{}); }

void AutoDrive::update() {
  const ParkingRoute* route = ParkingRoute::active();
  auto* car = game_object().get<eng::CarController>();
  if (!route || !car) return;
  CarState state;
  state.position = transform().position();
  state.forward = transform().forward();
  state.speed = car->speed();
  state.max_steer_deg = car->max_steer_angle;
  eng::Input& in = eng::Input::instance();
  if (hands_) {
    const DriveCommand wanted = follow_line(state, *route, nearest_, hands_->style().pace);
    // The speed is passed in km/h (10 m/s is 36) and the time step is unscaled, so the hands react
    // at the same real pace in slow motion.
    press_keys(hands_->step(wanted, std::fabs(state.speed) * 3.6f, world().time().unscaled_delta_time));
    return;
  }
  const DriveCommand cmd = follow_line(state, *route, nearest_);
  in.set_axis("Vertical", cmd.vertical);
  in.set_axis("Horizontal", cmd.horizontal);
  in.set_key("Space", cmd.handbrake);
}

// Clears both ways of driving, whichever was in use, so the car is not left with a held pedal or
// key.
void AutoDrive::on_disable() {
  release_controls();
  lift_keys();
}

namespace {

eng::ScriptResult autodrive_command(eng::ScriptContext& ctx) {
  const std::string& state = ctx.arg(1);
  if (ctx.arg_count() != 1 || (state != "on" && state != "off" && state != "person")) {
    return eng::script_fail("autodrive on|person|off", fmt::format("\"{}\"", ctx.arg_count() ? state : ""));
  }
  eng::CarController* car = eng::PlayerCarRegistry::current();
  // Handled before the checks for a car and a route, so switching off succeeds in any scene and
  // the controls are released even without a car.
  if (state == "off") {
    if (car) {
      if (auto* driver = car->game_object().get<AutoDrive>()) driver->set_enabled(false);
    }
    AutoDrive::release_controls();
    return {};
  }
  if (!car) return eng::script_fail("a player's car to drive", "none in this scene");
  if (!ParkingRoute::active()) return eng::script_fail("a level route to follow", "none in this scene");
  AutoDrive* driver = car->game_object().get<AutoDrive>();
  // A driver switched off earlier is used again, and it goes on from the route point it had
  // reached.
  if (!driver) driver = &car->game_object().add<AutoDrive>();
  driver->set_enabled(true);
  driver->drive_like_a_person(state == "person");
  return {};
}

constexpr const char* kParkingUsage = "parking open SCENE LEVEL | parking finish [within SECONDS]";
constexpr const char* kExpectUsage = "expect parking won STARS | expect parking failed | expect parking collisions N";

std::optional<int> whole(const std::string& word) {
  auto n = eng::parse_number(word);
  // Accepts whole values only: "3" gives 3, while "3.5" gives nothing and the caller reports its
  // usage.
  if (!n || *n != std::floor(*n)) return std::nullopt;
  return static_cast<int>(*n);
}

std::string describe_run(const GameController& gc) {
  return fmt::format("level {} {} with {} stars in {:.1f} s (objective {} s) and {} collisions (objective {})",
                     SessionState::level_num, gc.win ? "won" : (gc.loose ? "failed" : "still running"), gc.winstar,
                     gc.gametime, gc.timeobj, gc.countcollision, gc.colobj);
}

// Opens a level as the menu does: the scene and level numbers, then the scene.
eng::ScriptResult open_level(eng::ScriptContext& ctx) {
  const auto scene = whole(ctx.arg(2));
  const auto level = whole(ctx.arg(3));
  if (ctx.arg_count() != 3 || !scene || !level) return eng::script_fail(kParkingUsage, ctx.arg(1));
  if (!is_parking_scene(*scene)) return eng::script_fail("a parking scene 11 to 15", ctx.arg(2));
  const int index = parking_level_index(*level, *scene);
  // All checks come before the session is touched, so a refused command leaves the scene and level
  // numbers as they were.
  if (index < 0 || index >= layouts_in_scene(*scene)) {
    return eng::script_fail(fmt::format("a level of scene {}", *scene), fmt::format("level {}", *level));
  }
  SessionState::scene_num = *scene;
  SessionState::level_num = *level;
  load_scene(*ctx.world, static_cast<BuildIndex>(*scene));
  ctx.run_frames(5, [&] { return !ctx.world->scene_load_pending(); });
  return {};
}

// Runs frames until the win or failure panel of the level is up.
eng::ScriptResult wait_for_end(eng::ScriptContext& ctx) {
  // Seconds to wait when the script gives no limit of its own.
  double within = 120;
  if (ctx.arg_count() == 3 && ctx.arg(2) == "within") {
    auto s = eng::parse_number(ctx.arg(3));
    if (!s) return eng::script_fail(kParkingUsage, ctx.arg(3));
    within = *s;
  } else if (ctx.arg_count() != 1) {
    return eng::script_fail(kParkingUsage, ctx.arg(2));
  }
  // The controller is looked up on each call, so the wait copes with one that appears late or is
  // replaced. A win and a failure both end it; "expect parking" tells them apart.
  auto ended = [] {
    const GameController* gc = GameController::gamecontrol.get();
    return gc && (gc->win || gc->loose);
  };
  if (ctx.run_frames(within, ended)) return {};
  const GameController* gc = GameController::gamecontrol.get();
  return eng::script_fail(fmt::format("the level's result within {} s", within),
                          gc ? describe_run(*gc) : std::string("no parking level running"));
}

eng::ScriptResult parking_command(eng::ScriptContext& ctx) {
  if (ctx.arg(1) == "open") return open_level(ctx);
  if (ctx.arg(1) == "finish") return wait_for_end(ctx);
  return eng::script_fail(kParkingUsage, ctx.arg(1));
}

eng::ScriptResult expect_parking(eng::ScriptContext& ctx) {
  const GameController* gc = GameController::gamecontrol.get();
  if (!gc) return eng::script_fail("a parking level", "none running");
  if (ctx.arg(2) == "won" && ctx.arg_count() == 3) {
    const auto stars = whole(ctx.arg(3));
    if (!stars) return eng::script_fail(kExpectUsage, ctx.arg(3));
    // The star count must match exactly: a win with three stars does not meet an expectation of
    // two.
    if (gc->win && gc->winstar == *stars) return {};
    return eng::script_fail(fmt::format("level {} won with {} stars", SessionState::level_num, *stars),
                            describe_run(*gc));
  }
  if (ctx.arg(2) == "collisions" && ctx.arg_count() == 3) {
    const auto count = whole(ctx.arg(3));
    if (!count) return eng::script_fail(kExpectUsage, ctx.arg(3));
    if (gc->countcollision == *count) return {};
    return eng::script_fail(fmt::format("{} collisions", *count), describe_run(*gc));
  }
  if (ctx.arg(2) == "failed" && ctx.arg_count() == 2) {
    if (gc->loose && !gc->win) return {};
    return eng::script_fail(fmt::format("level {} failed", SessionState::level_num), describe_run(*gc));
  }
  return eng::script_fail(kExpectUsage, ctx.arg(2));
}

constexpr const char* kStarsUsage = "expect stars LEVEL N";

// The stars the level list lights on a level's card.
eng::ScriptResult expect_stars(eng::ScriptContext& ctx) {
  const auto level = eng::parse_int32(ctx.arg(2));
  const auto want = eng::parse_int32(ctx.arg(3));
  if (ctx.arg_count() != 3 || !level || !want) return eng::script_fail(kStarsUsage, ctx.arg(2));
  const std::string face = fmt::format("Canvas/level_selection_panel/levels/level_{}/face", *level);
  int lit = 0;
  for (int s = 0; s < 3; ++s) {
    eng::GameObject* star = ctx.world->find(fmt::format("{}/star{}", face, s));
    // A missing picture is reported as a card that is not shown, so it is not mistaken for a level
    // with no stars lit.
    if (!star) return eng::script_fail(fmt::format("a level list card for level {}", *level), "none shown");
    const eng::Image* picture = star->get<eng::Image>();
    // A star counts only when it is visible and its colour equals kStarLit exactly, so a change of
    // that colour in the scene must go through the constant.
    if (picture && star->active_in_hierarchy() && picture->color == kStarLit) ++lit;
  }
  if (lit == *want) return {};
  return eng::script_fail(fmt::format("{} stars lit on level {}", *want, *level), fmt::format("{} lit", lit));
}

}  // namespace

void add_parking_script_commands() {
  eng::ScriptCommands::add("autodrive", "autodrive on|person|off", autodrive_command);
  eng::ScriptCommands::add("parking", kParkingUsage, parking_command);
  // The word "parking" is registered twice, as a command and as an expectation, each with its own
  // handler and usage text.
  eng::ScriptCommands::add_expect("parking", kExpectUsage, expect_parking);
  eng::ScriptCommands::add_expect("stars", kStarsUsage, expect_stars);
}

}  // namespace game
