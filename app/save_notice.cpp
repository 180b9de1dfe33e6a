/*
 * Polls the store's save trouble and mirrors it in one overlay: the first failure builds the
 * canvas, and later ones reuse it, hidden or shown.
 */
#include "app/save_notice.h"

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_builder.h"

namespace kerbside {

std::string save_notice_text(const std::string& cause) {
  return fmt::format("Progress cannot be saved: {}. The game keeps trying and saves as soon as it can.", cause);
}

void SaveNotice::build(eng::World& world) {
  eng::GameObject& canvas = eng::ui::canvas(world, "SaveNotice", sort_order);
  canvas.set_persistent(true);
  // Anchored along the whole top edge; centred 45 below it, the 90-high band covers 0 to 90.
  eng::Image& band = eng::ui::image(canvas, "band", {{0, 1}, {1, 1}}, {0, -45}, {0, 90}, {0.55f, 0.08f, 0.06f, 0.92f});
  // The band informs; clicks still reach the screen under it.
  band.raycast_target = false;
  eng::Text& text = eng::ui::text(band.game_object(), "message", "", eng::ui::Anchors::stretch(), {0, 0}, {0, 0}, 34);
  text.raycast_target = false;
  root_ = canvas;
  text_ = text;
}

void SaveNotice::update(eng::World& world, const eng::PrefStore& prefs) {
  const eng::SaveTrouble& trouble = prefs.save_trouble();
  if (!trouble.failing) {
    if (root_ && root_->active_self()) root_->set_active(false);
    return;
  }
  if (!root_) build(world);
  const std::string message = save_notice_text(trouble.cause);
  // shown_ starts empty like the new label, so the first message gets through; an unchanged cause
  // sets nothing.
  if (message != shown_) {
    text_->set_text(message);
    shown_ = message;
  }
  // Comes after the text, so a returning band never shows an earlier cause.
  if (!root_->active_self()) root_->set_active(true);
}

}  // namespace kerbside
