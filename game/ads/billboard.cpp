/*
 * Swaps the material's picture in an endless routine.
 */
#include "game/ads/billboard.h"

namespace game {

eng::Routine changead::flip() {
  while (!a) {
    for (const std::shared_ptr<eng::Texture>& picture : txm) {
      // Waiting first leaves the original picture up for 0.6 s.
      co_await eng::wait_seconds(kBillboardFlipSeconds);
      if (mat) mat->set_main_texture(picture);
    }
  }
}

}  // namespace game
