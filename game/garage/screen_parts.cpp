/*
 * Fills small garage and race screen parts from the preference store and the session. The scroll
 * list works every frame; the other parts act when they are woken, enabled or started, or through
 * an operation registered by name. The parts do not call each other: each writes to the texts,
 * images and objects it refers to, and the pedal selector also sets the counter of a drive lever.
 */
#include "game/garage/screen_parts.h"

#include <cmath>

#include "engine/core/object_toggles.h"
#include "engine/prefs/prefs.h"
#include "game/ads/ads_manager.h"
#include "game/profile/pref_keys.h"
#include "game/profile/session_state.h"

namespace game {

namespace {

// An unset reference is skipped, so a panel with only some of its texts wired still fills the
// others.
void set_text(const eng::Ref<eng::Text>& t, const std::string& s) {
  if (auto* text = t.get()) text->set_text(s);
}

void catch_pointer(const eng::Ref<eng::Image>& image, bool on) {
  if (auto* i = image.get()) i->raycast_target = on;
}

std::string number(std::string_view key) { return std::to_string(eng::prefs().get_int(key)); }

}  // namespace

void garagescript::register_operations(eng::OperationTable& ops) { ops.add("setstar", &garagescript::setstar); }

void garagescript::awake() {
  instance = eng::Ref<garagescript>(*this);
  rating = 1;
  setstar(0);
}

void garagescript::setstar(int card) {
  card_ = card;
  // Lights the first `rating` stars and leaves the rest with the sprite they have, so `rating`
  // must be set before the call.
  for (int k = 0; k < rating && k < static_cast<int>(star.size()); ++k) {
    if (auto* s = star[static_cast<std::size_t>(k)].get()) s->sprite = starsprite;
  }
  // Name and picture are bounded separately: a card past the end of one list still updates the
  // other.
  if (card >= 0 && card < static_cast<int>(s1.size())) set_text(carname, s1[static_cast<std::size_t>(card)]);
  if (auto* img = carimg.get(); img && card >= 0 && card < static_cast<int>(carsprite.size())) {
    img->sprite = carsprite[static_cast<std::size_t>(card)];
  }
}

void garagescript::on_enable() {
  for (int j = 2; j <= 4; ++j) {
    // Any value but 1 counts as not owned, and the first such car ends the search. With car 2
    // owned and car 3 not, j = 3 shows card 2.
    if (eng::prefs().get_int(pref_keys::car_n(j)) == 1) continue;
    if (j >= 3) {
      rating = 1;
      setstar(j - 1);
    }
    return;
  }
}

void setstats::register_operations(eng::OperationTable& ops) { ops.add("setdata", &setstats::setdata); }

void setstats::setdata() {
  eng::PrefStore& s = eng::prefs();
  set_text(gameplayed, number(pref_keys::gameplayed));
  set_text(xp, number(pref_keys::xp));
  set_text(gamewon, number(pref_keys::wongames));
  set_text(gamelost, std::to_string(s.get_int(pref_keys::gameplayed) - s.get_int(pref_keys::wongames)));
  set_text(winstreak, number(pref_keys::wonstreak));
  set_text(rank, s.get_string(pref_keys::rank));
}

void statsplayer::start() {
  eng::PrefStore& s = eng::prefs();
  set_text(name, s.get_string(pref_keys::avatar_name));
  if (auto* picture = dp.get()) picture->sprite = SessionState::avtar_sprite;
  set_text(license_class, s.get_string(pref_keys::playerstatus) + s.get_string(pref_keys::player_driving_class));
}

void DummyTexture::register_operations(eng::OperationTable& ops) { ops.add("set_text", &DummyTexture::set_text); }

void DummyTexture::start() {
  // A session value of 4 puts ai_text[3] on the car; a value of 1 gives 0, which set_text ignores.
  x_ = SessionState::ai_car_textute - 1;
  set_text(x_);
}

void DummyTexture::set_text(int x) {
  // Entry 0 is never used, so the list needs nine entries before x = 8 has an effect.
  if (x < 1 || x > 8 || x >= static_cast<int>(ai_text.size()) || !car_body_ai) return;
  car_body_ai->set_main_texture(ai_text[static_cast<std::size_t>(x)]);
}

void CheckImage::on_enable() {
  eng::Image* icon = avatar_icon.get();
  // An unset icon reference counts the same as an icon without a sprite.
  if (icon && icon->sprite) return;
  if (AdsManager* ads = AdsManager::Instance()) ads->isimagenull = true;
}

void CheckPic::on_enable() { eng::prefs().set_int(pref_keys::log_with_google, 0); }

void ScrolMask::register_operations(eng::OperationTable& ops) {
  ops.add("scrolling", &ScrolMask::scrolling);
  ops.add("scrolling_not", &ScrolMask::scrolling_not);
  ops.add("on_change", &ScrolMask::on_change);
}

void ScrolMask::update() {
  eng::Scrollbar* bar = scroll_bar.get();
  const int n = static_cast<int>(game_object().children().size());
  highlighted_ = -1;
  if (!bar || n < 2) return;  // one entry: the step 1 / (n - 1) is not finite, nothing snaps
  pos.resize(static_cast<std::size_t>(n));
  const float step = 1.0f / static_cast<float>(n - 1);
  // Entries are spread evenly over the bar's 0 to 1: five entries sit at 0, 0.25, 0.5, 0.75 and 1,
  // each reaching 0.125 to either side.
  for (int i = 0; i < n; ++i) pos[static_cast<std::size_t>(i)] = static_cast<float>(i) * step;
  const float h = 0.5f * step;
  if (isworking) {
    // Only a drag updates scroll_pos. After release it keeps the last dragged value, so the target
    // entry stays the same while the bar itself moves.
    scroll_pos = bar->value();
  } else {
    for (int i = 0; i < n; ++i) {
      const float p = pos[static_cast<std::size_t>(i)];
      // Both comparisons are strict: with five entries, a scroll_pos of exactly 0.125 matches
      // neither neighbour, so nothing snaps or lights.
      if (p - h < scroll_pos && scroll_pos < p + h) {
        // Covers a tenth of the remaining distance each frame: from 0.40 towards 0.50 the first
        // step reaches 0.41.
        bar->set_value(std::lerp(bar->value(), p, 0.1f));
        highlighted_ = i;
      }
    }
  }
  if (isworking) {
    for (int i = 0; i < n; ++i) {
      const float p = pos[static_cast<std::size_t>(i)];
      if (p - h < scroll_pos && scroll_pos < p + h) highlighted_ = i;
    }
  }
  const eng::Color lit{1, 1, 1, 1}, dim{1, 1, 1, 0.15f};
  for (std::size_t i = 0; i < game_name.size(); ++i) {
    if (auto* t = game_name[i].get()) t->color = static_cast<int>(i) == highlighted_ ? lit : dim;
  }
  for (std::size_t i = 0; i < game_pointer.size(); ++i) {
    if (auto* p = game_pointer[i].get()) p->color = static_cast<int>(i) == highlighted_ ? lit : dim;
  }
}

void sliderchange::register_operations(eng::OperationTable& ops) {
  ops.add("increased", &sliderchange::increased);
  ops.add("changevalue", &sliderchange::changevalue);
}

void sliderchange::start() {
  // Only the forward selector applies itself at the start; the other waits for its operation.
  if (isdirect) increased(0);
}

void sliderchange::increased(float /*value*/) {
  set_active(myimage, true);
  set_active(otherimage, false);
  // GearCounter is not a Component, so only a dynamic cast can cross over to it; the result is
  // null if the component is no lever.
  auto* lever = dynamic_cast<GearCounter*>(sll.get());
  if (isdirect) {
    if (lever) lever->counter = 1;
    set_active(breaks, false);
    set_active(gas, true);
  } else {
    if (lever) lever->counter = -1;
    set_active(breaks, true);
    set_active(gas, false);
  }
  // The chosen pedal stops catching the pointer and the other two images start, so the next press
  // has to land elsewhere.
  catch_pointer(mycollider, false);
  catch_pointer(other1, true);
  catch_pointer(other2, true);
}

}  // namespace game
