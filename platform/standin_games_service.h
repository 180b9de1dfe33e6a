#pragma once
// The stand-in games service. "games_service.sign_in" decides how sign-in
// answers (on the next frame): "local" signs in as this computer's user (the
// full name of the account, else the login name) and delivers a generated
// picture "games_service.picture_delay" seconds later; "fail" refuses, so the
// game takes its guest path.
//
// The leaderboard and achievement screens are overlay panels
// ("GamesLeaderboard", "GamesAchievements") with a close control. Nothing is
// ever submitted to them: the leaderboard lists the rows the game supplies
// (the local player's race statistics).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/operations.h"
#include "platform/games_service.h"

namespace platform {

class StandinGamesService : public GamesService {
 public:
  using Rows = std::function<std::vector<std::string>()>;

  void activate() override { active_ = true; }
  bool is_active_social_platform() const override { return active_; }
  void authenticate_local_user(std::function<void(bool)> done) override;
  void authenticate(bool prompt_once, std::function<void(SignInStatus)> done) override;
  bool is_authenticated() const override { return signed_in_; }
  std::string user_name() const override { return signed_in_ ? name_ : ""; }
  std::string display_name() const override { return user_name(); }
  std::shared_ptr<eng::Texture> user_picture() const override { return signed_in_ ? picture_ : nullptr; }
  void show_leaderboard(std::string_view leaderboard_id) override;
  void show_achievements() override;
  void sign_out() override;

  // What the leaderboard panel lists.
  void set_leaderboard_rows(Rows rows) { rows_ = std::move(rows); }
  int sign_in_attempts() const { return attempts_; }

 private:
  bool answer_sign_in();
  void require_active(std::string_view what) const;

  bool active_ = false;
  bool signed_in_ = false;
  int attempts_ = 0;
  std::uint64_t picture_timer_ = 0;
  std::string name_;
  std::shared_ptr<eng::Texture> picture_;
  Rows rows_;
};

// The account's full name (GECOS up to the first comma), else the login name,
// else "Player".
std::string local_account_name();
// A 64×64 picture made from the name, the same for the same name.
std::shared_ptr<eng::Texture> generate_player_picture(const std::string& name);

// The close control of the service's overlay panels.
class GamesServiceOverlay : public eng::Component {
  KB_COMPONENT(GamesServiceOverlay)
 public:
  static void register_operations(eng::OperationTable& ops);
  void close();
};

}  // namespace platform
