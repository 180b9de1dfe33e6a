#pragma once
// The online lobby's small companions.
//
// Internet          the network check of every online screen: checkinternet()
//                   is true while the device reports any network reachability.
// SetPlayerName     setname() copies its input's text into the lobby's nickname.
// setname           a label that shows the lobby's playername (i 0) or
//                   playername1 (any other i) each time it is shown.
// connecting_check  the connecting indicator: hides itself once the lobby is joined.
// SetIn             the panel shown while entering the online arena: its
//                   animator booleans "start", "continue" and "end" (start true
//                   when created); it also eases its canvas group in while
//                   starting and out once ended, so it reads without an animator.
// setbettext        shows the chosen stake each time it is shown.
// setprize          (label) with setit, shows the prize of the chosen stake when created.
// setnocash         setpos() shows FuelPanel.
// StakeButton       (ours) a stake button that says what it needs: the prize it
//                   plays for while the cash covers it, the cash still missing
//                   otherwise (it stays pressable: the lobby then says why).
// SearchingDots     (ours) the searching animation: its dots light in turn.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/operations.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/session/session.h"

namespace game {

class Internet : public eng::Component {
  KB_COMPONENT(Internet)
 public:
  static inline InstanceSlot<Internet>& instance = session_instance<Internet>();
  static bool checkinternet();
  static void register_operations(eng::OperationTable& ops);
  void loadlevel(int i);

 protected:
  void awake() override;
};

class SetPlayerName : public eng::Component {
  KB_COMPONENT(SetPlayerName)
 public:
  eng::Ref<eng::GameObject> connect_check, parentpanel, typepanel;
  eng::Ref<eng::InputField> nameInput;
  static void register_operations(eng::OperationTable& ops);
  void setname();
};

class setname : public eng::Component {
  KB_COMPONENT(setname)
 public:
  int i = 0;

 protected:
  void on_enable() override;
};

class connecting_check : public eng::Component {
  KB_COMPONENT(connecting_check)
 protected:
  void update() override;
};

class SetIn : public eng::Component {
  KB_COMPONENT(SetIn)
 public:
  static void register_operations(eng::OperationTable& ops);
  void continueanim();
  void endanim();
  bool is_start() const { return start_; }
  bool is_continue() const { return continue_; }
  bool is_end() const { return end_; }

 protected:
  void awake() override;
  void update() override;

 private:
  void apply();
  bool start_ = true, continue_ = false, end_ = false;
  float shown_ = 0;  // 0 hidden .. 1 fully shown
};

class setbettext : public eng::Component {
  KB_COMPONENT(setbettext)
 protected:
  void on_enable() override;
};

class setprize : public eng::Component {
  KB_COMPONENT(setprize)
 public:
  bool setit = false;

 protected:
  void start() override;
};

class setnocash : public eng::Component {
  KB_COMPONENT(setnocash)
 public:
  int i = 0;
  std::vector<eng::Ref<eng::GameObject>> notify;
  eng::Ref<eng::GameObject> FuelPanel;
  static void register_operations(eng::OperationTable& ops);
  void setpos();
};

class StakeButton : public eng::Component {
  KB_COMPONENT(StakeButton)
 public:
  int stake = 0;
  int prize = 0;
  eng::Ref<eng::Text> hint;
  eng::Ref<eng::Image> face;
  eng::Color affordable{}, short_of_cash{};

 protected:
  // From the frame the panel shows, not the one after.
  void on_enable() override { show_cash(); }
  void update() override { show_cash(); }

 private:
  void show_cash();
};

class SearchingDots : public eng::Component {
  KB_COMPONENT(SearchingDots)
 public:
  std::vector<eng::Ref<eng::Image>> dots;
  eng::Color lit{}, dim{};
  float period = 0.9f;  // seconds for the light to run along every dot

 protected:
  void update() override;
};

}  // namespace game
