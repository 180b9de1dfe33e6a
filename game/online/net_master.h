#pragma once
// The online lobby's controller (build index 3), reachable through `instance`.
//
// It connects to the room service, takes the stake, pairs two players in a
// room of two, runs the card exchange and sends both instances to the online
// race (build index 4); when nobody comes in time, or the connection is too
// slow, it shows a computer opponent's card and hands over to the race
// against the computer (build index 5) for the stake already paid.
//
// Flow:
//   start      leaves a room still held; "islooser" 1 shows betreward (the
//              stake back for a video); connects.
//   connected  nickname = playername, "Connected to master server", join the lobby.
//   lobby      arenascript.endanim(); 2 s later setarenafalse shows the stake
//              panel; the counter shows the players online + 4000.
//   stake      SetRoomBet(a): "cash" < a shows NoCash and nothing else;
//              otherwise "mybet" = a, "bet1".."bet4", "cash" -= a at once
//              (never refunded), then the search: a ping of at most
//              kPingLimit joins a random room, above it the slow path.
//   no room    a room named playername + four draws of 0..9 999 999, of two,
//              property "path" = "0"; playernumber 0.
//   room       after 2 s the cards, their overlay off 3 s later. The creator
//              puts its country in slot 1, draws the route 0..4, sends
//              setcars(car, 0) and setlevelpref(route), sends its card every
//              second, shows its car (a networked object) on stand 0 and starts
//              the fallback; once the joiner entered it closes the room (only
//              a room's creator sets its options). The joiner (playernumber 1,
//              afterconnect) sends setcars(car, 1), its card, shows its car on
//              stand 1 and starts the race 8 s later (startscene -> loadlevel).
//   each frame in a room: the no-network panel follows the check; a known
//              opponent gone (fewer than 2 players) or a ping over the limit
//              starts the slow exit: leave the room, highping 5 s later.
//   highping   the slow path: the own card in slot 1 without the service, a
//              local car, the card panel, the fallback (highpingflag set).
//   fallback   13 s, then: slow path: the computer's card, 2 s, 2 s, the
//              computer race. Otherwise: a second player in the room ends it
//              (the joiner starts the race); alone: the computer's card and
//              the computer race 7 s later ("aistart").
//
// Remote calls answered (every call goes to both players through the server,
// the sender's own included):
//   setcars(car, player)      player 0: player1car; else player2car and
//                             afterconnect. Accepted only when `player` is the
//                             sender's own number as the server stamped it.
//   setlevelpref(route)       "path" = route; only from the creator (player 0)
//                             and only a route of 0 to kRoutes - 1.
//   loadlevel()               stop the card routines, Loading, ismultiplayer,
//                             "multiplayertsart", load the online race. Out of
//                             a room (a start that arrives after the slow exit
//                             left it) the slow path goes on, or begins, to
//                             the computer race instead.
//   setdataonjoin(card...)    a card (player_card.h) into its slot, its values
//                             checked (checked_card); accepted only when the
//                             card's player number is the sender's, and at most
//                             kMaxCardsPerPlayer from each player.
//                             Starts a confirmation routine.
// Every call is taken only from seats 0 and 1, the two players of a race; a
// setcars car outside the roster is ignored. A refused value is logged once.
//   setdata(shouldon)         a confirmation (see setdata below).
//   setcar1()                 on the creator: the joiner's car on stand 1.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/operations.h"
#include "engine/core/routine.h"
#include "engine/media/sprite.h"
#include "engine/ui/text.h"
#include "game/online/peer_values.h"
#include "game/online/player_card.h"
#include "game/online/remote_calls.h"
#include "game/session/session.h"
#include "platform/multiplayer.h"

namespace game {

class SetIn;

class Net_Master : public eng::Component {
  KB_COMPONENT(Net_Master)
 public:
  static constexpr int kPingLimit = 500;  // ms; exactly 500 is still accepted
  static constexpr int kRoomSize = 2;
  static constexpr int kRoutes = 5;
  // A card is sent each second until both have one: a creator alone for the
  // whole 13 s wait leaves some 15 buffered for its joiner; far more is a flood.
  static constexpr int kMaxCardsPerPlayer = 30;
  static constexpr int kOnlineCounterBase = 4000;
  static constexpr int kRoomNameDraw = 9999999;  // each of the four numbers, 0 to this
  static constexpr float kPanelDelay = 2, kCardPanelDelay = 2, kRoomWaitOff = 3, kJoinerStart = 8, kSlowExitDelay = 5,
                         kFallbackCheck = 13, kFallbackRace = 7, kSlowStep = 2;

