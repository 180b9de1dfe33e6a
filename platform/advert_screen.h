#pragma once
// The advert a stand-in network shows: a full-screen panel ("AdvertScreen")
// with a countdown and a close control. The app loses focus just after it opens
// (at the stand-ins' next timer tick) and regains it just after it closes, as
// on a phone. The countdown runs in real time
// (a paused game does not stop an advert).
//
// The advert is watched when the countdown reaches zero; it then closes by
// itself. Closing it earlier with the close control, or with the back key
// (which the advert holds while it is on screen, so the game under it does
// not answer the key), ends it unwatched.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/operations.h"
#include "engine/ui/text.h"

namespace platform {

class AdvertScreen : public eng::Component {
  KB_COMPONENT(AdvertScreen)
 public:
  // Called once when the advert ends, with whether it was watched to the end,
  // before focus comes back.
  using Ended = std::function<void(bool watched)>;

  static constexpr const char* kObjectName = "AdvertScreen";

  // Builds the screen over the game and reports focus lost.
  static AdvertScreen& open(const std::string& title, double seconds, Ended ended);
  // The advert on screen, if any.
  static AdvertScreen* showing();

  static void register_operations(eng::OperationTable& ops);
  void close();  // the close control: ends the advert unwatched

 protected:
  void update() override;
  void on_destroy() override;

 private:
  void end(bool watched);
  void let_go_of_back_key();
  void show_countdown();

  double seconds_left_ = 0;
  eng::Ref<eng::Text> countdown_;  // the panel's body text
  Ended ended_;
  bool over_ = false;
  bool holds_back_key_ = false;
};

}  // namespace platform
