#pragma once
// A network condition simulator for the client and the server: every packet
// one side sends waits `latency` plus a uniform jitter before it leaves, and
// an unreliable packet is lost with probability `loss`. A lost reliable packet
// is not dropped (ENet would resend it) but waits a second latency, as a
// resend would. Reliable packets keep their order, as on the wire.
//
// The text form is "latency=120ms jitter=20ms loss=2%"; any subset, in any
// order, and "" or "off" for none.
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "protocol/wire.h"

namespace protocol {

struct NetConditions {
  double latency_ms = 0;
  double jitter_ms = 0;
  double loss = 0;  // 0 to 1

  bool active() const { return latency_ms > 0 || jitter_ms > 0 || loss > 0; }
  bool operator==(const NetConditions&) const = default;
};

// The conditions of a text, or an error naming the word that is wrong.
struct ParsedConditions {
  std::optional<NetConditions> conditions;
  std::string error;
};
ParsedConditions parse_net_conditions(std::string_view text);
std::string to_string(const NetConditions& c);

// Packets held back by the simulator. `Target` says where a packet goes
// (a peer, a channel); times are microseconds of any steady clock.
template <typename Target>
class DelayLine {
 public:
  struct Packet {
    Target target;
    Bytes data;
    bool reliable = false;
    std::uint64_t due = 0;
  };

  explicit DelayLine(std::uint32_t seed = 1) : random_(seed) {}

  void set_conditions(const NetConditions& c) { conditions_ = c; }
  const NetConditions& conditions() const { return conditions_; }
  std::size_t held() const { return packets_.size(); }
  std::uint64_t lost() const { return lost_; }

  // Holds a packet back, or loses it. Returns false when it was lost.
  bool push(std::uint64_t now, Target target, Bytes data, bool reliable) {
    const bool unlucky = conditions_.loss > 0 && chance_(random_) < conditions_.loss;
    if (unlucky && !reliable) {
      ++lost_;
      return false;
    }
    double delay_ms = conditions_.latency_ms + conditions_.jitter_ms * chance_(random_);
    if (unlucky) delay_ms += conditions_.latency_ms;
    std::uint64_t due = now + static_cast<std::uint64_t>(delay_ms * 1000.0);
    if (reliable) {
      due = std::max(due, last_reliable_due_);
      last_reliable_due_ = due;
    }
    packets_.push_back(Packet{std::move(target), std::move(data), reliable, due});
    return true;
  }

  // Calls send(packet) for every packet that is due, in the order they fall due.
  template <typename Send>
  void release(std::uint64_t now, Send&& send) {
    for (auto it = packets_.begin(); it != packets_.end();) {
      if (it->due <= now) {
        send(*it);
        it = packets_.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Forgets the packets of a target that went away.
  template <typename Pred>
  void drop_if(Pred&& pred) {
    std::erase_if(packets_, [&](const Packet& p) { return pred(p.target); });
  }

 private:
  NetConditions conditions_;
  std::deque<Packet> packets_;
  std::mt19937 random_;
  std::uniform_real_distribution<double> chance_{0.0, 1.0};
  std::uint64_t last_reliable_due_ = 0;
  std::uint64_t lost_ = 0;
};

}  // namespace protocol
