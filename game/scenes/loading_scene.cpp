// Build index 1: the loading screen with a progress bar and a driving tip. Its
// loader opens the main menu after 2 s, by the first-run or the returning route.
#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/media/animator.h"
#include "engine/ui/ui_builder.h"
#include "game/art/art.h"
#include "game/menu/load_scene.h"
#include "game/menu/startup_components.h"
#include "game/scenes/scenes.h"

namespace game {
namespace {

// Built on the first call and kept for the life of the program; callers get a reference to the one
// list.
const std::vector<std::string>& driving_tips() {
  static const std::vector<std::string> tips = {
      "Brake before the corner, not in it: the tyres can steer or stop, not both at once.",
      "The handbrake swings the tail round. Save it for tight hairpins and parking bays.",
      "Every collision counts in a parking level. Three and the level is over.",
      "Beat the clock with time to spare to earn all three stars.",
      "Fuel runs low with every failed level. Watch a video in the garage to fill up.",
      "Reverse into a bay with small steering inputs; the rear swings wider than you think.",
      "From driver level 3 you can race other drivers online for a cash stake.",
      "A higher stake doubles into a bigger prize, but only the winner takes it home.",
      "Paints and decals bought once are yours to reapply on the car you bought them for.",
      "Sports cars grip harder and brake later. SUVs need room to stop.",
      "The computer drives harder on the later career levels. Learn the racing line early.",
      "Win streaks show on your player card. Opponents will see it before the start.",
      "Change the camera from chase to orbit to judge the gaps around the car.",
      "Lift off the throttle to tighten a turn without touching the brake.",
      "Finishing a career level on the first try pays the same, but saves your fuel.",
      "Ranks rise from Learner as your experience grows. Licences follow the ranks.",
  };
  return tips;
}

// Fills the loading bar over the loader's two seconds and writes the percentage.
class LoadingProgress : public eng::Component {
  KB_COMPONENT(LoadingProgress)
 public:
  eng::Ref<eng::Image> bar;
  eng::Ref<eng::Text> percent;
  // Seconds for a full bar. The component runs on its own clock and does not ask the loader how
  // far it has come, so a change to the loader's wait needs the same change here, or the bar fills
  // early or is cut short.
  float duration = 2;

 protected:
  void update() override {
    elapsed_ += world().time().delta_time;
    // The clamp holds the bar at full and the text at 100% if the scene stays open past the
    // duration.
    float t = eng::clamp01(elapsed_ / duration);
    if (eng::Image* b = bar.get()) b->set_fill_amount(t);
    // The cast drops the fraction, so the text never runs ahead of the bar: 1.5 s of 2 gives 75%,
    // and 1.99 s still reads 99%.
    if (eng::Text* p = percent.get()) p->text = fmt::format("{}%", static_cast<int>(t * 100));
  }

 private:
  float elapsed_ = 0;
};

// A single state as long as the loading wait, whose one purpose is the event at 0.05 s that calls
// _tips_set. The event is typed to loadingpercen, so the animator belongs on the object that
// carries that component.
std::shared_ptr<const eng::AnimatorController> tips_animation() {
  auto c = std::make_shared<eng::AnimatorController>();
  eng::AnimatorState show{.name = "show_tip", .length = 2};
  eng::add_event<loadingpercen>(show, 0.05f, &loadingpercen::_tips_set);
  // The state is moved into the controller here, so its events have to be added before this line.
  c->add_state(std::move(show));
  return c;
}

}  // namespace

// Lays out the canvas first, then adds the three workers: the tip chooser with its animator, the
// progress bar's clock and the loader. They are not wired to each other; what keeps them together
// is that their times match.
void build_loading_scene(eng::World& world) {
  using namespace eng::ui;
  eng::GameObject& canvas = eng::ui::canvas(world);
  eng::Image& background = image(canvas, "background", Anchors::stretch(), {}, {}, rgb(28, 31, 38));
  // The painted backdrop when the art has been made (a windowed run).
  if (auto picture = art::texture("ui/loading")) {
    background.sprite = eng::Sprite::whole(picture);
    // White shows the painting in its own colours. Without a painting the dark plain colour set
    // above stays.
    background.color = eng::Color::white();
    // Dark bands keep the words readable over the painting.
    image(canvas, "title_band", Anchors::center(), {0, 120}, {1400, 420}, rgb(10, 12, 18, 0.55f));
    // Anchored to both bottom corners, so a width of 0 means the full canvas width. Its height of
    // 160 matches the tip's, which keeps the band behind the words.
    image(canvas, "tip_band", {{0, 0}, {1, 0}}, {0, 160}, {0, 150}, rgb(10, 12, 18, 0.6f));
  }
  text(canvas, "title", "LOADING", Anchors::center(), {0, 220}, {900, 140}, 110, eng::TextAlignment::middle_center,
       rgb(250, 250, 250));

  image(canvas, "bar_back", Anchors::center(), {0, 40}, {1200, 40}, rgb(60, 64, 74));
  // Same place and size as bar_back, so the fill amount alone decides how much of the grey track
  // is covered.
  eng::Image& bar = image(canvas, "bar_fill", Anchors::center(), {0, 40}, {1200, 40}, rgb(245, 176, 65));
  bar.fill_method = eng::FillMethod::horizontal;
  bar.set_fill_amount(0);
  eng::Text& percent = text(canvas, "percent", "0%", Anchors::center(), {0, -30}, {300, 70}, 48);

  eng::Text& tip = text(canvas, "tip", "", Anchors::bottom(), {0, 160}, {1500, 140}, 40,
                        eng::TextAlignment::middle_center, rgb(210, 214, 222));
  eng::GameObject& tips = world.create("tips", &canvas);
  loadingpercen& lp = tips.add<loadingpercen>();
  lp.value = &percent;
  lp.tips_val = &tip;
  // The texts and the tip list are handed over before the animator is added, so they are in place
  // when its event fires.
  lp._tips = driving_tips();
  tips.add<eng::Animator>(tips_animation());

  LoadingProgress& progress = world.create("progress", &canvas).add<LoadingProgress>();
  progress.bar = &bar;
  progress.percent = &percent;

  world.create("loader").add<LoadScene>(currenscene::loading_to_welcome_note);
}

}  // namespace game
