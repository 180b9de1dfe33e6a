#pragma once
// The games-service controller of the main menu and the online lobby. When
// enabled it signs the player in (unless "log_with_google" says an attempt has
// already run), takes the display name and, once delivered, the picture; when
// sign-in fails the player becomes a guest ("Guest" and 0..999) with the
// placeholder picture. Its picture (xys) is the player's picture everywhere,
// also published as SessionState::avtar_sprite. It also shows the beginner
// status (rank_system) and opens the service's leaderboard and achievement
// screens; nothing is ever submitted to them. The service's name (or the guest
// name) is stored as "avatar_name" only for a driver who has not typed a name
// of their own ("asguest" 1): signing in never renames the driver.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/operations.h"
#include "engine/media/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/session/session.h"

namespace game {

class GamesServiceDemo : public eng::Component {
  KB_COMPONENT(GamesServiceDemo)
 public:
  bool loggedin = false;
  std::string leaderboard;  // from "games_service.leaderboard" when configured
  static inline std::shared_ptr<eng::Sprite>& icon_sprite =
      session_value<std::shared_ptr<eng::Sprite>>();  // the signed-in player's picture
  eng::Ref<eng::Image> xys;
  eng::Ref<eng::Text> username;
  eng::Ref<eng::Text> driving_license_type;
  eng::Ref<eng::Text> status;
  eng::Ref<eng::Text> player_status;
  eng::Ref<eng::Text> player_driving_class;
  static inline InstanceSlot<GamesServiceDemo>& instance = session_instance<GamesServiceDemo>();
  static inline int& xp = session_value<int>(100);
  eng::Ref<eng::Image> xp_bar;
  std::vector<eng::Ref<eng::Image>> achivements_bar;
  std::shared_ptr<eng::Sprite> dummy_sprite;

  static constexpr float kSilentPictureWait = 15;
  static constexpr float kPromptPictureWait = 20;

  static void register_operations(eng::OperationTable& ops);
  void LogIn();
  void login_in();
  void log_in_cont();
  void setimage();
  void OnShowLeaderBoard();
  void OnShowAchievement();
  void OnLogOut();
  void rank_system();
  // Bindable hooks that only look at whether the player is signed in.
  void OnAddScoreToLeaderBorad() { signed_in(); }
  void tutorial_compelete() { signed_in(); }
  void get_noivce_license() { signed_in(); }
  void complete_career_mode() { signed_in(); }
  void fiat_purchased() { signed_in(); }
  void other() {}

 protected:
  void on_enable() override;
  void on_destroy() override;

 private:
  bool signed_in() const;
  void signed_in_as(const std::string& name);
  void store_service_name(const std::string& name);
  void guest_path();
  void show_picture(std::shared_ptr<eng::Sprite> sprite);
};

// The leaderboard's rows for the local player: name, races, wins, streak.
std::vector<std::string> race_statistics_rows();

}  // namespace game
