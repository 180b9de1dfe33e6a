#pragma once
// The moving hazards and small props of the parking levels.
//
// A hazard (barrier, lift door, hydraulic ramp, spikes, half barrier) waits
// still until the player's car (the root tagged "Player") enters its trigger;
// trigger_animation then enables its animator and starts its sounds once
// through playhurdlessound, which moves the level's shared up and down sounds of
// its kinds (GameController's car*u / car*d) to itself. Every hazard sound is
// silenced once per level end (playhurdlessound::levelend).
//
// HurdleThrow throws objects along their forward axis when the player's car
// enters its trigger (at half speed when timeslow), spinning the last one 5
// degrees a physics step until the car leaves; the ground, the crates and
// anything else touching the trigger are ignored. sidelifter carries the car on a
// platform between two animation events. Helicode lands a helicopter `i`
// seconds after its scene starts. Lights, lightset and the small switches
// dress the cars and the panels.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/operations.h"
#include "engine/media/material.h"
#include "game/session/session.h"

namespace eng {
class Animator;
class AudioSource;
class GameObject;
class MeshRenderer;
class Rigidbody2D;
}  // namespace eng

namespace game {

class GameController;
class sidelifter;

class playhurdlessound : public eng::Component {
  KB_COMPONENT(playhurdlessound)
 public:
  bool changeposition = false;
  static inline bool& levelend = session_value<bool>(false);
  bool lift = false, hydra = false, spikes = false, barrier = false, half = false;
  bool noAnimation = false;
  bool played = false;
  float timer = 0;

  static void register_operations(eng::OperationTable& ops);
  void playit() { opensoundfunc(); }
  void opensoundfunc();
  void closesoundfunc();
  void stopsound();

 protected:
  void start() override { levelend = false; }
  void update() override;

 private:
  struct Pair {
    eng::AudioSource* up;
    eng::AudioSource* down;
  };
  std::vector<Pair> kinds() const;
  void move_sounds_here();
};

class trigger_animation : public eng::Component {
  KB_COMPONENT(trigger_animation)
 public:
  eng::Ref<playhurdlessound> psl;
  eng::Ref<sidelifter> side_lifter;
  bool issidelifter = false;
  eng::Ref<eng::Animator> animator;
  void on_trigger_enter(const eng::Contact& contact) override;
};

class HurdleThrow : public eng::Component {
  KB_COMPONENT(HurdleThrow)
 public:
  std::vector<eng::Ref<eng::GameObject>> hurdles;
  float force = 0;
  bool timeslow = false;
  eng::Ref<eng::GameObject> rbs;
  bool isrotate = false;
  void on_trigger_enter(const eng::Contact& contact) override;
  void on_trigger_exit(const eng::Contact& contact) override;

 protected:
  void fixed_update() override;
};

class sidelifter : public eng::Component {
  KB_COMPONENT(sidelifter)
 public:
  eng::Ref<eng::GameObject> child;
  static void register_operations(eng::OperationTable& ops);
  void attachchild();
  void deattachchild();

 protected:
  void start() override;
};

class Helicode : public eng::Component {
  KB_COMPONENT(Helicode)
 public:
  eng::Ref<eng::GameObject> position;
  bool Park = false;
  int i = 0;

 protected:
  void start() override;
  void update() override;

 private:
  eng::Routine land_after_delay();
};

class animationpos : public eng::Component {
  KB_COMPONENT(animationpos)
 protected:
  void start() override;
};

// On the car: child 0 the headlight projector, child 1 the light meshes.
class Lights : public eng::Component {
  KB_COMPONENT(Lights)
 public:
  static constexpr float kNightBeam = 48.9f;
  static void register_operations(eng::OperationTable& ops);
  void check_sky();

 protected:
  void start() override;
};

class lightset : public eng::Component {
  KB_COMPONENT(lightset)
 public:
  std::vector<eng::Ref<eng::MeshRenderer>> ms;
  std::shared_ptr<eng::Material> off, on, on1;
  static void register_operations(eng::OperationTable& ops);
  void setoff();
  void seton();
};

class spinnerSpeedSound : public eng::Component {
  KB_COMPONENT(spinnerSpeedSound)
 public:
  eng::Ref<eng::AudioSource> WheelAudioSource;
  eng::Ref<eng::Rigidbody2D> WheelRB2;
  static void register_operations(eng::OperationTable& ops);
  void ButtonClick();
  // The wheel sound's pitch at an angular velocity of at least 15.
  static float pitch_for(float angular_velocity);

 protected:
  void update() override;
};

class turnoff : public eng::Component {
  KB_COMPONENT(turnoff)
 protected:
  void update() override;
};

class Disableme : public eng::Component {
  KB_COMPONENT(Disableme)
 public:
  static void register_operations(eng::OperationTable& ops);
  void disactiveme();
};

class DisbaleObjects : public eng::Component {
  KB_COMPONENT(DisbaleObjects)
 public:
  std::vector<eng::Ref<eng::GameObject>> objsCollection;

 protected:
  void on_disable() override;
};

}  // namespace game
