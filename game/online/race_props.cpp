#include "game/online/race_props.h"

#include "engine/core/object.h"

namespace game {

void noti_destroyer::register_operations(eng::OperationTable& ops) { ops.add("Destruct", &noti_destroyer::Destruct); }

void noti_destroyer::on_enable() {
  if (isfalseonly) invoke("Destruct", DestroyAfter);
}

void noti_destroyer::Destruct() { game_object().set_active(false); }

}  // namespace game