  eng::Ref<eng::GameObject> NoCash;
  eng::Ref<eng::GameObject> aispawn;
  std::shared_ptr<eng::Sprite> sp;
  eng::Ref<eng::GameObject> betreward;
  eng::Ref<eng::GameObject> inroompanel;
  eng::Ref<eng::GameObject> offroompanel;
  bool inroom = false;
  eng::Ref<eng::Text> pingtext;
  eng::Ref<eng::GameObject> roomback;
  eng::Ref<eng::GameObject> betback;
  eng::Ref<eng::GameObject> betpanel;
  eng::Ref<eng::GameObject> typeroom;
  eng::Ref<eng::GameObject> playerinfopanel;
  eng::Ref<SetIn> arenascript;
  eng::Ref<eng::GameObject> Roomwait;
  eng::Ref<eng::GameObject> arenawait;
  eng::Ref<eng::GameObject> main;
  eng::Ref<eng::GameObject> Loading;
  int playernumber = 0;
  int prize = 0;
  eng::Ref<eng::GameObject> secondplayerpanel;
  eng::Ref<eng::GameObject> map, connect;
  std::string playername = "darvo";
  std::string playername1 = "velmonar";
  eng::Ref<eng::Text> totalPlayers;
  int roombet = 0;
  eng::RoutineHandle getd, setd;
  bool highpingflag = false;
  bool afterconnect = false;
  bool pingcall = false;
  eng::RoutineHandle aicallco;
  eng::Ref<eng::Text> connection_status;  // why connecting failed, on the connecting overlay
  // Says the opponent is found when its card ends the search before the card
  // panel is up (a joiner gets the creator's card at once, the panel 2 s
  // after joining); gone with the card panel or a slow-connection exit.
  eng::Ref<eng::GameObject> found;

  static inline InstanceSlot<Net_Master>& instance = session_instance<Net_Master>();

  static void register_operations(eng::OperationTable& ops);

  // Controls.
  void SetRoomBet(int a);
  void setprize(int k);
  void setarena();
  void connecting();
  void exitroom();
  void exitlobby();
  void gohhome();
  void betbackcode();
  void watchadbet();
  void watchaddouble();
  void free_cash_ad_click();
  void setcar();
  // Deferred.
  void setarenafalse();
  void infopanelshow();
  void setroomwaitfalse();
  // The opponent's card ended the search: the search visuals go, `found` shows.
  void opponent_found();
  void startscene();
  void highping();
  // Analytics by short key ("bet1".."bet4", "aistart", "multiplayertsart").
  void event_call_name(const std::string& key);

  // Remote-call handlers (sender: the server's stamp).
  void setcars(std::uint8_t sender, int car, int player);
  void setlevelpref(std::uint8_t sender, int route);
  void loadlevel();
  void setdataonjoin(std::uint8_t sender, const online::PlayerCard& card);
  void setdataonjoinoffline(const online::PlayerCard& card);
  void setdata(bool shouldon);
  void setcar1();

  // The ping as the lobby judges it: whole milliseconds, 0 before the first answer.
  int ping() const;
  bool in_lobby() const { return in_lobby_; }
  // The room name rule: the nickname and four draws of 0..kRoomNameDraw.
  static std::string room_name(const std::string& nickname);
  const online::RemoteCallTable& calls() const { return calls_; }

 protected:
  void awake() override;
  void start() override;
  void update() override;
  void on_destroy() override;

 private:
  void add_calls();
  void on_event(const platform::MultiplayerEvent& event);
  void on_message(const protocol::Message& m);
  void on_lobby_info(const protocol::LobbyInfo& info);
  void on_room_joined();
  void as_creator();
  void as_joiner();
  void create_room();
  void joinroom();
  void watch_room();
  void show_ping();
  void slow_connection_exit();
  void show_car(const protocol::ObjectCreated& created);
  // A car on a stand: held still, silent, its network component off.
  static void make_display_car(eng::GameObject& car);
  online::PlayerCard card(int player_number) const;
  int car_index() const;
  int room_players() const;
  void go_to_computer_race();
  eng::Routine card_sender(int player_number);
  eng::Routine offline_card_setter();
  eng::Routine confirmation();
  eng::Routine fallback();

  online::RemoteCallTable calls_;
  online::PeerValueLog peer_values_;
  int cards_from_[2] = {0, 0};
  bool in_lobby_ = false;
  std::map<std::uint32_t, eng::Ref<eng::GameObject>> shown_cars_;  // networked cars by object id
};

}  // namespace game
