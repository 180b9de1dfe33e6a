// Build index 0: the splash screen. The logo grows in and sparks (once the menu
// entrance has been seen); the loader moves on to the loading screen after 5 s.
#include <memory>

#include "engine/media/animator.h"
#include "engine/media/audio_listener.h"
#include "engine/media/audio_source.h"
#include "engine/ui/ui_builder.h"
#include "game/ads/ads_manager.h"
#include "game/analytics/custom_events.h"
#include "game/art/art.h"
#include "game/menu/load_scene.h"
#include "game/menu/startup_components.h"
#include "game/scenes/scenes.h"

namespace game {
namespace {

std::shared_ptr<const eng::AnimatorController> logo_animation() {
  auto c = std::make_shared<eng::AnimatorController>();
  eng::AnimatorState in{.name = "logo_in", .length = 2.5f};
  in.tracks.push_back(
      {"", "scale", {{0, eng::Vec3{0.82f, 0.82f, 1}}, {1.1f, eng::Vec3{1.04f, 1.04f, 1}}, {1.5f, eng::Vec3::one()}}});
  eng::add_event<LogoSpark>(in, 1.1f, &LogoSpark::spark_play);
  eng::add_event<LogoSpark>(in, 1.9f, &LogoSpark::spark_stop);
  c->add_state(std::move(in));
  c->add_state({.name = "logo_idle", .length = 1, .loop = true});
  c->add_transition({.from = "logo_in", .to = "logo_idle", .has_exit_time = true});
  return c;
}

}  // namespace

void build_splash_scene(eng::World& world) {
  using namespace eng::ui;
  eng::GameObject& canvas = eng::ui::canvas(world);
  canvas.add<eng::AudioListener>();  // the splash is all interface: it hears its own logo
  eng::Image& background = image(canvas, "background", Anchors::stretch(), {}, {}, rgb(22, 24, 30));
  // The painted backdrop (with its emblem) when the art has been made, a
  // windowed run; the name then stands under the emblem.
  auto picture = art::texture("ui/splash");
  if (picture) {
    background.sprite = eng::Sprite::whole(picture);
    background.color = eng::Color::white();
  } else {
    image(canvas, "kerb_stripe", {{0, 0.22f}, {1, 0.26f}}, {}, {}, rgb(214, 48, 49));
  }

  eng::GameObject& logo = picture ? rect(canvas, "logo", Anchors::center(), {0, -330}, {1100, 220})
                                  : rect(canvas, "logo", Anchors::center(), {0, 40}, {1100, 360});
  const int title_size = picture ? 120 : 200;
  text(logo, "title", "KERBSIDE", Anchors::stretch(), {0, picture ? 30.0f : 40.0f}, {}, title_size,
       eng::TextAlignment::middle_center, rgb(250, 250, 250));
  text(logo, "subtitle", "park it, race it, own it", Anchors::bottom(), {0, picture ? -10.0f : 10.0f}, {900, 70}, 44,
       eng::TextAlignment::middle_center, rgb(245, 176, 65));
  eng::AudioSource& spark_sound = logo.add<eng::AudioSource>();
  spark_sound.play_on_awake = false;
  spark_sound.volume = 0.5f;  // a spark, near the level the menu's music follows at
  auto spark = art::clip("count_stats");
  spark_sound.clip = spark ? spark : eng::AudioClip::silent("logo_spark", 0.6f);
  logo.add<LogoSpark>().sound = &spark_sound;
  logo.add<eng::Animator>(logo_animation());

  world.create("loader").add<LoadScene>(currenscene::splash_to_loading);

  // The ad scheduler and the analytics reporter live from here to the end of
  // the process; a second copy (a later visit to this scene) removes itself.
  world.create("AdsManager").add<AdsManager>();
  world.create("CustomEvents").add<CustomEvents>();
  world.create("data_collection").add<DataCollectionSwitch>();
}

}  // namespace game
