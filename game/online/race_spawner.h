#pragma once
// The online race's companions of MultiPlayer_Manager.
//
// RaceSpawner puts this player's car on the route when the race starts and
// keeps the opponent's copy: it shows the route "path" (Paths), creates the
// garage's selected car (selectedCarIndex, from selectableVehicles) on the
// grid slot of this player's number (spawnPoints: 0 the master's, 1 the
// other's) 1 m above it, tags it "Player0" or "Player1", gives it the player's
// controls and the gameplay camera, and announces it to the room as a
// networked object. Its state goes to the room kSendRate times a second once
// the service has numbered it (Net_Lag). The opponent's car arrives as the
// room's announcement of the opponent's object, or, when that announcement was
// read by the scene before (the lobby, the result), with the opponent's first
// state: a copy of the car of the opponent's card. The newest object the
// opponent owns is its car; state of an older one (a previous race's, still on
// its way) is ignored. The copy takes no input; its body follows the state,
// and what is drawn of it eases after each jump of the body (EasedModel).
//
// setspawn (on each route object): when the route is activated it points the
// spawner's two spawn points at its pos1 and pos2; when started it shows
// "Path " + pathnumber on leveltext.
//
// Loadingoff: each frame until done, once the scene holds two cars: shows
// readypanel if isloading is set, hides its own object, and is done.
//
// SlowInternet (on the no-connection notice, shown while the network check
// Internet::checkinternet() fails): when shown it arms the 8-second watchdog;
// if the notice is still shown then, the race is given up: the service is
// disconnected and the connection-lost panel gm appears, and stays, since it is
// the way out of a race that can no longer go on (the network coming back
// brings back neither the room nor the race). Before that, hiding the notice
// disarms the watchdog and keeps gm hidden.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/operations.h"
#include "game/online/peer_values.h"
#include "platform/multiplayer.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

namespace game {

class Net_Lag;

class RaceSpawner : public eng::Component {
  KB_COMPONENT(RaceSpawner)
 public:
  std::vector<eng::Ref<eng::GameObject>> Paths;        // one route object per route
  std::vector<eng::Ref<eng::GameObject>> spawnPoints;  // two grid slots
  std::vector<std::string> selectableVehicles;         // car template names, by roster index
  int selectedCarIndex = 0;
  // Given by the scene: what each car gets once made (its name over it, say),
  // and the car index of the opponent's card.
  std::function<void(eng::GameObject& car, bool mine)> dress_car;
  std::function<int()> opponent_car_index;

  eng::GameObject* player_car() const { return player_car_.get(); }
  eng::GameObject* opponent_car() const { return opponent_car_.get(); }
  std::uint32_t opponent_object() const { return opponent_object_; }

  // The room's object and state events (the manager passes them on).
  void on_object_created(const protocol::ObjectCreated& created);
  void on_object_removed(const protocol::ObjectRemoved& removed);
  void on_state(const protocol::StateDelivered& delivered);

  void spawn(int player_number);

 protected:
  void start() override;
  void fixed_update() override;

 private:
  eng::GameObject* make_opponent(const std::string& template_name, const protocol::Pose& pose);
  int local_number() const;
  // The seat the server stamps on the opponent's objects and states (-1: none).
  int opponent_seat() const;

  eng::Ref<eng::GameObject> player_car_;
  eng::Ref<eng::GameObject> opponent_car_;
  std::uint32_t opponent_object_ = 0;
  std::string requested_template_;
  bool announced_ = false;
  online::PeerValueLog peer_values_;
};

class setspawn : public eng::Component {
  KB_COMPONENT(setspawn)
 public:
  eng::Ref<eng::Text> leveltext;
  int pathnumber = 0;
  eng::Ref<eng::GameObject> pos1, pos2;
  eng::Ref<RaceSpawner> spawner;

 protected:
  void on_enable() override;
  void start() override;
};

class Loadingoff : public eng::Component {
  KB_COMPONENT(Loadingoff)
 public:
  bool alreadydone = false;
  eng::Ref<eng::GameObject> readypanel;
  bool isloading = false;

  static void register_operations(eng::OperationTable& ops);
  void setfalse();  // sends rpcsoff, which nothing answers

 protected:
  void update() override;
};

class SlowInternet : public eng::Component {
  KB_COMPONENT(SlowInternet)
 public:
  static constexpr float kWatchdogSeconds = 8;
  eng::Ref<eng::GameObject> gm;
  bool canset = true;

  static void register_operations(eng::OperationTable& ops);
  void endgame();

 protected:
  void on_enable() override;
  void on_disable() override;
  void update() override;

 private:
  void show_lost_panel(bool on);
  bool gave_up_ = false;
};

}  // namespace game
