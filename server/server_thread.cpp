#include "server/server_thread.h"

namespace server {

// The wait per turn bounds how long the destructor waits for the thread.
constexpr std::uint32_t kServeWaitMs = 5;

ServerThread::ServerThread(const HostSettings& settings)
    : host_(std::make_unique<EnetRoomHost>(settings)), port_(host_->port()) {
  thread_ = std::thread([this] {
    while (!stop_.load(std::memory_order_relaxed)) host_->serve(kServeWaitMs);
  });
}

ServerThread::~ServerThread() {
  stop_ = true;
  thread_.join();
  host_->disconnect_all();
}

}  // namespace server
