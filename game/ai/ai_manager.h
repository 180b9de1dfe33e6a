#pragma once
// The race manager of the race against the computer (build index 5), in its
// two modes:
//   - the career ladder (isofflinemode): level ai_level_no is laid on track
//     index_refrence[level]; on the solo tracks the player drives against the
//     clock level_time[level], on the racing tracks (4 and 5) against the
//     computer's car, with no clock. Finishing first (or in time) wins: 300
//     cash, 3 gold, 30 XP, and, on the furthest level reached, its progress and
//     three stars; the computer first ("massacre!") or the clock at 0 ("Time's
//     Up!") fails and records no stars;
//   - the race that stands in for an online opponent (isaimode): track
//     paths[ai_level_no − 1] against the computer's car; the finish loads the
//     result scene 2.5 s later with win or lose set; internetpanel is shown
//     exactly while the machine has no network (the race goes on).
// The start countdown sets isgo (and clears istimestop) when it releases the
// cars. The scene's manager publishes itself as `instance` when it wakes.
//
// Win (win_code, once while its panel is hidden): win panel; gold +3, xp +30,
// xplevel from the new total, cash +300; the player's car held. One-time
// promotions: levels 17–20 set "call17", 21–24 "call21", 30 "call30" (each
// guarded by its "haschecked" key); "xplevel" 3 or more without
// "multiplepanel1" makes the online promotion pending. Interstitial: level 5
// with "startcompads" 0 shows one and sets it to 1; after that every third
// ladder win shows one. A pending promotion locks the driving controls until
// setwon, 3 s later, shows it.
// Failure (fail_code, once while its panel is hidden): levels 25–26 set
// "call25", 27–28 "call27", 29 "call29" (once each); fail panel; "levelstar"N
// 0; the car held and stopped; the failure events; setfail 2 s later shows the
// car promotion of a pending "call25" or "call27" ("call29" waits for the next
// setwon).
//
// The result scene of the stand-in race (build index 6) holds a manager with
// win_scene set: a win pays the prize ("myprize") with 100 XP and 5 gold and
// takes 5 fuel points; a loss keeps the stake lost; the podium shows the winner
// on end_pos[0] and the loser on end_pos[1]. "retry" stakes "mybet" again
// (with too little cash it shows betnotification and stays) and draws a new
// opponent ("aidata") and track; "home" goes back to the online lobby.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/operations.h"
#include "game/ai/lap_gate.h"
#include "game/session/session.h"

namespace eng {
class AudioClip;
class AudioSource;
class GameObject;
struct Sprite;
class CanvasGroup;
class Image;
class Text;
}  // namespace eng

namespace game {

class AiManager : public eng::Component {
  KB_COMPONENT(AiManager)
 public:
  static inline InstanceSlot<AiManager>& instance = session_instance<AiManager>();
  static inline bool& win = session_value<bool>(false);
  static inline bool& lose = session_value<bool>(false);
  static inline int& x = session_value<int>(0);  // track of the current ladder level

