/*
 * Acts as a games service without a network: the player is the account running the process, the
 * picture is drawn from a hash of the name, and the leaderboard and achievements are overlay
 * panels. Both authenticate calls go through the timers to answer_sign_in(), which reads the
 * configured mode and schedules the picture. Showing a panel or signing out requires the service
 * to be the active platform first; signing in does not.
 */
#include "platform/standin_games_service.h"

#include <fmt/format.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "engine/app/current_config.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "platform/overlay_panel.h"
#include "platform/platform_config.h"
#include "platform/timers.h"

namespace platform {
namespace {
// Not owned: whoever sets a service must clear it here before destroying it.
GamesService* current_service = nullptr;

void replace_overlay(const std::string& name, const std::string& title, const std::string& body) {
  eng::World& world = eng::world();
  // Removes an earlier panel of the same name, so asking twice does not stack two.
  if (eng::GameObject* old = world.find(name)) world.destroy(*old);
  OverlayParts parts = build_overlay_panel(world, name, title, std::string(GamesServiceOverlay::static_type_name()));
  parts.root->add<GamesServiceOverlay>();
  parts.body->text = body;
}
}  // namespace

GamesService* games_service() { return current_service; }
void set_games_service(GamesService* service) { current_service = service; }

std::string local_account_name() {
  if (const passwd* pw = getpwuid(getuid())) {
    std::string gecos = pw->pw_gecos ? pw->pw_gecos : "";
    // The full name is the part before the first comma: "Test User,Room 5" gives "Test User".
    // Without a comma, find() returns npos and the whole field is taken.
    std::string full = gecos.substr(0, gecos.find(','));
    if (!full.empty()) return full;
    if (pw->pw_name && *pw->pw_name) return pw->pw_name;
  }
  if (const char* user = std::getenv("USER"); user && *user) return user;
  return "Player";
}

std::shared_ptr<eng::Texture> generate_player_picture(const std::string& name) {
  // This is 32-bit FNV-1a, so a name always gets the same picture. The loop reads unsigned char so
  // bytes above 127 are not sign-extended.
  std::uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  auto tex = std::make_shared<eng::Texture>();
  tex->width = tex->height = 64;
  tex->name = "player_picture";
  tex->rgba.resize(64 * 64 * 4);
  const std::uint8_t base[3] = {std::uint8_t(h), std::uint8_t(h >> 8), std::uint8_t(h >> 16)};
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      // A 4×4 mirrored pattern from the hash bits over a background of its colour.
      const int cx = std::min(x / 8, 7 - x / 8), cy = y / 16;
      // Cells are 8 pixels wide and 16 high. Columns x = 8 and x = 55 both give cx 1, which
      // mirrors the halves; with cy 2 that reads bit 9. Only bits 0 to 15 are used.
      const bool on = (h >> ((cy * 4 + cx) % 32)) & 1u;
      std::uint8_t* p = &tex->rgba[static_cast<std::size_t>((y * 64 + x) * 4)];
      // The background stays between 128 and 255: a base of 200 gives 155.
      for (int i = 0; i < 3; ++i) p[i] = on ? base[i] : static_cast<std::uint8_t>(255 - base[i] / 2);
      p[3] = 255;
    }
  }
  return tex;
}

bool StandinGamesService::answer_sign_in() {
  // Counts every attempt, including failed ones and those made when already signed in.
  ++attempts_;
  const std::string mode = eng::config().get_string(kSignInKey);
  if (mode != "local") {
    if (mode != "fail")
      eng::log::warning("{} is \"{}\", not \"local\" or \"fail\"; signing in fails", kSignInKey, mode);
    return false;
  }
  // A repeated sign-in succeeds without starting a second picture timer.
  if (!signed_in_) {
    signed_in_ = true;
    name_ = local_account_name();
    const double delay = eng::config().get_float(kPictureDelayKey);
    picture_timer_ = standin_timers().after(delay, [this] {
      if (signed_in_) picture_ = generate_player_picture(name_);
    });
  }
  return true;
}

void StandinGamesService::authenticate_local_user(std::function<void(bool)> done) {
  standin_timers().after(0, [this, done = std::move(done)] {
    const bool ok = answer_sign_in();
    // An empty callback is allowed; the sign-in still takes place.
    if (done) done(ok);
  });
}

// The bool is ignored, and every failure is reported as canceled.
void StandinGamesService::authenticate(bool, std::function<void(SignInStatus)> done) {
  standin_timers().after(0, [this, done = std::move(done)] {
    const bool ok = answer_sign_in();
    if (done) done(ok ? SignInStatus::success : SignInStatus::canceled);
  });
}

void StandinGamesService::require_active(std::string_view what) const {
  if (!active_) throw std::logic_error(fmt::format("{}: the games service is not the active social platform", what));
}

void StandinGamesService::show_leaderboard(std::string_view leaderboard_id) {
  require_active("show leaderboard");
  std::string body;
  // Without a row source the panel opens with an empty body.
  for (const std::string& row : rows_ ? rows_() : std::vector<std::string>{}) body += row + "\n";
  replace_overlay("GamesLeaderboard", fmt::format("Leaderboard {}", leaderboard_id), body);
}

void StandinGamesService::show_achievements() {
  require_active("show achievements");
  replace_overlay("GamesAchievements", "Achievements", "No achievements yet");
}

void StandinGamesService::sign_out() {
  require_active("sign out");
  // Cancelled before the name is cleared, so a late timer cannot bring a picture back after
  // sign-out.
  standin_timers().cancel(picture_timer_);
  signed_in_ = false;
  name_.clear();
  picture_.reset();
}

void GamesServiceOverlay::register_operations(eng::OperationTable& ops) {
  ops.add("close", &GamesServiceOverlay::close);
}

// The component sits on the panel's root object, so that root is what gets destroyed.
void GamesServiceOverlay::close() { world().destroy(game_object()); }

}  // namespace platform
