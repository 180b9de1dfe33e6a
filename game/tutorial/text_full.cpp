/*
 * Types hint texts out over time and lets one call finish them all. on_enable() starts a routine
 * that lengthens the text frame by frame; `typing_` tells on_disable() whether it was cut short,
 * and TextFull::filltext() completes the animators in its list.
 */
#include "game/tutorial/text_full.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace game {

void TypeText::on_enable() {
  if (!thistext) thistext = game_object().get<eng::Text>();
  if (eng::Text* t = thistext.get()) t->text.clear();
  // Set before the start, since an empty `textstring` ends the routine without waiting a frame.
  typing_ = true;
  textroutine = start_routine(type_out());
}

void TypeText::on_disable() {
  // A hint hidden half typed is whole when it comes back.
  if (typing_) complete();
}

eng::Routine TypeText::type_out() {
  float shown = 0;
  while (shown < static_cast<float>(textstring.size())) {
    co_await eng::next_frame();
    shown += kLettersPerSecond * world().time().delta_time;
    // Progress counts bytes, not letters. At 60 frames a second each frame adds 0.75, so n runs 0,
    // 1, 2, 3; the last pass is capped at the full size.
    std::size_t n = std::min(textstring.size(), static_cast<std::size_t>(std::floor(shown)));
    // Never cut a multi-byte letter in half.
    while (n < textstring.size() && (static_cast<unsigned char>(textstring[n]) & 0xC0) == 0x80) ++n;
    if (eng::Text* t = thistext.get()) t->text = textstring.substr(0, n);
  }
  typing_ = false;
}

void TypeText::complete() {
  typing_ = false;
  textanimator::complete();
}

void TextFull::register_operations(eng::OperationTable& ops) {
  ops.add("filltext", &TextFull::filltext);
  ops.add("hide_me", &TextFull::hide_me);
}

void TextFull::start() { instance = eng::Ref<TextFull>(*this); }

void TextFull::on_destroy() {
  if (instance.get() == this) instance.reset();
}

void TextFull::filltext() {
  for (const eng::Ref<textanimator>& anim : textanims) {
    textanimator* a = anim.get();
    if (!a) continue;
    if (eng::Text* t = a->thistext.get()) t->text.clear();
    a->complete();
  }
  invoke(&TextFull::hide_me, kHideDelay);
}

void TextFull::hide_me() { game_object().set_active(false); }

}  // namespace game
