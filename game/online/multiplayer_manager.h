#pragma once
// MultiPlayer_Manager: the controller of the online race (build index 4,
// iswinscene false) and of its result (build index 7, iswinscene true). The
// two players stay in their room of two across both scenes; every remote call
// goes to both through the server and runs on each instance when the server
// delivers it, the sender's own included.
//
// Player numbers: identify_number is 0 on the room's master (its creator, card
// slot 1, car "Player0") and 1 on the other player (slot 2, "Player1").
//
// The race:
//   - creation: gameplayed + 1, the flag figure on the route's spot ("path"),
//     car sounds capped (brake, crash, gear 0.5, wind 1), setcaroff off, time
//     scale 1; the spawner puts this player's car on its grid slot;
//   - ready: the ready announcer calls readyplayers(identify_number), which
//     sends nowready (again each second until both are ready, so an
//     announcement the other instance read too early, before its race scene
//     was built, is not lost); once both players' nowready arrived the ready panel
//     gives way to the 3-2-1 countdown (panel321), which releases the cars 4 s
//     later;
//   - finish: the finish line reports only this instance's own car; 2 s after
//     it crossed, won_rpc(identify_number) hides the race interface, plays the
//     finish sound and sends loadwinscene. The FIRST loadwinscene the server
//     delivers fixes the winner on both instances (static winner or looser,
//     referencecall) and loads the result on the next frame; a later one is
//     ignored, so two cars crossing close together never make two winners,
//     however late the first announcement reaches the other instance;
//   - the opponent gone from the room before the result: "<name> Ran Away",
//     static userleft, the result 1.5 s later;
//   - no network: internetpanel shown exactly while Internet::checkinternet()
//     fails (its watchdog gives the race up after 8 s); the room service lost
//     while the race is undecided: connectionlost, the way to the lobby;
//   - leaving (exit_multiplayer): exitevent(the other's number); 2 s later this
//     player leaves the room and goes to the lobby; the one who stays sees
//     "You Won " with no payout.
// The result, in this order at creation: the opponent ran away (prize, 100 XP,
// 5 gold; streak and wins unchanged), won (prize, 100 XP, 5 gold, wonstreak
// and wongames + 1, "iswinner" 1), lost (wonstreak 0, "islooser" 1, cash as the
// stake left it). gamefinish blocks a second result. Rematch: setdecision sends
// takedecsion when the cash covers "mybet" (else betnotification); each
// takedecsion starts the 10-second countdown (10 down to 2, then hidden, the
// button dead 1 s later) and notifies the other player; once both asked,
// reload takes the stake again and loads the race on the same route. Declining
// (exitallevent) sends setnotnow and goes to the lobby 3 s later; end of game
// (endgame) sends exitall, on which both leave the room for the lobby.
//
// Calls that name a player (nowready, loadwinscene, takedecsion, setnotnow)
// are accepted only when the number is the stamped sender's own, and exitevent
// only when it names the sender's opponent: nobody can ready, win, ask or
// decline for the other player. Every call is taken only from the two seats of
// the race, this player's and the opponent's, as the server stamped them.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/operations.h"
#include "engine/core/routine.h"
#include "game/online/remote_calls.h"
#include "game/progression/payouts.h"
#include "game/session/session.h"
#include "platform/multiplayer.h"

namespace eng {
class AudioClip;
class AudioSource;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace game {

class RaceSpawner;

class MultiPlayer_Manager : public eng::Component {
  KB_COMPONENT(MultiPlayer_Manager)
 public:
  static constexpr float kWonDelay = 2;          // finish line to won_rpc (the finish line's)
  static constexpr float kUserLeftDelay = 1.5f;  // "Ran Away" to the result
  static constexpr float kExitDelay = 2;         // exit_multiplayer to leaving the room
  static constexpr float kNotNowDelay = 3;       // declining to the lobby
  static constexpr float kNoNetDelay = 2;        // a failed send to the lobby
  static constexpr int kRematchCount = 10;
  static constexpr int kWinXp = race_win_payout(RaceKind::online, 0).xp;
  static constexpr int kWinGold = race_win_payout(RaceKind::online, 0).gold;
  static constexpr float kGirlHideDelay = 8;  // the flag figure leaves after the start
  static constexpr float kReadyRepeat = 1;    // seconds between ready announcements until both are ready

  static inline InstanceSlot<MultiPlayer_Manager>& instance = session_instance<MultiPlayer_Manager>();
  static inline bool& winner = session_value<bool>(false);
  static inline bool& looser = session_value<bool>(false);
  static inline int& referencecall = session_value<int>(0);
  static inline bool& userleft = session_value<bool>(false);

