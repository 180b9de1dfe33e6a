#pragma once
// The card holder of the online lobby: both players' cards, the computer
// opponent's card and the lobby's top bar.
//
// Slot 1 is the room's creator (player number 0), slot 2 the player who
// joined (player number 1); both game instances fill both slots. The statics
// are the current pairing's values that the race and result scenes read after
// the lobby is gone; they keep the previous pairing's values until a new card
// overwrites them, and start as "Darvo" / "Ilko", XP "0", cars 0 and 1.
//
// Creation (awake): `instance`; the car package's brake, crash, gear-shift and
// wind sounds silenced; setcaroff; "aidata" = a uniform draw from 0 to 3. At
// start, and whenever the ad scheduler raises updatecash (the holder clears
// it), the top bar shows the player's picture, "avatar_name", "cash", "gold".
//
// The card operations:
//   receive_card(card)   a card call: slot 2 when card.i is 1, else slot 1 (the
//                        offline setter's card always slot 1). The slot takes
//                        licence, rank, level (xplevel as text), games played,
//                        country name and code, name, XP text, win streak and
//                        the picture; gotdata of the slot is set. The card's car
//                        is ignored: cars travel by setcars only.
//   setdata(...)         stores one slot (thisnumber false: slot 1, true: slot 2)
//                        in the "name1".."car1no" / "name2".."car2no" keys and
//                        shows both cards.
//   setplayerdata()      slot 1's name, level and picture on its card.
//   setaidata()          the computer opponent in slot 2: name ainames["aidata"],
//                        XP text the player's own "xplevel", picture
//                        aiavatars["aidata"]; its card shows the level "xplevel" + 2,
//                        and, so it reads as a player's, a record a little ahead
//                        of the player's and the country aicountries["aidata"].
//   setprofile(i)        the profile panel of slot i + 1.
// A card's level is shown with the XP table applied to the slot's XP text; the
// local stored "xplevel" is never touched by another player's card.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/operations.h"
#include "engine/media/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/online/player_card.h"
#include "game/session/session.h"

namespace game {

// The labels of one card beyond name, level and picture (ours: the card shows
// the whole record at once).
struct CardLabels {
  eng::Ref<eng::Text> rank, licence, played, streak, country;
  eng::Ref<eng::Image> flag;
};

class PlayerData : public eng::Component {
  KB_COMPONENT(PlayerData)
 public:
  std::vector<std::string> ainames;
  std::vector<std::shared_ptr<eng::Sprite>> aiavatars;
  std::vector<std::string> aicountries;  // (ours) the computer opponents' country codes, by "aidata"
  std::vector<int> aicars;               // (ours) the computer opponents' cars on stand 2, by "aidata"
  eng::Ref<eng::Text> xptext;
  bool gotdata1 = false, gotdata2 = false;
  bool setdata1 = false, setdata2 = false;
  eng::Ref<eng::Image> profileimage;
  std::string player1level, player2level;
  eng::Ref<eng::Image> player1image, player2image;
  static inline std::shared_ptr<eng::Sprite>& photo1player = session_value<std::shared_ptr<eng::Sprite>>();
  static inline std::shared_ptr<eng::Sprite>& photo2player = session_value<std::shared_ptr<eng::Sprite>>();
  std::vector<eng::Ref<eng::GameObject>> positioncar;  // 0: slot 1's stand, 1: slot 2's
  std::vector<std::string> cars;                       // car templates by roster index
  eng::Ref<eng::Text> player1nametext, player2nametext;
  eng::Ref<eng::Text> player1xptext, player2xptext;
  static inline std::string& player1name = session_value<std::string>("Darvo");
  static inline std::string& player2name = session_value<std::string>("Ilko");
  static inline int& player1car = session_value<int>(0);
  static inline int& player2car = session_value<int>(1);
  std::string player1rank, player2rank;
  static inline std::string& player1xp = session_value<std::string>("0");
  static inline std::string& player2xp = session_value<std::string>("0");
  std::string Liscene1player, Liscene2player;
  std::string Winstreak1player, Winstreak2player;
  std::string Total1Played, Total2Played;
  std::string country1player, country2player;
  std::string country1code, country2code;
  eng::Ref<eng::Text> P_name, P_played, P_rank, P_Liscence, P_winstreak, P_xp;
  eng::Ref<eng::Image> P_Image;
  eng::Ref<eng::GameObject> leftarrow, rightarrow;
  eng::Ref<eng::GameObject> profilepanel;  // (ours) the panel setprofile fills, shown by it
  static inline InstanceSlot<PlayerData>& instance = session_instance<PlayerData>();
  eng::Ref<eng::Image> top_bar_player_icon;
  eng::Ref<eng::Text> top_bar_player_name, cash_value, gold_value;
  CardLabels card1, card2;
  eng::Ref<eng::GameObject> secondplayerpanel;  // slot 2's card, shown with the computer's

  static void register_operations(eng::OperationTable& ops);

  // A card into its slot. Its picture is decoded when its bytes changed, and
  // at most one picture a frame: one that comes while another was decoded in
  // the same frame waits for the next frame (the newest bytes of each slot).
  void receive_card(const online::PlayerCard& card, bool offline = false);
  // How many pictures were decoded (tests and the flood case count them).
  static inline int& pictures_decoded = session_value<int>(0);
  void setdata(bool thisnumber, const std::string& name, int car, const std::string& rank, const std::string& xp,
               const std::string& liscence, const std::string& played, const std::string& country,
               const std::string& countrycode, const std::string& winstreak);
  // setdata for slot 1 (`second` false) or slot 2 with that slot's current values.
  void setdata_from_slot(bool second);
  void setplayerdata();
  void setaidata();
  void setprofile(int i);
  void _topbar_details_player_ai();
  // Local copies of the cars on the stands (the lobby itself shows networked ones).
  void carinstaniate(int unused, int playernumber);
  void carinstatantiate2(int unused);
  bool is_local_copy_on(int stand) const;

  static constexpr int kComputerLevelsAhead = 2;
  // The level shown for an XP text (0 for text that is not a number).
  static int level_of_xp_text(const std::string& xp);

 protected:
  void awake() override;
  void start() override;
  void update() override;

 private:
  void show_cards();
  void show_labels(const CardLabels& labels, bool second);
  eng::GameObject* place_car(int car_index, int stand);
  int slot2_level() const;
  void decode_waiting_picture();
  void take_picture(bool second, const protocol::Bytes& bytes);
  bool computer_in_slot2_ = false;
  // Per slot: the bytes its picture was made from, and bytes waiting a frame.
  static inline std::array<protocol::Bytes, 2>& shown_bytes_ = session_value<std::array<protocol::Bytes, 2>>();
  static inline std::array<std::optional<protocol::Bytes>, 2>& waiting_bytes_ =
      session_value<std::array<std::optional<protocol::Bytes>, 2>>();
  std::uint64_t decoded_in_frame_ = ~std::uint64_t{0};
  std::vector<eng::Ref<eng::GameObject>> copies_{2};
};

}  // namespace game
