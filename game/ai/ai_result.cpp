// The result scene of a race against the computer that stood in for an online
// opponent: payouts, the podium and the top bar.
#include <string>

#include "engine/core/object.h"
#include "engine/core/object_toggles.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/ads_manager.h"
#include "game/ai/ai_manager.h"
#include "game/ai/manager_steps.h"
#include "game/profile/pref_keys.h"
#include "game/profile/session_state.h"
#include "game/progression/payouts.h"
#include "game/progression/xp_levels.h"

namespace game {

namespace keys = ::pref_keys;
using manager_steps::say;

namespace {

// Does nothing without an ads manager. A win raises the flag twice, here from woncode and again
// from set_up_result, and the second time changes nothing.
void raise_updatecash() {
  if (AdsManager* ads = AdsManager::Instance()) ads->updatecash = true;
}

// Puts a podium car on its spot. A missing model or spot leaves the car where it is, so a short
// end_pos list is harmless.
void stand_on(const eng::Ref<eng::GameObject>& model, const eng::Ref<eng::GameObject>& spot) {
  eng::GameObject* m = model.get();
  const eng::GameObject* s = spot.get();
  if (!m || !s) return;
  if (auto* body = m->get<eng::Rigidbody>()) {
    // Kinematic first, so that gravity and contacts cannot move the car off the spot after the
    // teleport.
    body->set_kinematic(true);
    body->teleport(s->transform().position(), s->transform().rotation());
  } else {
    m->transform().set_position_and_rotation(s->transform().position(), s->transform().rotation());
  }
}

}  // namespace

// Turns the win or lose flag left by the race into payout, podium and top bar. The payout comes
// before the podium because the level and the cash and gold totals are read back from the prefs
// there.
void AiManager::set_up_result() {
  SessionState::dohide = true;
  SessionState::setcaroff = true;
  istimestop = true;
  if (win) {
    // Cleared as it is taken, so running the set-up again does not pay the same win twice.
    win = false;
    woncode();
    set_final_pos_panel(true);
    raise_updatecash();
    shown_result_ = true;
  }
  if (lose) {
    lose = false;
    loosecode();
    set_final_pos_panel(false);
    raise_updatecash();
  } else if (!shown_result_) {
    // After a win this branch is still reached, with lose false; shown_result_ keeps it from
    // laying out the podium a second time.
    set_final_pos_panel(true);  // opened on its own: the cars still stand on the podium
  }
  _topbar_details_player_ai();
}

// The amount is read once, so the sum paid and the sums shown agree.
void AiManager::woncode() {
  const int prize = eng::prefs().get_int(keys::myprize);
  pay(race_win_payout(RaceKind::stand_in, prize));
  record_race_result(true);
  say(prizetext, std::to_string(prize));
  say(ResultText, "You Won ");
  say(collect_amount, std::to_string(prize));
  say(bet_amount, std::to_string(eng::prefs().get_int(keys::mybet)));
  raise_updatecash();
}

// Pays nothing: the prize text shows the stake that was lost, and the collect amount is blank.
void AiManager::loosecode() {
  for (const auto& o : {winvfx, winvfximg, trophyvfx}) eng::set_active(o, false);
  say(prizetext, std::to_string(eng::prefs().get_int(keys::mybet)));
  record_race_result(false);
  say(ResultText, "You Lose ");
  say(collect_amount, "");
  say(bet_amount, std::to_string(eng::prefs().get_int(keys::mybet)));
  raise_updatecash();
}

// status is true when the player won; it swaps the cars, names and pictures together, so they must
// all use the same value.
void AiManager::set_final_pos_panel(bool status) {
  const eng::Ref<eng::GameObject> first = end_pos.empty() ? eng::Ref<eng::GameObject>{} : end_pos[0];
  const eng::Ref<eng::GameObject> second = end_pos.size() < 2 ? eng::Ref<eng::GameObject>{} : end_pos[1];
  stand_on(dummy_player_car, status ? first : second);
  stand_on(dummy_aicar, status ? second : first);
  const std::string player = eng::prefs().get_string(keys::avatar_name);
  const int pick = eng::prefs().get_int(keys::aidata);
  // "aidata" comes from the prefs and may not fit the list: with 5 names, a pick of 5 or -1 shows
  // "Computer".
  const std::string computer = pick >= 0 && static_cast<std::size_t>(pick) < ai_player_names.size()
                                   ? ai_player_names[static_cast<std::size_t>(pick)]
                                   : std::string("Computer");
  // Worked out from the player's xp; both podium rows show this one level.
  const std::string level = "LEVEL " + std::to_string(getxplevel(eng::prefs().get_int(keys::xp)));
  show_pictures(status, pick);
  say(name1, status ? player : computer);
  say(name2, status ? computer : player);
  say(xp1, level);
  say(xp2, level);
  _topbar_details_player_ai();
}

// Despite their names, player_avatar_icon is the winner's picture and ai_avatar_icon the loser's.
// A pick outside the avatar list leaves the computer's sprite null, which replaces whatever the
// icon showed before.
void AiManager::show_pictures(bool player_won, int pick) {
  const std::shared_ptr<eng::Sprite> player = SessionState::avtar_sprite ? SessionState::avtar_sprite : player_picture;
  std::shared_ptr<eng::Sprite> computer;
  if (pick >= 0 && static_cast<std::size_t>(pick) < ai_player_avatars.size())
    computer = ai_player_avatars[static_cast<std::size_t>(pick)];
  if (eng::Image* winner = player_avatar_icon.get()) winner->sprite = player_won ? player : computer;
  if (eng::Image* loser = ai_avatar_icon.get()) loser->sprite = player_won ? computer : player;
}

void AiManager::_topbar_details_player_ai() {
  if (eng::Image* icon = top_bar_player_icon.get()) {
    icon->sprite = SessionState::avtar_sprite ? SessionState::avtar_sprite : player_picture;
  }
  say(top_bar_player_name, eng::prefs().get_string(keys::avatar_name));
  say(cash_value, std::to_string(eng::prefs().get_int(keys::cash)));
  say(gold_value, std::to_string(eng::prefs().get_int(keys::gold)));
}

}  // namespace game
