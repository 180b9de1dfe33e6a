// One kerbside-server process holding many rooms of two players, each player
// streaming its car's state at the game's 20 Hz to the other, as in a race: a
// real car record (the server reads its position for the finish witness) with
// the send time after it. Says the server's CPU over the streaming window, how
// many of the states sent arrived, and the delay a state takes from one player
// to the other under that load against one player streaming alone.
//   room_load_bench [ROOMS] [SECONDS] [HOSTS]   one load (default 1000 rooms, 10 s, one host a core)
//   room_load_bench --search [SECONDS]           the most rooms one host, then every core's host,
//                                                holds with every state delivered
// The players are peers of ENet hosts in this process, a few players a host
// (a host is one socket, and the server's kernel hands all of a socket's
// datagrams to one of its hosts), serviced by several threads, so both ends
// of a delay are read on one clock and the players keep up with the server.
// A failure (a player dropped, a step that does not finish) stops the server
// on the way out; the kernel stops it too if this program dies.
#include <enet/enet.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <numeric>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "protocol/car_state.h"
#include "protocol/messages.h"
#include "tests/server/server_process.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace protocol;

constexpr double kStateHz = 20;  // the game's send rate
constexpr std::uint64_t kInterval = static_cast<std::uint64_t>(1e6 / kStateHz);
constexpr std::size_t kPlayersPerSocket = 16;
constexpr std::size_t kWave = 64;  // players of one thread connecting at once
constexpr std::size_t kMaxPeersPerHost = 4095;

// A car's position, rotation and velocity with their type bytes, as the game
// writes them, then the time it was sent.
Bytes car_record(float x, float z, std::uint64_t stamp) {
  Writer w;
  write_car_state(w, {x, 0.5f, z}, {0, 0, 0, 1}, {20, 0, 0});
  w.u64(stamp);
  return w.take();
}
constexpr std::size_t kStampAt = 43;

std::uint64_t now_us() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count());
}

// The server process's CPU time (user and system, all its threads), seconds.
double cpu_seconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  const auto close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::vector<std::string> fields;
  std::size_t at = close + 2;
  while (at < text.size()) {
    const auto space = text.find(' ', at);
    fields.push_back(text.substr(at, space - at));
    if (space == std::string::npos) break;
    at = space + 1;
  }
  // After the name: state is field 3, utime 14 and stime 15 (1-based).
  const double ticks = std::stod(fields.at(11)) + std::stod(fields.at(12));
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Datagrams this machine's UDP sockets could not take (receive buffer full).
long udp_receive_buffer_errors() {
  std::ifstream snmp("/proc/net/snmp");
  std::string names, values;
  while (std::getline(snmp, names) && std::getline(snmp, values)) {
    if (names.rfind("Udp:", 0) != 0) continue;
    std::istringstream n(names), v(values);
    std::string name, value;
    while (n >> name && v >> value)
      if (name == "RcvbufErrors") return std::stol(value);
  }
  return -1;
}

// A player's socket takes what comes while its thread waits for a core on a
// busy machine, as a phone's would while the game draws a frame. As root the
// forced size passes the kernel's cap (net.core.rmem_max).
void grow_receive_buffer(int fd) {
  constexpr int kBytes = 2 * 1024 * 1024;
  if (setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &kBytes, sizeof kBytes) != 0)
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &kBytes, sizeof kBytes);
}

// What the load does, step by step; every thread does its part of each.
enum class Step { wait, connect, create_rooms, join_rooms, create_cars, stream_one, stream_all, drain, quit };

struct Player {
  ENetPeer* peer = nullptr;
  std::size_t index = 0;  // over all threads; even ones create a room, odd ones join one
  bool welcomed = false, in_room = false, has_object = false;
  std::uint8_t number = 0;
  std::uint32_t object = 0;
  std::uint64_t next_send = 0;
};

