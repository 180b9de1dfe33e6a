#pragma once
// Texts that fill themselves in.
//
// textanimator: a hint text; whenever it is enabled it takes the text on its
//   own object as thistext and shows textstring in full. A chain of hints links
//   them through nexttext / hasnext. textroutine is the handle of a routine that
//   fills the text in, where a kind of text animator runs one (the guided
//   drive's TypeText types its string out); complete() stops it and shows the
//   whole string, which is what the skip control (TextFull) does to each.
//
// LoadByAddress: a loading screen's line; when it starts it shows one of its
//   first kLoadingLines synonyms, drawn at random, in both success texts.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"

namespace game {

class textanimator : public eng::Component {
  KB_COMPONENT(textanimator)
 public:
  eng::RoutineHandle textroutine;
  bool hasnext = false;
  eng::Ref<textanimator> nexttext;
  int textsize = 0;
  std::string textstring;
  eng::Ref<eng::Text> thistext;
  bool isfirst = false;

  // Stops the text routine, if one runs, and shows textstring whole.
  virtual void complete();

 protected:
  void on_enable() override;
};

inline constexpr int kLoadingLines = 10;

class LoadByAddress : public eng::Component {
  KB_COMPONENT(LoadByAddress)
 public:
  std::vector<std::string> synonyms;  // at least kLoadingLines
  eng::Ref<eng::Text> success;
  eng::Ref<eng::Text> success1;

 protected:
  void start() override;
};

}  // namespace game
