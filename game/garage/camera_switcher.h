#pragma once
// Switches a driving camera between its behaviours (chase, orbit, follow...):
// exactly one of `views` is enabled at a time. next_camera() moves on to the
// following one, wrapping round; the view button is bound to it. An orbit view
// is switched on with its touch steering on, as in a level run.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/operations.h"

namespace game {

class CameraSwitcher : public eng::Component {
  KB_COMPONENT(CameraSwitcher)
 public:
  std::vector<eng::Ref<eng::Component>> views;

  void next_camera();
  // Enables view i alone (an index out of range is refused with an error).
  void show(int i);
  int current() const { return current_; }
  static void register_operations(eng::OperationTable& ops);

 protected:
  void start() override { show(current_); }

 private:
  int current_ = 0;
};

}  // namespace game
