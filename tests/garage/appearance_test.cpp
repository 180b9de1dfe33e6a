// Paints and decals on the cars' shared body materials, and the stored look
// put back from the profile.
#include <gtest/gtest.h>

#include <string>

#include "game/art/art.h"
#include "game/garage/car_appearance.h"
#include "garage_fixture.h"

namespace {

namespace g = game::garage;
namespace art = game::art;
using garage_test::FreshProfile;

// Checks the three colour slots and the main texture of a car's body material after paints and
// decals are applied, restored or settled. Expected colours are looked up in the palette and the
// car specs, so editing a colour there does not break these tests. Parameterised tests walk the
// paints, decals and stored looks, and the rest cover single rules. The materials are
// process-wide, so each test builds on FreshProfile, which resets the looks before and after it.
// The palette helper takes only valid paint numbers, 0 to 17.
const art::Paint& palette(int c) { return art::paint_palette()[static_cast<std::size_t>(c)]; }

eng::Color slot(int car, std::string_view name) { return g::body_material(car)->get_color(name); }

void expect_paint(int car, eng::Color main, eng::Color out, eng::Color in, const std::string& what) {
  EXPECT_EQ(slot(car, "_Color"), main) << what;
  EXPECT_EQ(slot(car, "_ColOut"), out) << what;
  EXPECT_EQ(slot(car, "_ColIn"), in) << what;
}

class Paints : public FreshProfile, public ::testing::WithParamInterface<int> {};

// Paint 0 puts the factory colour in the first two slots, 1 to 11 put their main colour in both,
// and all of these take the inner colour of paint 1. Only 12 to 17 bring three colours of their
// own.
TEST_P(Paints, SetTheThreeColourSlotsOfTheCarsMaterial) {
  const int c = GetParam();
  const int car = 2;
  ASSERT_TRUE(g::apply_paint(car, c));
  const eng::Color factory = art::find_car_spec(g::car_name(car))->factory;
  if (c == 0) {
    expect_paint(car, factory, factory, palette(1).in, "factory");
  } else if (c <= 11) {
    expect_paint(car, palette(c).main, palette(c).main, palette(1).in, "solid " + std::to_string(c));
  } else {
    expect_paint(car, palette(c).main, palette(c).out, palette(c).in, "two-tone " + std::to_string(c));
  }
}

// The upper bound of Range is exclusive, so this gives 0 to 17.
INSTANTIATE_TEST_SUITE_P(AllEighteen, Paints, ::testing::Range(0, 18),
                         [](const auto& info) { return "paint_" + std::to_string(info.param); });

TEST_F(FreshProfile, PaintsOutOfRangeChangeNothing) {
  // A known paint goes on first, so that a refused one can be seen to leave it in place.
  g::apply_paint(5, 3);
  for (int c : {-1, 18, 99}) {
    EXPECT_FALSE(g::apply_paint(5, c)) << c;
    EXPECT_EQ(slot(5, "_Color"), palette(3).main) << c;
  }
  // The roster runs from 0 to 13, so 14 is the first index without a car.
  EXPECT_FALSE(g::apply_paint(14, 1));
}

TEST_F(FreshProfile, EveryCopyOfACarSharesItsBodyMaterial) {
  EXPECT_EQ(g::body_material(4), g::body_material(4));
  EXPECT_NE(g::body_material(4), g::body_material(5));
  EXPECT_EQ(g::body_material(4)->name, "car_body/gt89");
}

struct DecalCase {
  int car, decal;
  bool shows;
};

// Cars 1 to 5 take the listed decals 0 to 5 and 9 to 11, but refuse 6, 8 and 12. The other cars
// refuse even decal 0.
const DecalCase kDecals[] = {
    {1, 0, true},  {1, 1, true},  {1, 5, true},   {2, 3, true},  {3, 9, true},  {4, 10, true}, {5, 11, true},
    {5, 6, false}, {5, 8, false}, {5, 12, false}, {7, 1, false}, {7, 0, false}, {0, 1, false}, {13, 2, false},
};

class Decals : public FreshProfile, public ::testing::WithParamInterface<DecalCase> {};

TEST_P(Decals, ReplaceTheMainTextureOnlyForCarsOneToFive) {
  const DecalCase& c = GetParam();
  auto before = g::body_material(c.car)->main_texture();
  EXPECT_EQ(g::apply_decal(c.car, c.decal), c.shows);
  auto after = g::body_material(c.car)->main_texture();
  if (!c.shows) {
    EXPECT_EQ(after, before);
    return;
  }
  const std::string key(art::find_car_spec(g::car_name(c.car))->key);
  // The blank texture has one name for all cars, while the others carry the car's key: decal 9 on
  // car 3 is decal/mini/9.
  EXPECT_EQ(after->name, c.decal == 0 ? "decal/blank" : "decal/" + key + "/" + std::to_string(c.decal));
}

INSTANTIATE_TEST_SUITE_P(Cars, Decals, ::testing::ValuesIn(kDecals), [](const auto& info) {
  return "car_" + std::to_string(info.param.car) + "_decal_" + std::to_string(info.param.decal);
});

struct StoredLook {
  // Also used as the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  std::string name;
  std::string gariname;
  int gariclor, garidecal;
  int painted_car;  // -1: nothing restored
  bool decal_restored;
};

// Paint and decal are restored independently. A stored paint of 18 is dropped while decal 1 still
// goes on, and decal 7 is dropped while paint 4 still does.
const StoredLook kStored[] = {
    {"fresh_profile", "", 0, 0, -1, false},
    {"golf_blue_flames", "vw_golf_2011_final offline 1_2", 3, 2, 2, true},
    {"mustang_two_tone_halloween", "Mustang_final", 13, 10, 5, true},
    {"supra_paint_no_decal_set", "Supra_modify", 8, 3, 7, false},
    {"unknown_name", "batmobile", 3, 2, -1, false},
    {"paint_out_of_range", "fiat_final_ofline 1_1", 18, 1, -1, true},
    {"negative_paint", "fiat_final_ofline 1_1", -2, 1, -1, true},
    {"decal_out_of_range", "fiat_final_ofline 1_1", 4, 7, 1, false},
    {"decal_far_out_of_range", "fiat_final_ofline 1_1", 4, 1000, 1, false},
};

class Restore : public FreshProfile, public ::testing::WithParamInterface<StoredLook> {};

TEST_P(Restore, PutsThePaintAndDecalOnTheNamedCarOnly) {
  const StoredLook& s = GetParam();
  store.set_string(pref_keys::gariname, s.gariname);
  set(pref_keys::gariclor, s.gariclor);
  set(pref_keys::garidecal, s.garidecal);
  auto painted = g::restore_paint();
  auto decaled = g::restore_decal();
  EXPECT_EQ(painted.value_or(-1), s.painted_car);
  EXPECT_EQ(decaled.has_value(), s.decal_restored);
  // Goes through the whole roster, so a look put on the wrong car fails as well as one that is
  // missing.
  for (int car = 0; car < 14; ++car) {
    const bool named = car == g::roster_index_of(s.gariname);
    const eng::Color factory = art::find_car_spec(g::car_name(car))->factory;
    // The palette is read only when a paint was restored, because stored values such as -2 and 18
    // are no valid index into it.
    if (named && painted) {
      EXPECT_EQ(slot(car, "_Color"), palette(s.gariclor).main) << car;
    } else {
      EXPECT_EQ(slot(car, "_Color"), factory) << car << " keeps its factory paint";
    }
    auto texture = g::body_material(car)->main_texture();
    // Decal 0 is the blank texture, so restoring it looks the same as having no decal.
    const bool expect_decal = named && decaled && s.garidecal != 0;
    EXPECT_EQ(texture->name != "decal/blank", expect_decal) << car;
  }
}

INSTANTIATE_TEST_SUITE_P(Stored, Restore, ::testing::ValuesIn(kStored),
                         [](const auto& info) { return info.param.name; });

TEST_F(FreshProfile, ARestoredTwoTonePaintLooksAsTheShopShowedIt) {
  g::apply_paint(2, 12);
  const eng::Color out = slot(2, "_ColOut"), in = slot(2, "_ColIn");
  // Clears the paint from the material, so the colours checked below can come only from the
  // restore.
  g::reset_all_looks();
  store.set_string(pref_keys::gariname, g::car_name(2));
  set(pref_keys::gariclor, 12);
  ASSERT_TRUE(g::restore_paint());
  EXPECT_EQ(slot(2, "_ColOut"), out);
  EXPECT_EQ(slot(2, "_ColIn"), in);
  EXPECT_EQ(out, palette(12).out);
}

TEST_F(FreshProfile, SettlingACarDropsAPreviewAndKeepsTheStoredLook) {
  store.set_string(pref_keys::gariname, g::car_name(3));
  set(pref_keys::gariclor, 5);
  set(pref_keys::garidecal, 1);
  g::apply_paint(3, 9);  // previewed, not bought
  g::apply_paint(4, 2);  // previewed on another car
  g::apply_decal(4, 3);
  // Car 3 is the one named in the profile, so it goes back to paint 5 and decal 1; car 4 is not,
  // so it returns to its factory look.
  g::settle_look(3);
  g::settle_look(4);
  EXPECT_EQ(slot(3, "_Color"), palette(5).main);
  EXPECT_EQ(g::body_material(3)->main_texture()->name, "decal/mini/1");
  EXPECT_EQ(slot(4, "_Color"), art::find_car_spec(g::car_name(4))->factory);
  EXPECT_EQ(g::body_material(4)->main_texture()->name, "decal/blank");
}

}  // namespace
