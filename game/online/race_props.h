#pragma once
// Small components of the race scenes' screens.
//   noti_destroyer: when shown with isfalseonly set, hides its own object after
//   DestroyAfter seconds; Destruct() hides it at once (a panel's close button).
#include "engine/core/component.h"
#include "engine/core/operations.h"

namespace game {

class noti_destroyer : public eng::Component {
  KB_COMPONENT(noti_destroyer)
 public:
  bool isfalseonly = false;
  float DestroyAfter = 2;

  static void register_operations(eng::OperationTable& ops);
  void Destruct();

 protected:
  void on_enable() override;
};

}  // namespace game