  eng::Ref<eng::Text> name, gold, cash;
  eng::Ref<eng::GameObject> winvfx, winvfximg, trophyvfx;
  eng::Ref<eng::GameObject> internetpanel;
  eng::Ref<eng::AudioSource> bases_finish;
  std::vector<std::shared_ptr<eng::AudioClip>> finishsound;
  eng::Ref<eng::GameObject> betnotification;
  eng::Ref<eng::GameObject> girl;
  std::vector<eng::Ref<eng::GameObject>> girl_pos;  // by route
  bool iswinscene = false;
  eng::Ref<eng::Text> collecttext, collectamount;
  eng::Ref<eng::Text> betamount;
  eng::Ref<eng::GameObject> notnow1, notnow2;
  eng::Ref<eng::Text> prizetext;
  eng::Ref<eng::Text> prizelabel;  // what prizetext is: "PRIZE" won, "STAKE LOST" lost
  eng::Ref<eng::Text> countext;
  int countexit = 0;
  eng::Ref<eng::Button> rematchbutton;
  eng::Ref<eng::GameObject> readypanel;
  eng::Ref<eng::GameObject> panel321;
  bool player1ready = false, player2ready = false;
  eng::Ref<eng::GameObject> userLeft;                  // its text is on the object or its child "label"
  std::vector<eng::Ref<eng::GameObject>> finishpoint;  // by route
  eng::Ref<eng::Image> pic1, pic2;
  eng::Ref<eng::GameObject> cinematic;
  eng::Ref<eng::GameObject> notifyreplay, notifyreplay1;
  bool decision1 = false, decision2 = false;
  eng::Ref<eng::GameObject> animcanvas, rsscamera, canvas;
  eng::Ref<eng::Text> name1, xp1, name2, xp2;
  eng::Ref<eng::GameObject> pos1, pos2;
  std::vector<std::string> car1;  // car template names, by roster index
  int winnernumber = 0;
  bool gamefinish = false;
  int identify_number = 0;
  eng::Ref<eng::Text> ResultText;
  eng::Ref<eng::Image> top_bar_player_icon;
  eng::Ref<eng::Text> top_bar_player_name, cash_value, gold_value;
  bool Loadnew = false;
  bool checkleave = false;
  eng::RoutineHandle countercaller;
  // The race scene's spawner; the room's car events go to it.
  eng::Ref<RaceSpawner> spawner;
  // The panel that tells the player who stays that the opponent left by the
  // exit control (the race scene's; the result scene shows its own cards).
  eng::Ref<eng::GameObject> leftpanel;
  // The race scene's way out once the room service is lost (the server gone,
  // or the no-connection watchdog gave the race up): shown from then on while
  // the race is undecided, since no finish can be announced any more.
  eng::Ref<eng::GameObject> connectionlost;

  static void register_operations(eng::OperationTable& ops);

  // Sending.
  void readyplayers(int number);
  void ready_again();
  void won_rpc(int number);
  void setofffinish();
  // Controls.
  void setdecision();
  void exitallevent();
  void exit_multiplayer();
  void endgame();
  void countercall();
  void free_cash_ad_click();
  // Deferred.
  void userleftscene();
  void exitgame();
  void setnownowcode();
  void endonnonet();
  void reload();
  void hide_girl();
  void _topbar_details_player_ai();

  // Remote call handlers; `sender` is the stamped sender's player number.
  void nowready(int sender, int k);
  void loadwinscene(int sender, int i);
  void setfinishoff();
  void exitevent(int sender, int i);
  void takedecsion(int sender, int i);
  void setnotnow(int sender, int i);
  void exitall();

  // Whether this race's winner is fixed (by the first loadwinscene).
  bool winner_fixed() const { return winner_fixed_; }
  int refused_calls() const { return refused_calls_; }
  // Events taken from the room while a scene load was pending, for the next scene.
  static std::deque<platform::MultiplayerEvent>& held_events();

 protected:
  void awake() override;
  void start() override;
  void update() override;
  void on_destroy() override;

 private:
  void set_up_calls();
  void take_room_events();
  void handle(platform::MultiplayerEvent& e);
  bool claimed_by_sender(const char* call, int sender, int claimed);
  void race_frame();
  void result_frame();
  void check_opponent_left();
  void set_up_race();
  void set_up_result();
  // The results (the result scene's).
  bool begin_result();
  void wonit();
  void won_event(int w);
  void userleftaction();
  void result_cards(int w, bool silence);
  void money_labels();
  void hide_win_effects();
  eng::Routine rematch_countdown();
  void rematch_button_dead();
  void leave_for_lobby();

  online::RemoteCallTable calls_;
  bool winner_fixed_ = false;
  int refused_calls_ = 0;
  std::vector<eng::Ref<eng::GameObject>> podium_cars_;
};

}  // namespace game
