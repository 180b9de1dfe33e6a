/*
 * Records every lifecycle callback as "label:event" in a journal owned by the test, which must
 * therefore outlive the component. Three named operations write to the same journal, so deferred
 * calls and direct callbacks can be compared in one sequence.
 */
#pragma once
// A component that writes every callback it receives into a shared journal, so a
// test can compare the exact order of events across objects.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace test {

using Journal = std::vector<std::string>;

class Recorder : public eng::Component {
  KB_COMPONENT(Recorder)
 public:
  Recorder(Journal& journal, std::string label) : journal_(&journal), label_(std::move(label)) {}
  static void register_operations(eng::OperationTable& ops) {
    ops.add("ping", &Recorder::ping);
    ops.add("count", &Recorder::count);
    ops.add("weigh", &Recorder::weigh);
  }
  void ping() { log("ping"); }
  void count(int n) { log("count " + std::to_string(n)); }
  // Journals ten times the value as a whole number, cutting off the rest: 2 gives "weigh 20" and
  // 0.57 gives "weigh 5".
  void weigh(float f) { log("weigh " + std::to_string(static_cast<int>(f * 10))); }
  // Off by default, so that per-frame entries do not crowd out the others in tests that run many
  // frames.
  bool log_updates = false;

 protected:
  void awake() override { log("awake"); }
  void on_enable() override { log("enable"); }
  void start() override { log("start"); }
  void fixed_update() override {
    if (log_updates) log("fixed");
  }
  void update() override {
    if (log_updates) log("update");
  }
  void late_update() override {
    if (log_updates) log("late");
  }
  void on_disable() override { log("disable"); }
  void on_destroy() override { log("destroy"); }

 private:
  void log(const std::string& what) { journal_->push_back(label_ + ":" + what); }
  Journal* journal_;
  std::string label_;
};

}  // namespace test
