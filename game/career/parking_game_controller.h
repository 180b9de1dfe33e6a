#pragma once
// GameController: runs one parking level from the moment its scene is built
// until the player leaves it. It creates the selected car at the level's start,
// keeps the level clock, lays out the driving controls, pauses and resumes,
// and, when the collision counter or the finish trigger reports the end, opens
// the result panel, counts the figures up, pays the stars' rewards, records
// progress and asks for interstitials. One per parking scene, reached through
// GameController::gamecontrol.
//
//   awake()  level creation: publish, create the car (with its collision
//            counter, Collision_Check), tell the ad scheduler the
//            game runs, level set-up (index, objectives, start pose, camera);
//   start()  the first frame: the level's scenery, the driving controls' settings,
//            master volume from "gamesound" (1 when absent), ambience at 0.3;
//   update() the clock, while the level has not ended and the pause panel is not
//            up (a paused level keeps its time, so pausing never costs the star).
// The control layout follows the settings' control_side and control_option:
// steering on the left and pedals on the right unless control_side is 2;
// control_option 1 is the steering wheel, anything else the arrow buttons.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/operations.h"
#include "engine/media/material.h"
#include "game/ads/reward_payees.h"
#include "game/career/parking_rules.h"
#include "game/session/build_index.h"
#include "game/session/session.h"

namespace eng {
class AudioListener;
class AudioSource;
class CanvasGroup;
class GameObject;
class Text;
}  // namespace eng

namespace game {

// Shows or hides an object of the level's scene data that may be absent.
void set_shown(const eng::Ref<eng::GameObject>& object, bool on);

// The car the level creates: the driven car (driven_car.h, the garage's default
// when none was chosen), clamped to the roster.
int selected_car_index();

class GameController : public eng::Component, public CollisionCountSource {
  KB_COMPONENT(GameController)
  using Obj = eng::Ref<eng::GameObject>;
  using Sound = eng::Ref<eng::AudioSource>;
  using Label = eng::Ref<eng::Text>;

 public:
  Obj pausegameplay;
  eng::Ref<eng::AudioListener> camListener, uiListener;
  Sound countStats, panelOffSound;
  Obj scene, levels;
  int colobj = 0, timeobj = 0;
  Obj pausebuttons, failButtons, flarePanel, gameplaypanel;
  Sound gamefinish, ambiencesound, winsound;
  std::shared_ptr<eng::Material> collideoriginal, colliderred;
  Sound hitsound;
  Sound gearsound;  // the gear lever's shift, played by an offline lever (sliderlogic)
  eng::Ref<eng::CanvasGroup> cangroup;
  Label pausetime, pausecollide;
  std::vector<Obj> wonstars;
  Label wingold, wincash, winxp, loosegold, loosecash, loosexp;
  Label wintimetext, wincoltext, loosetimetext, loosecoltext;
  int starsearned = 0;
  Sound carbarrierd, carbarrieru, carlifterd, carlifteru, carhydrad, carhydrau, carspiked, carspikeu, carhalfu,
      carhalfd;
  Obj pausepanel, fade;
  int countcollision = 0;
  Label counter;
  Obj startcamera;
  static inline InstanceSlot<GameController>& gamecontrol = session_instance<GameController>();
  Obj maincam, endanim;
  bool leftcontrol = true;
  bool is_steering = true;
  Obj steeringright, steeringleft, right_right, left_right, right_left, left_left, race_right, race_left, break_right,
      break_left;
  int level = 0;
  std::vector<Obj> level_pos;           // start points (their transforms), settings scenes
  std::vector<std::string> player_car;  // template name per car index
  Obj player;                           // the created car (the selected slot of player_car)
  int selected_car = 0;
  bool win = false, loose = false;
  std::vector<Obj> environment;
  Obj win_panel, loose_panel;
  static inline int& levelno = session_value<int>(0);
  float gametime = 0;
  bool GameFinished = false;
  eng::RoutineHandle timeroutine, Collideroutine;
  std::vector<Obj> new_levels;
  Obj loading_panel;
  float t = 0;
  int winstar = 0;
  static inline int& ad_counter_comp = session_value<int>(0);
  bool onetime = false;

  static void register_operations(eng::OperationTable& ops);

  // Controls and animation events.
  void pauseme();
  void unpauseme();
  void changecontrolwait();
  void changecontrol();
  void control_dimention(bool left);
  void change_control_graphic(bool steering);
  void load_home();
  void LoadScene(int build_index);
  void levelloader(int build_index);
  void _level(int build_index);
  void againspeed();

  // The end of the level (collision counter and finish trigger).
  void winstats(int unused);
  void loosestats(int unused);
  void check_game_status();
  void car_sound_off();
  // The result panels' count-ups (SetTime) and the pause figures (PauseEndEvents).
  void winstatstime(int collisions, float seconds);
  void loosestatstime(int collisions, float seconds);
  void pausestats();

  bool paused() const { return paused_; }
  // What the result bar's cash-for-video pays by (published while the level runs).
  int collision_count() const override { return countcollision; }
  Objectives objectives() const { return {timeobj, colobj}; }
  // The start pose of the current level (its level_pos entry, or the first
  // child of its added level).
  eng::GameObject* start_point() const;

 protected:
  void awake() override;
  void start() override;
  void update() override;
  void on_destroy() override;

 private:
  void create_car();
  void set_up_level();
  void set_pause_flags(bool on);
  void leave(std::optional<BuildIndex> scene);  // nothing: stay
  eng::Routine time_count_up(Label text, float seconds);
  eng::Routine collision_count_up(Label text, int collisions, bool on_win_panel);
  eng::Routine pause_figures(float seconds, int collisions);

  bool paused_ = false;
};

}  // namespace game
