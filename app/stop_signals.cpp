#include "app/stop_signals.h"

#include <csignal>

namespace kerbside {
namespace {

volatile std::sig_atomic_t received = 0;

void record(int signal) { received = signal; }

}  // namespace

void install_stop_signals() {
  struct sigaction action {};
  action.sa_handler = record;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;  // the next one is the default action: a second Ctrl+C stops a stuck game
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // A closed terminal (or a session that ends) stops the game as SIGTERM does.
  sigaction(SIGHUP, &action, nullptr);
}

int stop_signal() { return received; }

int stop_signal_exit_status() { return received ? 128 + received : 0; }

}  // namespace kerbside
