#pragma once
// Trigger volumes laid along a race route. Each decides by tags whose car it
// reacts to (online_seat.h): online, the local car's tag ("Player0" or
// "Player1"); against the computer, the root tags "Player" and "AI".
//
// COl (route scenery switch), when a body enters. A switch i/j hides
// items_of_levels[i] and shows items_of_levels[j]; the finale shows entries 8
// and 12 and hides 9, 10, 11 and 13 (and, in build index 6, the race manager's
// braking zone 8).
//   - Online (isaimode clear): playertag becomes the local car's tag; a body
//     tagged playertag, or whose root is tagged "AI" or "Player", switches by
//     "path": 1 → 0/1; 2 → 2/3 and 4/5; 4 → 6/7; 5 → the finale; routes 0, 3
//     and others → nothing.
//   - Against the computer (isaimode set): only roots tagged "AI" or "Player";
//     then each test on its own, in order: ai_level_no 3 or "path" 1 → 0/1;
//     ai_level_no 5 or "path" 2 → 2/3 and 4/5; ai_level_no 1 or "path" 4 → 6/7;
//     ai_level_no 6 or "path" 5 → the finale.
// turningindicator, when a body enters: in build index 4 a body tagged as the
// local car, in build index 5 a body whose root is tagged "Player", elsewhere
// nothing; then every image of indicators is hidden and
// indicators[indicator_number] shown.
// Particlestrigger: on entry of the player's car (a root tagged "Player"; online
// also a body tagged playertag, the local car's tag taken on entry) plays every
// particle system and, with timeslow, sets the time scale to 0.4; on that car's
// leaving stops them, hides its own object and, with timeslow, puts the time
// scale back to 1. A car that never leaves leaves the game slowed.
// triggerend: when a body tagged as the local car enters, shows finish.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class GameObject;
class Image;
class ParticleSystem;
}  // namespace eng

namespace game {

class COl : public eng::Component {
  KB_COMPONENT(COl)
 public:
  static constexpr int kItems = 14;
  std::vector<eng::Ref<eng::GameObject>> items_of_levels;  // at least kItems
  std::string playertag;

  void on_trigger_enter(const eng::Contact& c) override;

 private:
  void switch_items(std::size_t hide, std::size_t show);
  void finale();
  void online_switches(int route);
};

class turningindicator : public eng::Component {
  KB_COMPONENT(turningindicator)
 public:
  int indicator_number = 0;
  std::vector<eng::Ref<eng::Image>> indicators;

  void on_trigger_enter(const eng::Contact& c) override;
};

class Particlestrigger : public eng::Component {
  KB_COMPONENT(Particlestrigger)
 public:
  static constexpr float kSlowMotion = 0.4f;
  bool timeslow = false;
  std::vector<eng::Ref<eng::ParticleSystem>> myparticles;
  std::string playertag;

  void on_trigger_enter(const eng::Contact& c) override;
  void on_trigger_exit(const eng::Contact& c) override;

 private:
  bool is_players_car(const eng::Contact& c) const;
};

class triggerend : public eng::Component {
  KB_COMPONENT(triggerend)
 public:
  eng::Ref<eng::GameObject> finish;

  void on_trigger_enter(const eng::Contact& c) override;
};

}  // namespace game