// What the threads share with the one that steps them.
struct Control {
  std::atomic<Step> step = Step::wait;
  std::atomic<std::size_t> done = 0;  // threads through the current step
  std::atomic<std::uint64_t> stream_start = 0;
  std::atomic<std::uint64_t> load_start = 0;  // a state stamped before it is the lone player's
  std::size_t players = 0;
  std::mutex mutex;
  std::string failure;  // the first thing that went wrong
  void fail(const std::string& why) {
    const std::lock_guard lock(mutex);
    if (failure.empty()) failure = why;
  }
  bool failed() {
    const std::lock_guard lock(mutex);
    return !failure.empty();
  }
};

// Some of the players, on one thread: their hosts, their part of each step.
class PlayerThread {
 public:
  PlayerThread(Control& control, std::uint16_t port, std::size_t first, std::size_t count)
      : control_(control), players_(count) {
    enet_address_set_host_ip(&server_, "127.0.0.1");
    server_.port = port;
    for (std::size_t i = 0; i < count; ++i) players_[i].index = first + i;
    for (std::size_t i = 0; i < count; i += kPlayersPerSocket) {
      ENetHost* host = enet_host_create(nullptr, kPlayersPerSocket, kChannels, 0, 0);
      if (!host) throw std::runtime_error("cannot make a host for the players (too many open files?)");
      grow_receive_buffer(host->socket);
      hosts_.push_back(host);
    }
    thread_ = std::thread([this] { run(); });
  }
  ~PlayerThread() {
    join();
    for (ENetHost* h : hosts_) enet_host_destroy(h);
  }
  // Once the step is quit.
  void join() {
    if (thread_.joinable()) thread_.join();
  }

  std::size_t sent() const { return sent_; }
  // The longest the thread took to send and service its players once, under the load.
  double longest_turn() const { return longest_turn_; }
  std::size_t received() const { return received_; }
  std::vector<double>& delays_us() { return delays_; }
  // Delays of the lone player's states, then of the whole load's.
  std::vector<double>& alone_us() { return alone_; }

