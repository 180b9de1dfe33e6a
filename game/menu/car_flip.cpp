/*
 * Runs the menu's two-sided card and the top bar. A flip has two parts: _trigger_states() picks
 * the animation from the animator's current tag, while _car_sides() swaps the visible objects. The
 * top bar copies its values from the stored preferences when it is enabled, and settopbar ties a
 * bar's visibility to its own.
 */
#include "game/menu/car_flip.h"

#include "engine/core/object_toggles.h"
#include "engine/prefs/prefs.h"
#include "game/profile/pref_keys.h"
#include "game/profile/session_state.h"

namespace game {
void CarFlip::register_operations(eng::OperationTable& ops) {
  ops.add("_trigger_states", &CarFlip::_trigger_states);
  ops.add("_car_sides", &CarFlip::_car_sides);
  ops.add("check_if_base", &CarFlip::check_if_base);
}

void CarFlip::start() {
  // Levels up to and including kSeniorLicenceLevel use picture 0, higher ones picture 1; a short
  // list or empty entry leaves the front as it is.
  const std::size_t stage = eng::prefs().get_int(pref_keys::xplevel) > kSeniorLicenceLevel ? 1 : 0;
  eng::Image* front = front_picture.get();
  if (front && stage < license_status.size() && license_status[stage]) {
    front->sprite = license_status[stage];
    front->color = eng::Color::white();
  }
}

void CarFlip::_trigger_states() {
  eng::Animator* anim = card_anim.get();
  if (!anim) return;
  animatorInfo = std::string(anim->current_state_tag());
  if (animatorInfo == "base" || animatorInfo == "back") {
    anim->set_trigger("frontside");
    // Clearing the opposite trigger keeps a leftover request from turning the card straight back.
    // Under any other tag the click does nothing.
    anim->reset_trigger("backside");
  } else if (animatorInfo == "front") {
    anim->reset_trigger("frontside");
    anim->set_trigger("backside");
  }
}

// The extra items go with side 0. If neither side is shown, nothing changes.
void CarFlip::_car_sides() {
  if (shown(card_sides_show_hide[0])) {
    set_active(card_sides_show_hide[1], true);
    set_active(card_sides_show_hide[0], false);
    for (const auto& item : items_to_hide) set_active(item, false);
  } else if (shown(card_sides_show_hide[1])) {
    set_active(card_sides_show_hide[1], false);
    set_active(card_sides_show_hide[0], true);
    for (const auto& item : items_to_hide) set_active(item, true);
  }
}

void CarFlip::check_if_base() {
  const eng::Animator* anim = card_anim.get();
  if (!anim || anim->current_state_tag() != "base") return;
  set_active(front_side, true);
  set_active(items_to_hide[0], true);
}

void topbar::on_enable() {
  // Without an avatar sprite the name and balances are left alone as well.
  if (!SessionState::avtar_sprite) return;
  const eng::PrefStore& store = eng::prefs();
  if (eng::Image* icon = top_bar_player_icon.get()) {
    icon->sprite = SessionState::avtar_sprite;
    icon->color = eng::Color::white();
  }
  if (eng::Text* t = top_bar_player_name.get()) t->text = store.get_string(pref_keys::avatar_name);
  if (eng::Text* t = cash_value.get()) t->text = std::to_string(store.get_int(pref_keys::cash));
  if (eng::Text* t = gold_value.get()) t->text = std::to_string(store.get_int(pref_keys::gold));
}

void settopbar::on_enable() {
  if (eng::GameObject* g = topbar.get()) g->set_active(true);
}

void settopbar::on_disable() {
  if (eng::GameObject* g = topbar.get()) g->set_active(false);
}

}  // namespace game
