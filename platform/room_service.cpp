/*
 * Holds the process's one Multiplayer client in a static slot and steers it by the multiplayer
 * settings. connect_room_service() reads those settings and passes the address to the client;
 * service_room_service() then pumps it. An AutoServerClient sets a deadline on connecting,
 * forwards the inner client's events to its own queue, and on silence either starts a server here
 * and connects once more, leaves the inner client trying, or gives up with a ServiceLost. The
 * starter must be set before room_service() first makes the client, which takes its own copy.
 */
#include "platform/room_service.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <stdexcept>
#include <utility>

#include "engine/app/current_config.h"
#include "engine/core/log.h"
#include "platform/platform_config.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

LocalServerStarter& starter_slot() {
  static LocalServerStarter starter;
  return starter;
}

// auto_client points into client, so the two must be replaced together. simulate_applied is the
// last setting text acted on, which lets the check in every service call end early when nothing
// changed.
struct Service {
  std::unique_ptr<Multiplayer> client;
  AutoServerClient* auto_client = nullptr;  // the same object when it is one
  std::string simulate_applied;
};

Service& service_slot() {
  static Service service;
  return service;
}

// Compares in network byte order, as inet_pton() writes it. If the interfaces cannot be listed the
// answer is false, so the host counts as elsewhere.
bool interface_has_address(in_addr_t address) {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  for (const ifaddrs* i = list; i && !found; i = i->ifa_next) {
    // An interface can be listed without an address, and only AF_INET entries may be read as
    // sockaddr_in.
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
    found = reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr == address;
  }
  freeifaddrs(list);
  return found;
}

std::string address_text(const std::string& host, std::uint16_t port) { return host + ":" + std::to_string(port); }

// A setting of the running configuration, or `fallback` where there is none
// (a unit test without a configuration).
std::string string_setting(std::string_view key, std::string fallback) {
  // A value of another type counts as missing: a number stored under a string key gives the
  // fallback.
  const eng::ConfigValue* v = eng::config().find(key);
  const auto* text = v ? std::get_if<std::string>(v) : nullptr;
  return text ? *text : fallback;
}

std::int64_t int_setting(std::string_view key, std::int64_t fallback) {
  const eng::ConfigValue* v = eng::config().find(key);
  const auto* number = v ? std::get_if<std::int64_t>(v) : nullptr;
  return number ? *number : fallback;
}

// Applies "multiplayer.simulate" when it changed since last applied.
void apply_simulate_setting(Service& s) {
  if (!s.client) return;
  const std::string text = string_setting(kSimulateKey, "");
  if (text == s.simulate_applied) return;
  // Remembered before parsing, so a text that does not parse is warned about once and not again on
  // each service call.
  s.simulate_applied = text;
  const protocol::ParsedConditions parsed = protocol::parse_net_conditions(text);
  if (!parsed.conditions) {
    eng::log::warning("multiplayer.simulate: {}; simulating nothing", parsed.error);
    s.client->set_conditions({});
    return;
  }
  s.client->set_conditions(*parsed.conditions);
  if (parsed.conditions->active())
    eng::log::info("multiplayer: simulating {}", protocol::to_string(*parsed.conditions));
}

}  // namespace

// Reaches only clients made afterwards; an existing AutoServerClient keeps the copy it was built
// with.
void set_local_server_starter(LocalServerStarter starter) { starter_slot() = std::move(starter); }
const LocalServerStarter& local_server_starter() { return starter_slot(); }

// Does no name lookup: apart from "localhost", a host that is not dotted IPv4 is taken as
// elsewhere. `numeric` is written only when the answer is true.
bool is_this_machine(std::string_view host, std::string* numeric) {
  const std::string name = host == "localhost" ? "127.0.0.1" : std::string(host);
  in_addr address{};
  if (inet_pton(AF_INET, name.c_str(), &address) != 1) return false;
  const bool loopback = (ntohl(address.s_addr) >> 24) == 127;
  if (!loopback && !interface_has_address(address.s_addr)) return false;
  if (numeric) *numeric = name;
  return true;
}

// --- AutoServerClient ----------------------------------------------------------

AutoServerClient::AutoServerClient(std::unique_ptr<Multiplayer> inner, LocalServerStarter starter,
                                   std::chrono::milliseconds answer_wait)
    : inner_(std::move(inner)), starter_(std::move(starter)), answer_wait_(answer_wait) {}

// The client goes before the server, so it does not wait on a server that is gone.
AutoServerClient::~AutoServerClient() { inner_.reset(); }

bool AutoServerClient::connect(const std::string& host, std::uint16_t port, std::string_view version,
                               std::string_view nickname) {
  // Kept because serve_here() repeats the connect later, when the caller's arguments are gone.
  host_ = host;
  port_ = port;
  version_ = version;
  nickname_ = nickname;
  serve_error_.clear();
  wait_ = Wait::first_answer;
  deadline_ = Clock::now() + answer_wait_;
  return inner_->connect(host, port, version, nickname);
}

// Ending the wait keeps a passed deadline from starting a server after the caller has left. A
// server already started goes on running.
void AutoServerClient::disconnect() {
  wait_ = Wait::none;
  inner_->disconnect();
}