 private:
  void run() {
    Step current = Step::quit;
    bool reported = true;
    std::size_t connecting = 0;
    while (true) {
      const Step step = control_.step.load();
      if (step != current) {
        current = step;
        reported = false;
        begin(step, connecting);
      }
      if (step == Step::quit) return;
      const auto turn_start = Clock::now();
      if (step == Step::connect) connecting = connect_wave(connecting);
      if (step == Step::stream_one || step == Step::stream_all) stream(step);
      service();
      if (step == Step::stream_all)
        longest_turn_ = std::max(longest_turn_, std::chrono::duration<double>(Clock::now() - turn_start).count());
      if (!reported && finished(step, connecting)) {
        reported = true;
        ++control_.done;
      }
      if (step == Step::drain || reported) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }

  void begin(Step step, std::size_t& connecting) {
    if (step == Step::connect) connecting = 0;
    for (Player& p : players_) {
      if (step == Step::create_rooms && p.index % 2 == 0)
        send(p, CreateRoom{"load" + std::to_string(p.index / 2), {2, true, true}, {}});
      if (step == Step::join_rooms && p.index % 2 == 1) send(p, JoinRandomRoom{});
      if (step == Step::create_cars) send(p, CreateObject{"car", {}});
      if (step == Step::stream_one || step == Step::stream_all) {
        const std::uint64_t start = control_.stream_start.load();
        p.next_send = start + kInterval * p.index / control_.players;  // spread out
      }
    }
  }

  // The players connect a wave at a time, each once the last is welcomed:
  // thousands in one instant would wait on ENet's connect resends longer than
  // the server gives a stranger to greet. Returns how many were asked to.
  std::size_t connect_wave(std::size_t connecting) {
    const bool wave_in = std::all_of(players_.begin(), players_.begin() + static_cast<std::ptrdiff_t>(connecting),
                                     [](const Player& p) { return p.welcomed; });
    if (!wave_in || connecting == players_.size()) return connecting;
    const std::size_t last = std::min(players_.size(), connecting + kWave);
    for (std::size_t i = connecting; i < last; ++i) {
      players_[i].peer = enet_host_connect(hosts_[i / kPlayersPerSocket], &server_, kChannels, 0);
      if (!players_[i].peer)
        control_.fail("no peer slot for a player");
      else
        players_[i].peer->data = &players_[i];
    }
    return last;
  }

  bool finished(Step step, std::size_t connecting) const {
    const auto all = [&](auto pred) { return std::all_of(players_.begin(), players_.end(), pred); };
    switch (step) {
      case Step::connect: return connecting == players_.size() && all([](const Player& p) { return p.welcomed; });
      case Step::create_rooms: return all([](const Player& p) { return p.index % 2 == 1 || p.in_room; });
      case Step::join_rooms: return all([](const Player& p) { return p.in_room; });
      case Step::create_cars: return all([](const Player& p) { return p.has_object; });
      case Step::wait: return false;  // before the first step: nothing to report
      default: return true;           // the stepping thread times the rest
    }
  }

  void stream(Step step) {
    const std::uint64_t now = now_us();
    const std::uint64_t start = control_.stream_start.load();
    for (Player& p : players_) {
      if (step == Step::stream_one && p.index != 0) continue;
      if (now < p.next_send) continue;
      p.next_send += kInterval;
      const float along = static_cast<float>(now - start) / 1e6f * 20;  // on the road at 20 m/s
      send(p, State{p.object, 0, car_record(along, static_cast<float>(p.index % 50), now_us())}, false);
      if (step == Step::stream_all) ++sent_;
    }
  }

  void send(Player& p, const Message& m, bool reliable = true) {
    const Bytes data = encode(m);
    ENetPacket* packet = enet_packet_create(data.data(), data.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (enet_peer_send(p.peer, reliable ? kReliableChannel : kStateChannel, packet) != 0) enet_packet_destroy(packet);
  }

  void service() {
    for (ENetHost* host : hosts_) {
      ENetEvent e;
      while (enet_host_service(host, &e, 0) > 0) on_event(e);
    }
  }

  void on_event(const ENetEvent& e) {
    Player& p = *static_cast<Player*>(e.peer->data);
    if (e.type == ENET_EVENT_TYPE_CONNECT) {
      send(p, Hello{std::string(kApplicationVersion), "load"});
    } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
      if (auto m = decode({e.packet->data, e.packet->dataLength})) on_message(p, *m);
      enet_packet_destroy(e.packet);
    } else if (e.type == ENET_EVENT_TYPE_DISCONNECT && control_.step.load() != Step::quit) {
      control_.fail("the server dropped a player (step " + std::to_string(static_cast<int>(control_.step.load())) +
                    ")");
    }
  }

  void on_message(Player& p, const Message& m) {
    if (std::holds_alternative<Welcome>(m)) p.welcomed = true;
    if (const auto* j = std::get_if<RoomJoined>(&m)) {
      p.in_room = true;
      p.number = j->your_number;
    }
    if (const auto* made = std::get_if<ObjectCreated>(&m); made && made->owner == p.number) {
      p.object = made->object_id;
      p.has_object = true;
    }
    if (const auto* f = std::get_if<JoinFailed>(&m)) control_.fail("a player could not join: " + f->reason);
    if (const auto* s = std::get_if<StateDelivered>(&m); s && s->state.data.size() >= kStampAt + 8) {
      Reader r(std::span(s->state.data).subspan(kStampAt));
      const std::uint64_t stamp = r.u64();
      const double delay = static_cast<double>(now_us() - stamp);
      const std::uint64_t load_start = control_.load_start.load();
      if (load_start == 0 || stamp < load_start) {
        alone_.push_back(delay);
      } else {
        delays_.push_back(delay);
        ++received_;
      }
    }
  }

  Control& control_;
  ENetAddress server_{};
  std::vector<ENetHost*> hosts_;
  std::vector<Player> players_;
  std::vector<double> delays_, alone_;
  std::size_t sent_ = 0, received_ = 0;
  double longest_turn_ = 0;
  std::thread thread_;
};

struct Figures {
  double p50 = 0, p99 = 0, max = 0;
};

Figures figures(std::vector<double> us) {
  if (us.empty()) return {};
  std::sort(us.begin(), us.end());
  return {us[us.size() / 2], us[us.size() * 99 / 100], us.back()};
}

struct Result {
  std::size_t rooms = 0, hosts = 0;
  std::size_t sent = 0, received = 0;
  double cpu = 0, wall = 0;
  long buffer_errors = 0;
  double longest_turn = 0;  // of a player thread
  std::size_t player_threads = 0;
  Figures alone, loaded;
  bool every_state() const { return sent > 0 && received == sent; }
};

// Waits until every thread is through `step`; throws on a failure or after `seconds`.
void step_through(Control& control, Step step, std::size_t threads, double seconds, const char* what) {
  control.done = 0;
  control.step = step;
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (control.done.load() < threads) {
    if (control.failed()) throw std::runtime_error(control.failure);
    if (Clock::now() > deadline)
      throw std::runtime_error(std::string("timed out waiting for ") + what + " (" +
                               std::to_string(control.done.load()) + " of " + std::to_string(threads) +
                               " threads through)");
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Most of the machine: on loopback the players cost more CPU than the server.
std::size_t player_threads() { return std::clamp<std::size_t>(std::thread::hardware_concurrency() * 3 / 4, 1, 16); }

// One load on a server of `hosts` hosts (0: one a core); throws when the
// server fails it, after stopping the players.
Result run(std::size_t rooms, double seconds, std::size_t hosts) {
  std::vector<std::string> options = {"--per-address", "1000000", "--max-peers", std::to_string(kMaxPeersPerHost)};
  if (hosts > 0) options.insert(options.end(), {"--hosts", std::to_string(hosts)});
  server_test::ServerProcess server(options);
  Control control;
  control.players = rooms * 2;
  const std::size_t threads = std::min(player_threads(), std::max<std::size_t>(1, control.players / 64));
  std::vector<std::unique_ptr<PlayerThread>> players;
  const auto stop_players = [&] {
    control.step = Step::quit;
    players.clear();
  };
  Result r;
  r.rooms = rooms;
  r.hosts = hosts;
  try {
    for (std::size_t t = 0; t < threads; ++t) {
      const std::size_t first = control.players * t / threads, last = control.players * (t + 1) / threads;
      players.push_back(std::make_unique<PlayerThread>(control, server.port(), first, last - first));
    }
    step_through(control, Step::connect, threads, 120, "every player's welcome");
    step_through(control, Step::create_rooms, threads, 60, "every room");
    step_through(control, Step::join_rooms, threads, 60, "every second player in a room");
    step_through(control, Step::create_cars, threads, 60, "every car");
    const auto stream_for = [&](Step step, double s) {
      control.stream_start = now_us();
      step_through(control, step, threads, 5, "the stream to start");
      const auto until = Clock::now() + std::chrono::duration<double>(s);
      while (Clock::now() < until && !control.failed()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    stream_for(Step::stream_one, 2);  // one player alone: the delay without load
    control.load_start = now_us();
    const long errors_before = udp_receive_buffer_errors();
    const double cpu_before = cpu_seconds(server.pid());
    const auto wall_before = Clock::now();
    stream_for(Step::stream_all, seconds);
    r.wall = std::chrono::duration<double>(Clock::now() - wall_before).count();
    r.cpu = cpu_seconds(server.pid()) - cpu_before;
    step_through(control, Step::drain, threads, 5, "the drain");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the last states still on the way
    r.buffer_errors = udp_receive_buffer_errors() - errors_before;
    if (control.failed()) throw std::runtime_error(control.failure);
  } catch (...) {
    stop_players();
    throw;
  }
  control.step = Step::quit;
  for (auto& p : players) p->join();
  std::vector<double> all, alone;
  r.player_threads = threads;
  for (auto& p : players) {
    r.sent += p->sent();
    r.received += p->received();
    r.longest_turn = std::max(r.longest_turn, p->longest_turn());
  }
  for (auto& p : players) {
    all.insert(all.end(), p->delays_us().begin(), p->delays_us().end());
    alone.insert(alone.end(), p->alone_us().begin(), p->alone_us().end());
  }
  players.clear();
  r.alone = figures(std::move(alone));
  r.loaded = figures(std::move(all));
  return r;
}

std::string hosts_text(std::size_t hosts) {
  return hosts == 0 ? "one host a core (" + std::to_string(std::thread::hardware_concurrency()) + ")"
                    : std::to_string(hosts) + (hosts == 1 ? " host" : " hosts");
}

void print(const Result& r, double seconds) {
  std::printf("%zu rooms of two on %s, every player streaming %g states a second for %g s\n", r.rooms,
              hosts_text(r.hosts).c_str(), kStateHz, seconds);
  std::printf("  server CPU             %.2f cores (%.2f s in %.2f s)\n", r.cpu / r.wall, r.cpu, r.wall);
  std::printf("  states delivered       %zu of %zu (%.3f %%)%s, %.0f a second through the server\n", r.received, r.sent,
              100.0 * static_cast<double>(r.received) / static_cast<double>(std::max<std::size_t>(1, r.sent)),
              r.every_state() ? ", every one" : "", static_cast<double>(r.received) / r.wall);
  std::printf("  UDP datagrams dropped  %ld for full receive buffers (all of this machine)\n", r.buffer_errors);
  std::printf("  player threads         %zu, the longest turn of one %.1f ms\n", r.player_threads,
              1e3 * r.longest_turn);
  std::printf("  delay, one player alone p50 %7.1f  p99 %7.1f  max %8.1f us\n", r.alone.p50, r.alone.p99, r.alone.max);
  std::printf("  delay under the load    p50 %7.1f  p99 %7.1f  max %8.1f us\n", r.loaded.p50, r.loaded.p99,
              r.loaded.max);
  std::fflush(stdout);
}

// Loads from `from` up by `step`, and `most` last, until one loses a state;
// the largest that delivered every state.
std::optional<Result> largest_held(std::size_t hosts, std::size_t from, std::size_t step, std::size_t most,
                                   double seconds) {
  std::optional<Result> held;
  for (std::size_t rooms = from; rooms <= most; rooms = rooms < most ? std::min(most, rooms + step) : most + 1) {
    Result r;
    try {
      r = run(rooms, seconds, hosts);
    } catch (const std::exception& e) {
      std::printf("%zu rooms on %s: failed: %s\n", rooms, hosts_text(hosts).c_str(), e.what());
      break;
    }
    print(r, seconds);
    if (!r.every_state()) break;
    held = r;
  }
  return held;
}

void raise_open_files() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
}

int search(double seconds) {
  const std::size_t cores = std::thread::hardware_concurrency();
  const std::size_t one_host_most = kMaxPeersPerHost / 2;
  const auto one = largest_held(1, 250, 250, one_host_most, seconds);
  const auto all = largest_held(0, 2000, 2000, std::min<std::size_t>(cores * one_host_most, 20000), seconds);
  std::printf("\nlargest load with every state delivered, %g s at %g states a second:\n", seconds, kStateHz);
  const auto say = [](const char* who, const std::optional<Result>& r) {
    if (r)
      std::printf("  %-26s %zu rooms (%zu players), server CPU %.2f cores\n", who, r->rooms, r->rooms * 2,
                  r->cpu / r->wall);
    else
      std::printf("  %-26s none of the loads tried\n", who);
  };
  say("one host (one core)", one);
  say(("one host a core (" + std::to_string(cores) + ")").c_str(), all);
  return one && all ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  raise_open_files();
  enet_initialize();
  int status = 0;
  try {
    if (argc > 1 && std::strcmp(argv[1], "--search") == 0) {
      status = search(argc > 2 ? std::max(1.0, std::atof(argv[2])) : 10);
    } else {
      const std::size_t rooms = argc > 1 ? static_cast<std::size_t>(std::max(1, std::atoi(argv[1]))) : 1000;
      const double seconds = argc > 2 ? std::max(1.0, std::atof(argv[2])) : 10;
      const std::size_t hosts = argc > 3 ? static_cast<std::size_t>(std::max(0, std::atoi(argv[3]))) : 0;
      const Result r = run(rooms, seconds, hosts);
      print(r, seconds);
      status = r.every_state() ? 0 : 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "room_load_bench: %s\n", e.what());
    status = 1;  // the server stopped as its ServerProcess went
  }
  enet_deinitialize();
  return status;
}
