#pragma once
// The platform games service: sign-in, the player's name and picture, the
// leaderboard and achievement screens and sign-out. Answers arrive later, on
// the main thread.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/sprite.h"

namespace platform {

enum class SignInStatus { success, canceled, network_error, internal_error };

class GamesService {
 public:
  virtual ~GamesService() = default;
  // Initialises with the default client configuration and makes the service
  // the active social platform.
  virtual void activate() = 0;
  virtual bool is_active_social_platform() const = 0;
  // The social platform's sign-in of the local user: true on success.
  virtual void authenticate_local_user(std::function<void(bool)> done) = 0;
  // The service's own sign-in; `prompt_once` allows its prompt at most once.
  virtual void authenticate(bool prompt_once, std::function<void(SignInStatus)> done) = 0;
  virtual bool is_authenticated() const = 0;
  virtual std::string user_name() const = 0;
  virtual std::string display_name() const = 0;
  // Null until the picture has arrived (it comes some time after sign-in).
  virtual std::shared_ptr<eng::Texture> user_picture() const = 0;
  // These need the service to be the active social platform; otherwise they
  // throw std::logic_error and show nothing.
  virtual void show_leaderboard(std::string_view leaderboard_id) = 0;
  virtual void show_achievements() = 0;
  virtual void sign_out() = 0;
};

// The service in use; nullptr when none was installed.
GamesService* games_service();
void set_games_service(GamesService* service);

}  // namespace platform
