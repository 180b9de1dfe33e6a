/*
 * Small components that mirror lobby state on labels, panels and buttons. Most read the lobby
 * through Net_Master::instance at the moment they are shown, started or pressed, and do nothing
 * while there is no lobby. The panel fade, the stake button and the dots recompute their look each
 * frame instead, from world time or the saved cash.
 */
#include "game/online/lobby_widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/animator.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas_group.h"
#include "game/online/net_master.h"
#include "game/online/room_link.h"
#include "game/profile/pref_keys.h"
#include "platform/network.h"

namespace game {
namespace {

void say_on(eng::GameObject& object, const std::string& s) {
  if (auto* t = object.get<eng::Text>()) t->set_text(s);
}

}  // namespace

bool Internet::checkinternet() { return platform::network_reachable(); }

void Internet::register_operations(eng::OperationTable& ops) { ops.add("loadlevel", &Internet::loadlevel); }

void Internet::awake() { instance = eng::Ref<Internet>(*this); }

void Internet::loadlevel(int i) { world().load_scene(i); }

void SetPlayerName::register_operations(eng::OperationTable& ops) { ops.add("setname", &SetPlayerName::setname); }

// With no lobby or no input field the lobby keeps the nickname it had.
void SetPlayerName::setname() {
  if (Net_Master* lobby = Net_Master::instance.get(); lobby && nameInput) lobby->playername = nameInput->text();
}

void setname::on_enable() {
  if (Net_Master* lobby = Net_Master::instance.get())
    say_on(game_object(), i == 0 ? lobby->playername : lobby->playername1);
}

void connecting_check::update() {
  if (Net_Master* lobby = Net_Master::instance.get(); lobby && lobby->in_lobby()) game_object().set_active(false);
}

void SetIn::register_operations(eng::OperationTable& ops) {
  ops.add("continueanim", &SetIn::continueanim);
  ops.add("endanim", &SetIn::endanim);
}

void SetIn::awake() {
  start_ = true;
  continue_ = end_ = false;
  apply();
}

void SetIn::continueanim() {
  start_ = end_ = false;
  continue_ = true;
  apply();
}

void SetIn::endanim() {
  start_ = continue_ = false;
  end_ = true;
  apply();
}

// All three booleans are written together, and each caller leaves exactly one of them true, so the
// animator is not left with two phases set.
void SetIn::apply() {
  if (auto* animator = game_object().get<eng::Animator>()) {
    animator->set_bool("start", start_);
    animator->set_bool("continue", continue_);
    animator->set_bool("end", end_);
  }
}

// A quarter of a second in, a half out.
void SetIn::update() {
  const float dt = world().time().delta_time;
  // Moves from the current value and clamps to 0..1, so ending a half-shown panel (0.5) fades it
  // in a quarter of a second, not a half.
  shown_ = end_ ? std::max(0.0f, shown_ - dt * 2) : std::min(1.0f, shown_ + dt * 4);
  if (auto* group = game_object().get<eng::CanvasGroup>()) group->set_alpha(shown_);
}

void setbettext::on_enable() {
  if (Net_Master* lobby = Net_Master::instance.get()) say_on(game_object(), std::to_string(lobby->roombet));
}

// Read once at start: a stake chosen later does not change this label.
void setprize::start() {
  if (Net_Master* lobby = Net_Master::instance.get(); lobby && setit)
    say_on(game_object(), std::to_string(lobby->prize));
}

void setnocash::register_operations(eng::OperationTable& ops) { ops.add("setpos", &setnocash::setpos); }

void setnocash::setpos() {
  if (FuelPanel) FuelPanel->set_active(true);
}

void StakeButton::show_cash() {
  const int cash = eng::prefs().get_int(pref_keys::cash);
  // Cash equal to the stake counts as covered. With 300 cash and a stake of 500 the hint reads
  // "NEED 200 MORE".
  const bool covered = cash >= stake;
  if (hint) hint->set_text(covered ? "WIN " + std::to_string(prize) : "NEED " + std::to_string(stake - cash) + " MORE");
  if (face) face->color = covered ? affordable : short_of_cash;
}

void SearchingDots::update() {
  if (dots.empty()) return;
  const double t = world().time().time / static_cast<double>(period);
  // The fraction of the current period picks the dot. With period 0.9, 3 dots and time 1.3, t is
  // about 1.44, the fraction 0.44 times 3 is 1.33, so dot 1 is lit. The fraction stays below 1,
  // which keeps the index inside the list.
  const auto lit_one = static_cast<std::size_t>((t - std::floor(t)) * static_cast<double>(dots.size()));
  for (std::size_t i = 0; i < dots.size(); ++i) {
    if (dots[i]) dots[i]->color = i == lit_one ? lit : dim;
  }
}

}  // namespace game
