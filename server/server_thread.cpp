#include "server/server_thread.h"

namespace server {

ServerThread::ServerThread(const HostSettings& settings) : server_(std::make_unique<EnetRoomServer>(settings)) {
  server_->start();
}

// The server stops its threads and tells its players it is going.
ServerThread::~ServerThread() = default;

}  // namespace server
