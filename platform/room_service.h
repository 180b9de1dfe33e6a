#pragma once
// The game's one connection to the room service, kept across scene loads (the
// lobby connects; the race and the result use the same connection), and the
// room server a game starts inside itself when none answers.
//
// "multiplayer.server" says where the service is:
//   "auto"      (the default) multiplayer.host and multiplayer.port. When
//               nothing answers there within kLocalAnswerSeconds and the host
//               is this machine, the game starts the room server inside its
//               own process on that address and port and connects to it, so
//               a second game on the machine finds the first one's server and
//               the two pair with nothing set up. The server serves until the
//               game that started it ends; its players then lose the
//               connection ("disconnected by the server").
//   "external"  only host and port (a kerbside-server on a LAN or a host);
//               the game never serves.
// When the port is taken by a program that does not answer as a room server,
// the game says so in the log and the connection ends with a ServiceLost
// naming the address and the reason.
//
// "multiplayer.simulate" (and the harness's `net latency`, `net jitter`,
// `net loss`, which change it) sets the simulator on what this game sends; it
// is read again on every service_room_service(), so a change acts at once.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/multiplayer.h"

namespace platform {

// How long a server on this machine has to answer before the game serves.
inline constexpr double kLocalAnswerSeconds = 1.0;

// --- the room server inside the game ---------------------------------------

struct LocalServerRequest {
  std::string bind_address;  // numeric IPv4, e.g. "127.0.0.1"
  std::uint16_t port = 0;
  std::string version;  // the version this game connects with
};

class LocalServer {
 public:
  virtual ~LocalServer() = default;
  virtual std::uint16_t port() const = 0;
};

// Starts a room server in this process, or throws std::runtime_error saying
// why it cannot ("cannot listen on 127.0.0.1:7777 (is another server using
// the port?)"). The application sets it (platform/ cannot reach server/);
// without one, "auto" acts as "external".
using LocalServerStarter = std::function<std::unique_ptr<LocalServer>(const LocalServerRequest&)>;
void set_local_server_starter(LocalServerStarter starter);
const LocalServerStarter& local_server_starter();

// Whether `host` names this machine: "localhost", any 127.x.x.x, or the IPv4
// address of one of its interfaces. The numeric address goes to `numeric`.
bool is_this_machine(std::string_view host, std::string* numeric = nullptr);

// --- a client that serves when nothing answers on this machine --------------

// Wraps a client: connect() goes to host and port; while nothing has answered
// (neither a Welcome nor a Refused) after `answer_wait`, and the host is this
// machine and serving is allowed, it starts a server there and connects
// again. Everything else is the wrapped client's.
class AutoServerClient final : public Multiplayer {
 public:
  AutoServerClient(std::unique_ptr<Multiplayer> inner, LocalServerStarter starter,
                   std::chrono::milliseconds answer_wait = std::chrono::milliseconds(1000));
  ~AutoServerClient() override;

  void set_may_serve(bool may) { may_serve_ = may; }
  // The server this client started, or nullptr.
  const LocalServer* local_server() const { return server_.get(); }

  bool connect(const std::string& host, std::uint16_t port, std::string_view version,
               std::string_view nickname) override;
  void disconnect() override;
  bool connected() const override { return inner_->connected(); }
  void set_nickname(std::string_view nickname) override { inner_->set_nickname(nickname); }
  void join_lobby() override { inner_->join_lobby(); }
  void leave_lobby() override { inner_->leave_lobby(); }
  void join_random_room() override { inner_->join_random_room(); }
  void create_room(const protocol::CreateRoom& room) override { inner_->create_room(room); }
  void leave_room() override { inner_->leave_room(); }
  void set_room_options(const protocol::RoomOptions& options) override { inner_->set_room_options(options); }
  void create_object(std::string_view template_name, const protocol::Pose& pose) override {
    inner_->create_object(template_name, pose);
  }
  void call(std::uint32_t object_id, std::string_view name, std::vector<protocol::CallArg> args) override {
    inner_->call(object_id, name, std::move(args));
  }
  void send_state(std::uint32_t object_id, protocol::Bytes data) override {
    inner_->send_state(object_id, std::move(data));
  }
  void service() override;
  std::vector<MultiplayerEvent> take_events() override;
  double ping_ms() const override { return inner_->ping_ms(); }
  std::uint64_t server_time() const override { return inner_->server_time(); }
  std::uint32_t players_online() const override { return inner_->players_online(); }
  std::uint32_t rooms_on_server() const override { return inner_->rooms_on_server(); }
  bool in_room() const override { return inner_->in_room(); }
  const protocol::RoomJoined& room() const override { return inner_->room(); }
  bool is_master() const override { return inner_->is_master(); }
  void set_conditions(const protocol::NetConditions& c) override { inner_->set_conditions(c); }
  const protocol::NetConditions& conditions() const override { return inner_->conditions(); }

 private:
  enum class Wait { none, first_answer, answer_from_served_port };
  void on_silence();
  void serve_here(const std::string& numeric_host);
  void give_up(const std::string& message);

  std::unique_ptr<Multiplayer> inner_;
  LocalServerStarter starter_;
  std::chrono::milliseconds answer_wait_;
  bool may_serve_ = true;
  std::unique_ptr<LocalServer> server_;
  std::string host_, version_, nickname_;
  std::uint16_t port_ = 0;
  Wait wait_ = Wait::none;
  std::chrono::steady_clock::time_point deadline_;
  std::string serve_error_;
  std::vector<MultiplayerEvent> events_;
};

// --- the process's connection ------------------------------------------------

// The connection, made on first use (an AutoServerClient round the client for
// kerbside-server, with the starter set above).
Multiplayer& room_service();
// The same when it has been made, else nullptr.
Multiplayer* room_service_if_open();
// Replaces the connection (tests hand in a fake); nullptr closes it.
void set_room_service(std::unique_ptr<Multiplayer> service);
// Connects as the configuration says: multiplayer.host, multiplayer.port,
// multiplayer.server and multiplayer.simulate. Logs where it connects.
bool connect_room_service(std::string_view version, std::string_view nickname);
// Applies a changed multiplayer.simulate, then services the connection; the
// application calls it every frame. Nothing happens before the first use.
void service_room_service();
// Applies a changed multiplayer.simulate at once (the harness's commands do,
// so the very next packet feels it).
void apply_simulate_setting();
// The server this game serves from, or nullptr.
const LocalServer* local_room_server();
// Disconnects and stops this game's server (the application's shut-down).
void close_room_service();

}  // namespace platform