void AutoServerClient::service() {
  inner_->service();
  for (MultiplayerEvent& e : inner_->take_events()) {
    // A message is an answer, and a ServiceLost means the inner client has finished by itself;
    // either ends the wait. Tested before the event is moved away.
    if (std::holds_alternative<protocol::Message>(e) || std::holds_alternative<ServiceLost>(e)) wait_ = Wait::none;
    events_.push_back(std::move(e));
  }
  // Checked after the events, so an answer collected in this same call still beats the deadline.
  if (wait_ != Wait::none && Clock::now() >= deadline_) on_silence();
}

std::vector<MultiplayerEvent> AutoServerClient::take_events() { return std::exchange(events_, {}); }

void AutoServerClient::on_silence() {
  const std::string where = address_text(host_, port_);
  // Second silence: the retry after serve_here() failed too. serve_error_ tells whether our own
  // server was running or could not start.
  if (wait_ == Wait::answer_from_served_port) {
    give_up(serve_error_.empty()
                ? "nothing answers at " + where + ", not even the server this game started there"
                : "nothing answers at " + where + " and this game cannot serve there: " + serve_error_);
    return;
  }
  std::string numeric;
  // is_this_machine() comes last, so interfaces are listed only when serving is otherwise
  // possible. A server_ already held rules out starting a second one.
  if (!may_serve_ || !starter_ || server_ || !is_this_machine(host_, &numeric)) {
    // A server elsewhere may still come up; the client keeps trying until
    // its own time-out says "the server did not answer".
    eng::log::info("multiplayer: nothing answers at {} yet; still trying", where);
    wait_ = Wait::none;
    return;
  }
  serve_here(numeric);
}

// Starts a server at the address that did not answer and connects again. When
// the port is taken, another game may have just started its own server there,
// so the client tries once more before giving up.
void AutoServerClient::serve_here(const std::string& numeric_host) {
  const std::string where = address_text(host_, port_);
  try {
    // If the starter throws, the assignment never happens and server_ stays null.
    server_ = starter_(LocalServerRequest{numeric_host, port_, version_});
    eng::log::info("multiplayer: nothing answered at {} within {} s; this game now serves online races there", where,
                   answer_wait_.count() / 1000.0);
  } catch (const std::exception& e) {
    serve_error_ = e.what();
    eng::log::warning("multiplayer: nothing answers at {} and this game cannot serve there: {}; trying once more",
                      where, serve_error_);
  }
  wait_ = Wait::answer_from_served_port;
  deadline_ = Clock::now() + answer_wait_;
  // Calls the inner client directly: our own connect() would set the wait back to first_answer and
  // clear serve_error_, so a failed start would be repeated at each silence instead of ending in
  // give_up().
  inner_->connect(host_, port_, version_, nickname_);
}

void AutoServerClient::give_up(const std::string& message) {
  eng::log::error("multiplayer: {}", message);
  wait_ = Wait::none;
  inner_->disconnect();
  events_.emplace_back(ServiceLost{message});
}

// --- the process's connection ----------------------------------------------------

Multiplayer& room_service() {
  Service& s = service_slot();
  if (!s.client) {
    auto client = std::make_unique<AutoServerClient>(make_room_client(), starter_slot());
    // Taken before the move, while the pointer still has its derived type.
    s.auto_client = client.get();
    s.client = std::move(client);
  }
  return *s.client;
}

Multiplayer* room_service_if_open() { return service_slot().client.get(); }

// The old client is disconnected and then destroyed, so references from room_service() must not be
// kept across this call. The cast gives null for nullptr or another kind of client, which keeps
// auto_client from dangling.
void set_room_service(std::unique_ptr<Multiplayer> service) {
  Service& s = service_slot();
  if (s.client) s.client->disconnect();
  s.client = std::move(service);
  s.auto_client = dynamic_cast<AutoServerClient*>(s.client.get());
  s.simulate_applied.clear();
}

bool connect_room_service(std::string_view version, std::string_view nickname) {
  Multiplayer& client = room_service();
  Service& s = service_slot();
  const std::string host = string_setting(kHostKey, "127.0.0.1");
  const auto port = static_cast<std::uint16_t>(int_setting(kPortKey, kDefaultPort));
  const std::string mode = string_setting(kServerKey, "auto");
  // Only the exact word "auto" allows serving; any other text acts like "external".
  if (s.auto_client) s.auto_client->set_may_serve(mode == "auto");
  s.simulate_applied = "\x01";  // read again below, whatever it was
  apply_simulate_setting(s);
  eng::log::info("multiplayer: connecting to {} as \"{}\" (version {}, server \"{}\")", address_text(host, port),
                 nickname, version, mode);
  return client.connect(host, port, version, nickname);
}

void apply_simulate_setting() { apply_simulate_setting(service_slot()); }

void service_room_service() {
  Service& s = service_slot();
  // Returns instead of calling room_service(), which would create a client.
  if (!s.client) return;
  apply_simulate_setting(s);
  s.client->service();
}

const LocalServer* local_room_server() {
  const Service& s = service_slot();
  return s.auto_client ? s.auto_client->local_server() : nullptr;
}

// Destroying an AutoServerClient also destroys the server it owns. A later room_service() call
// makes a new client.
void close_room_service() { set_room_service(nullptr); }

}  // namespace platform
