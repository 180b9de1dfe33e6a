#pragma once
// The two advert networks, each behind a narrow interface. All callbacks arrive
// on the main thread, during a frame.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// ---- first network: banner, interstitial and rewarded video by unit id ----

enum class BannerSize { smart, medium_rectangle, standard };
enum class BannerPosition { bottom, top_left, top };

class FirstBanner {
 public:
  virtual ~FirstBanner() = default;
  virtual void load() = 0;  // shows once loaded, unless hidden meanwhile
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual bool loaded() const = 0;
  virtual bool visible() const = 0;
};

class FirstInterstitial {
 public:
  virtual ~FirstInterstitial() = default;
  virtual void load() = 0;
  virtual bool is_loaded() const = 0;
  // Shows the advert when loaded; an interstitial is shown once.
  virtual void show() = 0;
};

class FirstRewarded {
 public:
  virtual ~FirstRewarded() = default;
  // Called when the player has watched the video to the end.
  std::function<void()> on_user_earned_reward;
  virtual void load() = 0;
  virtual bool is_loaded() const = 0;
  // Shows the video when loaded; a loaded video is shown once.
  virtual void show() = 0;
};

class FirstAdNetwork {
 public:
  virtual ~FirstAdNetwork() = default;
  virtual void initialize(std::string_view app_id) = 0;
  virtual std::unique_ptr<FirstBanner> create_banner(std::string_view unit_id, BannerSize size,
                                                     BannerPosition position) = 0;
  virtual std::unique_ptr<FirstInterstitial> create_interstitial(std::string_view unit_id) = 0;
  virtual std::unique_ptr<FirstRewarded> create_rewarded(std::string_view unit_id) = 0;
};

// ---- second network: placements by name, a ready check and a finish result ----

enum class ShowResult { finished, skipped, failed };
std::string_view show_result_name(ShowResult result);
// "finished", "skipped", "failed"; anything else is nullopt-like: returns false.
bool parse_show_result(std::string_view text, ShowResult& result);

class SecondAdListener {
 public:
  virtual ~SecondAdListener() = default;
  virtual void on_ad_ready(std::string_view /*placement*/) {}
  virtual void on_ad_error(std::string_view /*message*/) {}
  virtual void on_ad_started(std::string_view /*placement*/) {}
  virtual void on_ad_finished(std::string_view placement, ShowResult result) = 0;
};

class SecondAdNetwork {
 public:
  virtual ~SecondAdNetwork() = default;
  virtual void add_listener(SecondAdListener* listener) = 0;
  virtual void remove_listener(SecondAdListener* listener) = 0;
  virtual void initialize(std::string_view game_id, bool test_mode) = 0;
  virtual bool is_ready(std::string_view placement) const = 0;
  // Shows the placement; one that is not ready finishes at once with "failed".
  virtual void show(std::string_view placement) = 0;
};

// The networks in use; nullptr when none was installed (the game then runs
// without adverts).
FirstAdNetwork* first_ad_network();
SecondAdNetwork* second_ad_network();
void set_first_ad_network(FirstAdNetwork* network);
void set_second_ad_network(SecondAdNetwork* network);

}  // namespace platform
