/*
 * Carries the outcome of a games-service sign-in to the screen, the profile and the session.
 * on_enable makes the first attempt and starts a picture poll, while login_in is the attempt that
 * prompts. Both go through signed_in_as on success and guest_path on failure, and pictures pass
 * through show_picture, which keeps the image and the session value in step. Service answers may
 * come after the component is gone, so the callbacks hold a Ref and look it up again before
 * touching anything. setimage runs last, as the delayed fallback for an image that is still empty.
 */
#include "game/progression/games_service_demo.h"

#include <fmt/format.h>

#include <exception>

#include "engine/app/current_config.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "game/profile/pref_keys.h"
#include "game/profile/session_state.h"
#include "game/session/build_index.h"
#include "platform/games_service.h"
#include "platform/platform_config.h"
#include "platform/standin_games_service.h"

namespace game {
namespace {

// Serves as both the first delay and the interval of log_in_cont, so a picture appears soon after
// the service delivers it.
constexpr float kPicturePollSeconds = 0.01f;

// Games-service calls never stop the game.
template <class F>
void guarded(std::string_view what, F&& f) {
  // Only exceptions derived from std::exception end here. The guard covers the call to f itself,
  // not a callback that the service runs after f has returned.
  try {
    f();
  } catch (const std::exception& e) {
    eng::log::info("games service: {} failed: {}", what, e.what());
  }
}

}  // namespace

// Reads the store at each call, so the rows carry the counts as they stand at that moment.
std::vector<std::string> race_statistics_rows() {
  const eng::PrefStore& store = eng::prefs();
  return {
      fmt::format("{}", store.get_string(pref_keys::avatar_name)),
      fmt::format("Races played: {}", store.get_int(pref_keys::gameplayed)),
      fmt::format("Races won: {}", store.get_int(pref_keys::wongames)),
      fmt::format("Win streak: {}", store.get_int(pref_keys::wonstreak)),
  };
}

void GamesServiceDemo::register_operations(eng::OperationTable& ops) {
  ops.add("LogIn", &GamesServiceDemo::LogIn);
  ops.add("login_in", &GamesServiceDemo::login_in);
  ops.add("log_in_cont", &GamesServiceDemo::log_in_cont);
  ops.add("setimage", &GamesServiceDemo::setimage);
  ops.add("OnShowLeaderBoard", &GamesServiceDemo::OnShowLeaderBoard);
  ops.add("OnShowAchievement", &GamesServiceDemo::OnShowAchievement);
  ops.add("OnLogOut", &GamesServiceDemo::OnLogOut);
  ops.add("rank_system", &GamesServiceDemo::rank_system);
  ops.add("OnAddScoreToLeaderBorad", &GamesServiceDemo::OnAddScoreToLeaderBorad);
  ops.add("tutorial_compelete", &GamesServiceDemo::tutorial_compelete);
  ops.add("get_noivce_license", &GamesServiceDemo::get_noivce_license);
  ops.add("complete_career_mode", &GamesServiceDemo::complete_career_mode);
  ops.add("fiat_purchased", &GamesServiceDemo::fiat_purchased);
  ops.add("other", &GamesServiceDemo::other);
}

void GamesServiceDemo::on_enable() {
  // The component enabled last owns the slot.
  instance = *this;
  eng::PrefStore& store = eng::prefs();
  // Clears the result flags that record_race_result writes, so an earlier race's outcome does not
  // carry over into this screen.
  store.set_int(pref_keys::iswinner, 0);
  store.set_int(pref_keys::islooser, 0);
  // Without the configured key, leaderboard keeps the value it already has.
  if (const eng::Config& config = eng::config(); config.find(platform::kLeaderboardKey)) {
    leaderboard = config.get_string(platform::kLeaderboardKey);
  }
  if (platform::GamesService* service = platform::games_service()) {
    guarded("activating", [service] {
      service->activate();
      if (auto* standin = dynamic_cast<platform::StandinGamesService*>(service)) {
        standin->set_leaderboard_rows(race_statistics_rows);
      }
    });
  }
  // log_in_cont sets this key to 1 on its first run, with or without a picture. A later enable
  // that finds it set skips both the sign-in and the poll.
  if (store.get_int(pref_keys::log_with_google) == 0) {
    LogIn();
    invoke_repeating(&GamesServiceDemo::log_in_cont, kPicturePollSeconds, kPicturePollSeconds);
  }
  rank_system();
}

void GamesServiceDemo::on_destroy() {
  // Another component may have taken the slot since; resetting it unconditionally would drop that
  // one.
  if (instance.get() == this) instance.reset();
}

bool GamesServiceDemo::signed_in() const {
  platform::GamesService* service = platform::games_service();
  return service && service->is_authenticated();
}

void GamesServiceDemo::LogIn() {
  platform::GamesService* service = platform::games_service();
  // With no service there will be no callback, so the guest name and placeholder are set at once.
  if (!service) {
    guest_path();
    return;
  }
  // The Ref is copied into the callback, which can outlive this call and the component. The outer
  // lambda may capture by reference because guarded runs it before returning.
  eng::Ref<GamesServiceDemo> self = *this;
  guarded("signing in", [&] {
    service->authenticate_local_user([self, service](bool ok) {
      GamesServiceDemo* s = self.get();
      if (!s) return;
      if (!ok) {
        s->guest_path();
        return;
      }
      s->signed_in_as(service->user_name());
      // icon_sprite belongs to the session, so a picture found by an earlier component also counts
      // here and no poll is started.
      if (!icon_sprite) s->invoke_repeating(&GamesServiceDemo::log_in_cont, kPicturePollSeconds, kPicturePollSeconds);
      // Gives the picture 15 seconds to arrive before setimage considers the placeholder.
      s->invoke(&GamesServiceDemo::setimage, kSilentPictureWait);
    });
    // The service's own silent sign-in runs alongside; its answer is not needed.
    service->authenticate(false, nullptr);
  });
}

void GamesServiceDemo::login_in() {
  platform::GamesService* service = platform::games_service();
  if (!service) {
    guest_path();
    return;
  }
  eng::Ref<GamesServiceDemo> self = *this;
  guarded("signing in with the prompt", [&] {
    service->authenticate(true, [self, service](platform::SignInStatus result) {
      GamesServiceDemo* s = self.get();
      if (!s) return;
      if (result != platform::SignInStatus::success) {
        s->guest_path();
        return;
      }
      s->signed_in_as(service->display_name());
      // A picture that is already available is shown at once; otherwise the image waits for
      // setimage, 20 seconds later.
      if (auto picture = service->user_picture()) {
        icon_sprite = eng::Sprite::whole(picture, "player_picture");
        s->show_picture(icon_sprite);
      }
      s->invoke(&GamesServiceDemo::setimage, kPromptPictureWait);
    });
  });
}

void GamesServiceDemo::signed_in_as(const std::string& name) {
  if (auto* t = username.get()) t->text = name;
  store_service_name(name);
}

void GamesServiceDemo::store_service_name(const std::string& name) {
  // A name the driver typed on the first-run form ("asguest") stays theirs:
  // the service's name, or a guest name, only fills a profile without one.
  eng::PrefStore& store = eng::prefs();
  // Both conditions are needed: with "asguest" 1 and an empty name the name is still filled in,
  // and with "asguest" 0 each sign-in or guest name overwrites the stored one.
  if (store.get_int(pref_keys::asguest) == 1 && !store.get_string(pref_keys::avatar_name).empty()) return;
  store.set_string(pref_keys::avatar_name, name);
}

void GamesServiceDemo::log_in_cont() {
  // Written before the picture is looked for, so the key records that an attempt ran, not that it
  // succeeded.
  eng::prefs().set_int(pref_keys::log_with_google, 1);
  platform::GamesService* service = platform::games_service();
  std::shared_ptr<eng::Texture> picture = service ? service->user_picture() : nullptr;
  if (!picture) return;
  // The poll keeps running for the object's life; a picture already shown is not rebuilt.
  if (!icon_sprite || icon_sprite->texture != picture) icon_sprite = eng::Sprite::whole(picture, "player_picture");
  // Runs on each poll that finds a picture, so it also replaces a placeholder set in the meantime.
  show_picture(icon_sprite);
}

void GamesServiceDemo::show_picture(std::shared_ptr<eng::Sprite> sprite) {
  // The image takes its copy before the next line moves the pointer away; in the other order it
  // would receive null. Without an image the session value is still updated.
  if (auto* image = xys.get()) image->sprite = sprite;
  SessionState::avtar_sprite = std::move(sprite);
}

void GamesServiceDemo::setimage() {
  eng::Image* image = xys.get();
  // Does nothing when a sprite is already present, so a picture that arrived during the wait is
  // kept.
  if (image && !image->sprite) show_picture(dummy_sprite);
}

void GamesServiceDemo::guest_path() {
  // The upper bound is exclusive, giving Guest0 to Guest999. Names are drawn at random, so two
  // guests can get the same one.
  const std::string name = fmt::format("Guest{}", eng::default_random().range_int(0, 1000));
  if (auto* t = username.get()) t->text = name;
  store_service_name(name);
  show_picture(dummy_sprite);
}

void GamesServiceDemo::OnShowLeaderBoard() {
  if (platform::GamesService* service = platform::games_service()) {
    guarded("showing the leaderboard", [&] { service->show_leaderboard(leaderboard); });
  }
}

void GamesServiceDemo::OnShowAchievement() {
  if (platform::GamesService* service = platform::games_service()) {
    guarded("showing the achievements", [&] { service->show_achievements(); });
  }
}

void GamesServiceDemo::OnLogOut() {
  if (platform::GamesService* service = platform::games_service()) {
    guarded("signing out", [&] { service->sign_out(); });
  }
}

void GamesServiceDemo::rank_system() {
  eng::PrefStore& store = eng::prefs();
  if (!store.has_key(pref_keys::xp)) store.set_float(pref_keys::xp, 0.07f);
  if (store.get_float(pref_keys::xp) > 0.07f) return;
  if (auto* bar = xp_bar.get()) bar->set_fill_amount(0.07f);
  if (auto* t = status.get()) t->text = "NOOB";
  if (auto* t = driving_license_type.get()) t->text = "CLASS D";
  // The player labels and their two stored strings are written only in the online lobby; in other
  // scenes the stored strings keep their values.
  if (eng::active_scene_build_index() == index_of(BuildIndex::online_lobby)) {
    if (auto* t = player_status.get()) t->text = "NOOB";
    if (auto* t = player_driving_class.get()) t->text = "[CLASS D]";
    store.set_string(pref_keys::playerstatus, "NOOB");
    store.set_string(pref_keys::player_driving_class, "[CLASS D]");
  }
}

}  // namespace game
