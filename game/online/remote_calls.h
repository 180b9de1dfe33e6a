#pragma once
// A scene controller's table of the remote calls it answers.
//
// A call arrives from the network with a name and arguments anyone could have
// written, so it is never turned into a named operation: a handler runs only
// when its name is in the table and the arguments are exactly the kinds the
// handler takes, and it is told the sender's player number as the server
// stamped it (never a number the call claims). Anything else is ignored and
// counted. Names not in the table are other scenes' calls, arriving late.
// A table can also take calls only from some seats (only_from): a race is
// between seats 0 and 1, and a call stamped with any other seat is ignored,
// whatever it says.
//
//   calls.add<std::int32_t, std::int32_t>("setcars", [this](std::uint8_t sender, int car, int player) { ... });
//   calls.dispatch(delivered);
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "game/online/peer_values.h"
#include "protocol/messages.h"

namespace game::online {

class RemoteCallTable {
 public:
  template <class... Args>
  void add(std::string name, std::function<void(std::uint8_t sender, const Args&...)> handler) {
    handlers_[std::move(name)] = [handler = std::move(handler)](const protocol::CallDelivered& d) {
      return apply<Args...>(handler, d, std::index_sequence_for<Args...>{});
    };
  }
  template <class... Args, class F>
  void add(std::string name, F&& handler) {
    add<Args...>(std::move(name), std::function<void(std::uint8_t, const Args&...)>(std::forward<F>(handler)));
  }

  // Calls from a seat `accepted` refuses are ignored (and said once).
  void only_from(std::function<bool(std::uint8_t sender)> accepted) { accepted_ = std::move(accepted); }

  // Whether a handler ran.
  bool dispatch(const protocol::CallDelivered& delivered);
  bool knows(std::string_view name) const { return handlers_.contains(name); }
  // Calls of a known name whose arguments did not fit it.
  int refused() const { return refused_; }

 private:
  template <class... Args, std::size_t... I>
  static bool apply(const std::function<void(std::uint8_t, const Args&...)>& handler, const protocol::CallDelivered& d,
                    std::index_sequence<I...>) {
    const auto& args = d.call.args;
    if (args.size() != sizeof...(Args)) return false;
    if (!(std::holds_alternative<Args>(args[I]) && ...)) return false;
    handler(d.sender, std::get<Args>(args[I])...);
    return true;
  }

  std::map<std::string, std::function<bool(const protocol::CallDelivered&)>, std::less<>> handlers_;
  std::function<bool(std::uint8_t)> accepted_;
  PeerValueLog log_;
  int refused_ = 0;
};

}  // namespace game::online
