/*
 * Looks up the handler for a delivered call and runs it if the sender and arguments pass.
 */
#include "game/online/remote_calls.h"

#include "engine/core/log.h"

namespace game::online {

bool RemoteCallTable::dispatch(const protocol::CallDelivered& delivered) {
  const auto it = handlers_.find(delivered.call.name);
  if (it == handlers_.end()) return false;
  // The sender is checked before the handler runs; with no filter set, every seat passes.
  if (accepted_ && !accepted_(delivered.sender)) {
    ++refused_;
    log_.refuse("call " + delivered.call.name,
                "it came from seat " + std::to_string(delivered.sender) + ", which is not in this race");
    return false;
  }
  if (it->second(delivered)) return true;
  ++refused_;
  eng::log::info("remote call {} from player {} ignored: its arguments do not fit", delivered.call.name,
                 delivered.sender);
  return false;
}

}  // namespace game::online
