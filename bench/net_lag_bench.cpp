// How far the opponent's copy of a car is from where the car really is, in an
// online race over a slow link: the owner's car runs at 30 m/s (on a straight
// and round a 150 m curve) and sends its state through a real kerbside-server
// at Net_Lag's rate; the other game applies each state with Net_Lag (pushed on
// by the message's age) and its physics carries the copy between states, at
// 60 frames a second in real time. Both games simulate the same latency and
// 2 % loss on what they send (as `net latency MS` and `net loss 2` on both
// would), so a state takes the latency from one to the other.
// Two figures for the copy: its body, placed as each state says (what would
// be drawn without easing), and its eased model (EasedModel, what the race
// draws). For each, the distance from the true car, and the stutter: how far a
// frame's step of the drawn car strays from the true car's own step.
//   net_lag_bench [SECONDS]   (default 10 a case)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/online/eased_model.h"
#include "game/online/net_lag.h"
#include "platform/multiplayer.h"
#include "tests/server/server_process.h"

namespace {

using Clock = std::chrono::steady_clock;
using eng::Vec3;

constexpr double kSpeed = 30;  // m/s
constexpr double kCurveRadius = 150;
constexpr double kFrame = 1.0 / 60;
constexpr double kLoss = 0.02;

struct Path {
  const char* name;
  bool curved;
  // Where the car is and how fast it goes, `t` seconds after the start.
  Vec3 position(double t) const {
    if (!curved) return {0, 0.5f, static_cast<float>(kSpeed * t)};
    const double a = kSpeed * t / kCurveRadius;
    return {static_cast<float>(kCurveRadius * (1 - std::cos(a))), 0.5f, static_cast<float>(kCurveRadius * std::sin(a))};
  }
  Vec3 velocity(double t) const {
    if (!curved) return {0, 0, static_cast<float>(kSpeed)};
    const double a = kSpeed * t / kCurveRadius;
    return {static_cast<float>(kSpeed * std::sin(a)), 0, static_cast<float>(kSpeed * std::cos(a))};
  }
};

struct Car {
  eng::Rigidbody* body = nullptr;
  game::Net_Lag* lag = nullptr;
  eng::GameObject* model = nullptr;  // the drawn part of the copy
};

// The owner's car is a trigger, so it never pushes the copy it overlaps.
Car make_car(eng::World& world, const char* name, bool trigger) {
  auto& o = world.create(name);
  o.add<eng::BoxCollider>().is_trigger = trigger;
  Car car;
  car.body = &o.add<eng::Rigidbody>();
  car.body->use_gravity = false;
  car.lag = &o.add<game::Net_Lag>();
  if (!trigger) {
    o.transform().set_position({0, 0.5f, -100});  // far off, so the first state places it at once
    car.model = &world.create("model", &o);
    o.add<game::EasedModel>();
  }
  return car;
}

template <typename Done>
void pump(std::vector<platform::Multiplayer*> clients, Done&& done) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < deadline) {
    for (auto* c : clients) c->service();
    if (done()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::fprintf(stderr, "net_lag_bench: the server did not answer\n");
  std::exit(1);
}

struct Spread {
  double mean = 0, p95 = 0, max = 0;
};

Spread spread(std::vector<double> v) {
  Spread out;
  if (v.empty()) return out;
  std::sort(v.begin(), v.end());
  out.mean = std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
  out.p95 = v[v.size() * 95 / 100];
  out.max = v.back();
  return out;
}

// Where a drawn car was, frame by frame, against where the car truly was.
struct Track {
  std::vector<double> errors, stutter;
  bool started = false;
  Vec3 last, last_truth;
  void add(Vec3 drawn, Vec3 truth) {
    errors.push_back(eng::distance(drawn, truth));
    if (started) stutter.push_back(eng::distance(drawn - last, truth - last_truth));
    started = true;
    last = drawn;
    last_truth = truth;
  }
};

struct Errors {
  Spread body, model, body_stutter, model_stutter;
  int states = 0;
};

// The owner's and the other game's clients in one room; the owner's car object.
struct Race {
  std::unique_ptr<platform::Multiplayer> owner = platform::make_room_client();
  std::unique_ptr<platform::Multiplayer> other = platform::make_room_client();
  std::uint32_t object = 0;

  explicit Race(std::uint16_t port) {
    owner->connect("127.0.0.1", port, protocol::kApplicationVersion, "owner");
    other->connect("127.0.0.1", port, protocol::kApplicationVersion, "other");
    pump({owner.get(), other.get()}, [&] { return owner->connected() && other->connected(); });
    owner->create_room({"lag", {2, true, true}, {}});
    pump({owner.get()}, [&] { return owner->in_room(); });
    other->join_random_room();
    pump({owner.get(), other.get()}, [&] { return other->in_room(); });
    owner->create_object("car", {});
    bool made = false;
    pump({owner.get()}, [&] {
      for (auto& e : owner->take_events())
        if (const auto* m = std::get_if<protocol::Message>(&e))
          if (const auto* c = std::get_if<protocol::ObjectCreated>(m)) object = c->object_id, made = true;
      return made;
    });
    other->take_events();
  }

  void simulate(double latency_ms) {
    const protocol::NetConditions c{latency_ms, 0, kLoss};
    owner->set_conditions(c);
    other->set_conditions(c);
    // Pings under the new conditions resynchronise both clocks.
    const auto settle = Clock::now() + std::chrono::seconds(5);
    pump({owner.get(), other.get()}, [&] { return Clock::now() > settle; });
    owner->take_events();
    other->take_events();
  }

  // Lets the states still on the way arrive and forgets them, so the next
  // drive starts clean.
  void drain() {
    const auto until = Clock::now() + std::chrono::milliseconds(500);
    pump({owner.get(), other.get()}, [&] { return Clock::now() > until; });
    owner->take_events();
    other->take_events();
  }

  Errors drive(const Path& path, double seconds) {
    // Both cars in one world: the owner's as the owner's game has it, the
    // copy as the other game does.
    eng::World world;
    const Car owner_car = make_car(world, "owner", true);
    owner_car.lag->is_mine = true;
    owner_car.lag->object_id = object;
    const Car copy = make_car(world, "copy", false);
    world.tick(kFrame);

    Track body, model;
    int states = 0;
    bool placed = false;
    const auto start = Clock::now();
    auto next = start;
    for (int frame = 0; std::chrono::duration<double>(Clock::now() - start).count() < seconds; ++frame) {
      const double t = std::chrono::duration<double>(Clock::now() - start).count();
      owner_car.body->teleport(path.position(t), eng::Quat{});
      owner_car.body->set_velocity(path.velocity(t));
      if (owner_car.lag->send_due(static_cast<float>(kFrame))) owner->send_state(object, owner_car.lag->state_record());
      owner->service();
      owner->take_events();
      other->service();
      for (auto& e : other->take_events()) {
        const auto* m = std::get_if<protocol::Message>(&e);
        const auto* s = m ? std::get_if<protocol::StateDelivered>(m) : nullptr;
        if (!s) continue;
        copy.lag->read_state(s->state.data, s->state.send_time / 1e6, other->server_time() / 1e6);
        ++states;
        placed = true;
      }
      // The step carries the copy to the end of this frame, so that is the
      // moment to compare it with.
      world.tick(kFrame);
      if (placed) {
        const Vec3 truth = path.position(t + kFrame);
        body.add(copy.body->position(), truth);
        model.add(copy.model->transform().position(), truth);
      }
      next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrame));
      std::this_thread::sleep_until(next);
    }
    drain();
    Errors out;
    out.states = states;
    out.body = spread(body.errors);
    out.model = spread(model.errors);
    out.body_stutter = spread(body.stutter);
    out.model_stutter = spread(model.stutter);
    return out;
  }
};

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::max(2.0, std::atof(argv[1])) : 10;
  server_test::ServerProcess server;
  Race race(server.port());
  const Path paths[] = {{"straight", false}, {"150 m curve", true}};
  std::printf(
      "the copy at %.0f m/s, %.0f states a second, %.0f %% loss, metres: its distance from the car and\n"
      "the stutter (a frame's step against the car's own), for the body as placed and the eased model\n",
      kSpeed, game::Net_Lag::kSendRate, kLoss * 100);
  for (const double latency : {50.0, 150.0}) {
    race.simulate(latency);
    for (const Path& path : paths) {
      const Errors e = race.drive(path, seconds);
      std::printf("  latency %3.0f ms  %-12s (%d states in %.0f s)\n", latency, path.name, e.states, seconds);
      for (const auto& [what, error, stutter] :
           {std::tuple{"body ", e.body, e.body_stutter}, std::tuple{"model", e.model, e.model_stutter}}) {
        std::printf("    %s  error mean %5.2f p95 %5.2f max %5.2f   stutter mean %5.3f p95 %5.3f max %5.3f\n", what,
                    error.mean, error.p95, error.max, stutter.mean, stutter.p95, stutter.max);
      }
    }
  }
  return 0;
}