  eng::Ref<eng::GameObject> betnotification;
  eng::Ref<eng::Text> prizetext, ResultText;
  eng::Ref<eng::GameObject> player_car;  // the player's car in this race
  eng::Ref<eng::GameObject> ai_car;
  std::vector<eng::Ref<eng::GameObject>> paths;          // fallback track roots by level − 1
  std::vector<eng::Ref<eng::GameObject>> offline_paths;  // ladder track roots by track
  int selected_car = 1;
  int level = 0;
  std::vector<eng::Ref<eng::GameObject>> brakezones;
  eng::Ref<eng::Text> trackno;
  std::string combination_no;  // the computer's path variant, "0" or "1"
  bool isgo = false;
  bool launced = false;
  bool onetime = false;
  eng::Ref<eng::GameObject> girl_parent;
  eng::Ref<eng::AudioSource> bases_finish;
  std::vector<std::shared_ptr<eng::AudioClip>> finishsound;  // 0 player wins, 1 computer wins
  eng::Ref<eng::Text> time_on_screen, remaning_time_onscreen, track_name_onpanel;
  float _time = 0;
  std::vector<float> level_time;
  bool istimeend = false;
  bool istimestop = true;
  std::vector<std::string> tracks_name;
  eng::Ref<eng::GameObject> win_panel, fail_panel, pause_panel;
  std::vector<eng::Ref<eng::GameObject>> buttons_list;  // 0 ladder buttons, 1 fallback buttons
  eng::Ref<eng::GameObject> clock_onscreen;
  std::vector<int> index_refrence;
  eng::Color red{0.95f, 0.15f, 0.12f, 1};
  eng::Ref<eng::GameObject> dynamic_hurdles;  // child 0 on track 3, child 1 on track 2
  eng::Ref<eng::Text> fail_statement, fail_statement_shadow;
  eng::Ref<eng::GameObject> internetpanel;
  eng::Ref<eng::GameObject> paintpanel, vinylpanel, carpanel, multiplayerpanel;
  eng::Ref<eng::Image> icon;
  eng::Ref<eng::Text> label;
  std::shared_ptr<eng::Sprite> garage;
  // The driving controls (a canvas group) and the driving buttons.
  eng::Ref<eng::CanvasGroup> controls_group;
  eng::Ref<eng::GameObject> controlbuttons;
  // The result scene.
  bool win_scene = false;
  std::vector<eng::Ref<eng::GameObject>> end_pos;  // podium spots: 0 winner, 1 loser
  eng::Ref<eng::GameObject> dummy_player_car, dummy_aicar;
  std::vector<std::string> ai_player_names;
  std::vector<std::shared_ptr<eng::Sprite>> ai_player_avatars;  // by "aidata", like the names
  // Podium pictures (winner, loser) and the top bar's: the player's is the
  // games-service picture when there is one, else player_picture (the driver's own).
  eng::Ref<eng::Image> player_avatar_icon, ai_avatar_icon, top_bar_player_icon;
  std::shared_ptr<eng::Sprite> player_picture;
  eng::Ref<eng::Text> name1, xp1, name2, xp2, bet_amount, collect_amount;
  eng::Ref<eng::Text> top_bar_player_name, cash_value, gold_value;
  eng::Ref<eng::GameObject> winvfx, winvfximg, trophyvfx;

  static void register_operations(eng::OperationTable& ops);
  void btns(const std::string& name);
  void win_code();
  void fail_code();
  void setwon();
  void setfail();
  void sound_to_play(const std::string& name);
  void free_cash_ad_click();
  void _panel_move_garage();
  void _panel_move_mode_panel();
  void delay_for_2();
  void event_generate();
  void load_result_scene();
  void woncode();
  void loosecode();
  void set_final_pos_panel(bool status);
  void _topbar_details_player_ai();

  // The clock as shown: "MM:SS".
  static std::string clock_text(float seconds);
  bool ladder() const;
  bool racing_track() const { return x == 4 || x == 5; }

 protected:
  void awake() override;
  void on_enable() override;
  void update() override;
  void on_destroy() override;

 private:
  void set_up_ladder();
  void set_up_fallback();
  void set_up_result();
  void run_clock();
  void hold_player_car(bool stop);
  void set_controls_interactable(bool on);
  void show_vinyl_promotion();
  void show_pictures(bool player_won, int pick);

  static inline int& ad_counter_comp = session_value<int>(0);
  bool shown_result_ = false;
};

// The finish line's trigger. The first body of the player's car to finish its
// lap (lap_gate.h: over the line in the race direction, halfway passed) decides
// the race once; the computer's car doing so fails a ladder level or loses the
// fallback race. Any other arrival, a car rolling or reversing back onto the
// line from the grid behind it included, decides nothing.
class FinishStatus : public eng::Component {
  KB_COMPONENT(FinishStatus)
 public:
  eng::Ref<HalfwayGate> halfway;  // the route's halfway line
  bool decided() const { return onetime; }
  bool player_won() const { return player_win; }

 protected:
  void on_trigger_enter(const eng::Contact& c) override;

 private:
  void player_finished(AiManager& m);
  void computer_finished(AiManager& m);
  bool player_win = false;
  bool onetime = false;
};

}  // namespace game
