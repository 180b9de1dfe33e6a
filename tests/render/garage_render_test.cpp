// The garage as a player sees it: a painted car on its turntable under the
// garage camera, with the garage's screen over it. The car is proved on the
// picture by drawing again without it, and its paint by the colour of the
// pixels it owns. KERBSIDE_SHOT_DIR, when set, receives the picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/world.h"
#include "engine/media/png.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_builder.h"
#include "game/garage/car_appearance.h"
#include "game/garage_screen/garage_builders.h"
#include "game/garage_screen/modification.h"
#include "game/profile/pref_keys.h"
#include "render_fixture.h"

namespace {

using render_test::RenderTest;

// Each test writes its preferences first and calls build() afterwards, because the garage reads
// the stored car and look while build() ticks the world.
class GarageRender : public RenderTest {
 protected:
  static constexpr int kW = 1280, kH = 720;
  eng::PrefStore store;

  void SetUp() override {
    RenderTest::SetUp();
    eng::set_current_prefs(&store);
    // The looks are reset without reference to a world, so they are cleared before and after each
    // test, both times while this test's store is current.
    game::garage::reset_all_looks();
  }
  void TearDown() override {
    game::garage::reset_all_looks();
    // The store is a member of the fixture, so the global pointer is cleared before the store is
    // destroyed.
    eng::set_current_prefs(nullptr);
    RenderTest::TearDown();
  }

  // The stand comes before the camera and the panel, which both take it. The 90 ticks make 1.5 s,
  // enough to pass the stored look's 1 s delay.
  void build() {
    game::build_garage_showroom(*world_);
    eng::GameObject& stand = game::build_garage_stand(*world_);
    game::build_garage_camera(*world_, stand);
    eng::GameObject& canvas = eng::ui::canvas(*world_, "Canvas");
    game::build_garage_panel(*world_, canvas, stand);
    for (int i = 0; i < 90; ++i) world_->tick(1.0 / 60);  // start, the stored look after 1 s, the camera turns
  }

  // Does nothing when the variable is unset. The directory must already exist, since ofstream does
  // not create it.
  void save(const std::string& name) {
    const char* dir = std::getenv("KERBSIDE_SHOT_DIR");
    if (!dir) return;
    auto bytes = eng::encode_png(frame_);
    std::ofstream(std::string(dir) + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
};

TEST_F(GarageRender, APaintedCarStandsOnTheTurntable) {
  using namespace pref_keys;
  store.set_int(tutorial, 1);
  store.set_int(carmodels, 4);
  store.set_int(car_n(4), 1);
  store.set_int(cash, 12500);
  store.set_string(gariname, game::garage::car_name(4));
  store.set_int(gariclor, 3);  // blue
  store.set_int(garidecal, 2);
  build();
  draw(kW, kH);
  save("garage.png");
  // A copy is needed because the next draw replaces frame_.
  eng::Texture with = frame_;
  eng::GameObject* car = world_->find("garage_stand/stand_4/toyota_89gt_final_ofline 1");
  ASSERT_NE(car, nullptr);
  car->set_active(false);
  draw(kW, kH);
  int owned = 0, blue = 0;
  for (std::size_t i = 0; i + 3 < with.rgba.size(); i += 4) {
    const int r = with.rgba[i], g = with.rgba[i + 1], b = with.rgba[i + 2];
    const int d = std::abs(r - frame_.rgba[i]) + std::abs(g - frame_.rgba[i + 1]) + std::abs(b - frame_.rgba[i + 2]);
    // The three channel differences are summed: 8 in each gives 24 and is ignored as noise, 25
    // counts as the car.
    if (d <= 24) continue;
    ++owned;
    // Judged on the picture with the car: (80, 100, 120) counts as blue, (100, 100, 120) does not.
    if (b > r + 30 && b > g + 10) ++blue;
  }
  // At 1280 x 720 this asks for more than 23040 pixels.
  EXPECT_GT(owned, kW * kH / 40) << "the car fills a good part of the picture";
  EXPECT_GT(blue, owned / 4) << "and much of it shows its blue paint";
}

TEST_F(GarageRender, APreviewedPaintShowsOnTheCarAtOnceWithTheCartBeside) {
  using namespace pref_keys;
  store.set_int(tutorial, 1);
  store.set_int(carmodels, 2);
  store.set_int(car_n(2), 1);
  store.set_int(cash, 3000);
  store.set_int(solddecal_n(2), 700);
  build();
  game::Modification& garage = *game::Modification::instance.get();
  garage.enter_garage();
  draw(kW, kH);
  // The baseline is taken inside the garage before any paint is chosen.
  eng::Texture factory = frame_;
  garage.paint_bar_open();
  auto press = [&](const std::string& path) {
    world_->find("Canvas/garage_panel/" + path)->get<eng::Button>()->press();
  };
  // The first paint and the decal go into the cart. The later paint_5 is only pressed, so what
  // shows on the car is a preview.
  press("paint_bar/paint_1");
  press("paint_bar/add_cart_purchase_btn");
  garage.decal_bar_open();
  press("decal_bar/decal_2");
  press("decal_bar/appl_charges_to_add_btn");
  world_->tick(1.0 / 60);
  draw(kW, kH);
  save("garage_decal_bar.png");
  garage.paint_bar_open();
  press("paint_bar/paint_5");
  // One tick is all the preview gets before the draw, which is what "at once" means here.
  world_->tick(1.0 / 60);
  draw(kW, kH);
  save("garage_paint_bar.png");
  int redder = 0;
  for (std::size_t i = 0; i + 3 < frame_.rgba.size(); i += 4) {
    // Yellow raises red and green together: a pixel at (100, 100, 100) must exceed 160 red and 130
    // green.
    if (frame_.rgba[i] > factory.rgba[i] + 60 && frame_.rgba[i + 1] > factory.rgba[i + 1] + 30) ++redder;
  }
  EXPECT_GT(redder, kW * kH / 80) << "the yellow preview is on the car";
}

}  // namespace
