#pragma once
// The hint texts type themselves out, and one control completes them all.
//
// TypeText (a text animator that types): each time it is shown it empties
// `thistext` and types `textstring` into it at kLettersPerSecond, in a routine
// whose handle it keeps in `textroutine` while it runs.
//
// TextFull (`instance` set when it starts): filltext() stops every text
// animator's routine and sets its text to the whole string at once; 0.5 s
// later the TextFull object (the control that skips the typing) hides itself.
// A democorrection shows it again with the next hint.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/operations.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"
#include "game/effects/text_effects.h"
#include "game/session/session.h"

namespace game {

class TypeText : public textanimator {
  KB_COMPONENT(TypeText)
 public:
  static constexpr float kLettersPerSecond = 45;

  bool typing() const { return typing_; }
  // Stops typing and shows the whole string.
  void complete() override;

 protected:
  void on_enable() override;
  void on_disable() override;

 private:
  eng::Routine type_out();
  bool typing_ = false;
};

class TextFull : public eng::Component {
  KB_COMPONENT(TextFull)
 public:
  static constexpr float kHideDelay = 0.5f;
  static inline InstanceSlot<TextFull>& instance = session_instance<TextFull>();

  std::vector<eng::Ref<textanimator>> textanims;

  static void register_operations(eng::OperationTable& ops);
  void filltext();
  void hide_me();

 protected:
  void start() override;
  void on_destroy() override;
};

}  // namespace game
