#pragma once
// Small screen components of the garage and the race screens.
//
//   garagescript  a car card: picture, name and lit stars. Created: rating 1,
//                 card 0. Enabled: the first of roster cars 2, 3, 4 not owned
//                 picks the card: 3 or 4 show card j - 1 with one star; 2 (or
//                 all three owned) changes nothing.
//   setstats      the player statistics panel, filled when enabled: races
//                 played, XP, won, lost ("gameplayed" - "wongames"), win
//                 streak, rank.
//   statsplayer   the player card header, filled when started: "avatar_name",
//                 the session's driver picture, "playerstatus" followed at once
//                 by "player_driving_class".
//   DummyTexture  the computer opponent's body material: started, x =
//                 ai_car_textute - 1; set_text(x) for x 1..8 puts ai_text[x]
//                 on it, any other x leaves it.
//   CheckImage    enabled: a driver picture without a sprite raises the ad
//                 scheduler's isimagenull.
//   CheckPic      enabled: "log_with_google" = 0 (the sign-in checks again).
//   ScrolMask     snaps a scroll list to its nearest entry while not dragged
//                 and highlights that entry (white; the others at alpha 0.15).
//                 With fewer than two entries nothing snaps or lights.
//   sliderchange  the pedal selector of the drive lever: the forward pedal
//                 sets the lever's counter to 1 (and shows the gas control),
//                 the other to -1 (and shows the brake control).
//   setwheeloff   started: deactivates its own object.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/operations.h"
#include "engine/media/material.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/session/session.h"

namespace game {

class garagescript : public eng::Component {
  KB_COMPONENT(garagescript)
 public:
  int rating = 1;
  std::vector<eng::Ref<eng::Image>> star;
  std::shared_ptr<eng::Sprite> starsprite;
  static inline InstanceSlot<garagescript>& instance = session_instance<garagescript>();
  eng::Ref<eng::Text> carname;
  eng::Ref<eng::Image> carimg;
  std::vector<std::shared_ptr<eng::Sprite>> carsprite;
  std::vector<std::string> s1;

  static void register_operations(eng::OperationTable& ops);
  void setstar(int card);
  int card() const { return card_; }

 protected:
  void awake() override;
  void on_enable() override;

 private:
  int card_ = 0;
};

class setstats : public eng::Component {
  KB_COMPONENT(setstats)
 public:
  eng::Ref<eng::Text> rank, gameplayed, xp, gamewon, gamelost, winstreak;
  static void register_operations(eng::OperationTable& ops);
  void setdata();

 protected:
  void on_enable() override { setdata(); }
};

class statsplayer : public eng::Component {
  KB_COMPONENT(statsplayer)
 public:
  eng::Ref<eng::Image> dp;
  eng::Ref<eng::Text> name, license_class;

 protected:
  void start() override;
};

class DummyTexture : public eng::Component {
  KB_COMPONENT(DummyTexture)
 public:
  std::shared_ptr<eng::Material> car_body_ai;
  std::vector<std::shared_ptr<eng::Texture>> ai_text;
  static void register_operations(eng::OperationTable& ops);
  void set_text(int x);
  int chosen() const { return x_; }

 protected:
  void start() override;

 private:
  int x_ = 0;
};

class CheckImage : public eng::Component {
  KB_COMPONENT(CheckImage)
 public:
  eng::Ref<eng::Image> avatar_icon;

 protected:
  void on_enable() override;
};

class CheckPic : public eng::Component {
  KB_COMPONENT(CheckPic)
 protected:
  void on_enable() override;
};

class ScrolMask : public eng::Component {
  KB_COMPONENT(ScrolMask)
 public:
  eng::Ref<eng::Scrollbar> scroll_bar;
  std::vector<eng::Ref<eng::Text>> game_name;
  std::vector<eng::Ref<eng::Image>> game_pointer;

  static void register_operations(eng::OperationTable& ops);
  void scrolling() { isworking = true; }
  void scrolling_not() { isworking = false; }
  void on_change() {}
  // The entry the list rests on, or -1 while none is near.
  int highlighted() const { return highlighted_; }

 protected:
  void update() override;

 private:
  float scroll_pos = 0;
  std::vector<float> pos;
  bool isworking = false;
  int highlighted_ = -1;
};

// The drive lever the pedal selector sets: 1 drive, -1 reverse, 0 park.
class GearCounter {
 public:
  virtual ~GearCounter() = default;
  int counter = 0;
};

class sliderchange : public eng::Component {
  KB_COMPONENT(sliderchange)
 public:
  eng::Ref<eng::Component> sll;  // a component that is a GearCounter
  eng::Ref<eng::GameObject> myimage, otherimage;
  eng::Ref<eng::Image> mycollider, other1, other2;
  bool isdirect = false;
  eng::Ref<eng::GameObject> breaks, gas;

  static void register_operations(eng::OperationTable& ops);
  void increased(float value);
  void changevalue() {}

 protected:
  void start() override;
};

class setwheeloff : public eng::Component {
  KB_COMPONENT(setwheeloff)
 protected:
  void start() override { game_object().set_active(false); }
};

}  // namespace game
