// The generated art means what the game needs: every roster car has paintable
// bodies and spinning wheels sized by class, meshes are sound, pictures have
// their sizes and differ where they should, sounds last as long as they must
// and are not silent, and everything comes out the same every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "engine/core/world.h"
#include "engine/media/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/vehicle/mesh_slot.h"
#include "game/art/art.h"
#include "game/art/canvas.h"
#include "game/art/car_far_model.h"
#include "game/art/car_meshes.h"
#include "game/art/synth.h"
#include "tests/support/expected_errors.h"

namespace art = game::art;
using eng::Mesh;
using eng::Vec3;

namespace {

// Tests in this suite share the art registered in the process-wide libraries, so they look meshes,
// textures and clips up by name and treat them as read-only. The canvas test at the end is a plain
// TEST and does without this set-up.
struct ArtTest : ::testing::Test {
  // GoogleTest runs this once before the suite's first test, not before each one, so the cost of
  // generating the art is paid a single time. GenerationIsDeterministic calls build_art() again on
  // purpose.
  static void SetUpTestSuite() { art::build_art(); }
};

// Root mean square, the average level of a clip: samples 0.5 and -0.5 give 0.5 although their
// plain mean is 0. The sum is kept in double so that adding many small squares loses little
// precision.
double rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  // An empty clip counts as level 0, which fails the "is silent" check instead of dividing by
  // zero.
  return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}

// Problems of a mesh as text (empty when sound): index range, unit normals,
// watertight (every edge, with positions welded, met once in each direction)
// and wound outwards (counter-clockwise from outside, as the renderer keeps faces).
std::string mesh_problems(const Mesh& m) {
  // The checks run in order and the first failure is returned. This one guarantees that the loop
  // below, which steps by three, can read a full triangle each time.
  if (m.indices.empty() || m.indices.size() % 3) return "no whole triangles";
  // Must stay ahead of the edge loop, which uses the indices to reach into the vertices without
  // checking them.
  for (std::uint32_t i : m.indices) {
    if (i >= m.vertices.size()) return "index out of range";
  }
  for (const eng::Vertex& v : m.vertices) {
    if (std::abs(v.normal.length() - 1) > 1e-3f) return "normal not unit length";
  }
  // Welds positions by rounding to thousandths: x = 0.1234 becomes 123. Vertices that are split
  // because their normals or colours differ then count as one point. Two nearly equal positions on
  // either side of a rounding step, such as 0.0004 and 0.0006, get different keys, so corners
  // meant to meet should be computed alike.
  auto key = [](Vec3 p) { return std::tuple{std::lround(p.x * 1e3), std::lround(p.y * 1e3), std::lround(p.z * 1e3)}; };
  std::map<std::pair<decltype(key({})), decltype(key({}))>, int> edges;
  double volume = 0;
  for (std::size_t t = 0; t < m.indices.size(); t += 3) {
    const Vec3 p[3] = {m.vertices[m.indices[t]].position, m.vertices[m.indices[t + 1]].position,
                       m.vertices[m.indices[t + 2]].position};
    // Signed volume of the tetrahedron between the triangle and the origin. Over a closed surface
    // these add up to the enclosed volume wherever the origin lies; for an open one the sum means
    // nothing, so it is judged only after the closedness check.
    volume += eng::dot(p[0], eng::cross(p[1], p[2])) / 6.0;
    for (int e = 0; e < 3; ++e) {
      auto a = key(p[e]), b = key(p[(e + 1) % 3]);
      // An edge whose ends weld to one point has no direction. In a sliver with corners a, a, b
      // the two remaining edges run a to b and b to a and cancel out, so slivers do not make a
      // mesh count as open.
      if (a == b) continue;
      // Each triangle adds one to its edge's own direction and takes one from the reverse. A
      // neighbour that runs along the edge the other way brings both back to zero; an open border
      // leaves +1 and -1, and a neighbour wound the wrong way leaves +2 and -2. Equal numbers each
      // way also balance, so solids that touch along an edge pass.
      ++edges[{a, b}];
      --edges[{b, a}];
    }
  }
  for (const auto& [edge, balance] : edges) {
    if (balance != 0) return "not closed";
  }
  // Counter-clockwise from outside in the renderer's left-handed frame: the
  // right-hand rule then turns each face's signed volume negative.
  if (volume >= 0) return "wound inwards";
  // Submeshes must follow one another from index 0 in list order: ranges of 36 and 24 indices have
  // to start at 0 and 36 and reach 60. An overlap is reported as a gap too, since the start
  // differs from what is covered so far.
  std::uint32_t covered = 0;
  for (const eng::Submesh& s : m.submeshes) {
    if (s.first_index != covered) return "submeshes leave a gap";
    covered += s.index_count;
  }
  // A mesh without submeshes is accepted; the cover rule applies only once there is at least one.
  if (!m.submeshes.empty() && covered != m.indices.size()) return "submeshes do not cover the indices";
  return {};
}

// The box around body and glass together, since neither part alone need reach the car's full
// extent. Lights and wheels are left out. Both meshes are dereferenced unchecked, so the car's art
// must have been built.
eng::Bounds car_bounds(const art::CarSpec& car) {
  auto body = eng::MeshLibrary::instance().find("car_body/" + std::string(car.key))->bounds();
  auto glass = eng::MeshLibrary::instance().find("car_glass/" + std::string(car.key))->bounds();
  return {{std::min(body.min.x, glass.min.x), std::min(body.min.y, glass.min.y), std::min(body.min.z, glass.min.z)},
          {std::max(body.max.x, glass.max.x), std::max(body.max.y, glass.max.y), std::max(body.max.z, glass.max.z)}};
}

TEST_F(ArtTest, EveryRosterCarHasAPaintableBodyWheelsGlassAndLights) {
  // These strings are matched exactly, odd spellings, spaces and capitals included.
  const std::set<std::string_view> names{"Mercedes_bens_sls_amg_Car_modify",
                                         "fiat_final_ofline 1_1",
                                         "vw_golf_2011_final offline 1_2",
                                         "mini_Cooper_final_offline_3",
                                         "toyota_89gt_final_ofline 1",
                                         "lancer_sedan_2",
                                         "Supra_modify",
                                         "Mustang_final",
                                         "mercedes_compressor_sports_3",
                                         "ferrari_sports_4",
                                         "bugati_cheron_sports_05",
                                         "jeep_suv_01",
                                         "vigo_suv_02",
                                         "rangrover_suv_03"};
  // An assertion rather than an expectation, because the loop below indexes the first six entries
  // directly.
  ASSERT_EQ(art::car_specs().size(), 14u);
  // The garage's roster: the tutorial car first, then the five cars with decal sets.
  const char* roster_start[6] = {"sls", "fiat", "golf", "mini", "gt89", "mustang"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(art::car_specs()[static_cast<std::size_t>(i)].key, roster_start[i]);
    // False for the first car and true for the next five. PicturesHaveTheirSizes counts five decal
    // cars in the whole roster, so a change here has to agree with that count.
    EXPECT_EQ(art::car_specs()[static_cast<std::size_t>(i)].carries_decals, i >= 1);
  }
  // Holds pointers, so two cars that shared one material object would leave the set short of 14.
  std::set<std::shared_ptr<eng::Material>> materials;
  for (const art::CarSpec& car : art::car_specs()) {
    SCOPED_TRACE(car.object_name);
    EXPECT_TRUE(names.count(car.object_name));
    // Comparing addresses also shows that names are unique: if two cars had the same name, the
    // lookup could return only one of them and the other would fail. With 14 cars and 14 allowed
    // names, every name is therefore taken exactly once.
    EXPECT_EQ(art::find_car_spec(car.object_name), &car);
    EXPECT_EQ(art::find_car_spec(car.key), &car);
    const std::string key(car.key);
    auto body = eng::MeshLibrary::instance().find("car_body/" + key);
    ASSERT_TRUE(body);
    std::set<int> zones;
    bool mapped = false;
    for (const eng::Vertex& v : body->vertices) {
      zones.insert(v.paint_zone);
      mapped = mapped || v.uv.x > 0.5f;
    }
    // Set equality works both ways: a missing zone fails, and so does a vertex with a zone outside
    // 0 to 2.
    EXPECT_EQ(zones, (std::set<int>{0, 1, 2}));
    EXPECT_TRUE(mapped) << "decals need uvs";
    for (const char* part : {"car_glass/", "car_lights/"})
      EXPECT_TRUE(eng::MeshLibrary::instance().find(part + key)) << part;
    auto wheel = eng::MeshLibrary::instance().find("car_wheel/" + key);
    ASSERT_TRUE(wheel);
    EXPECT_EQ(wheel->submeshes.size(), 2u);  // tyre and rim
    // The wheel mesh must be centred on y = 0 and be as tall as twice its radius, so a radius of
    // 0.35 needs a height of 0.70. An off-centre mesh would wobble as it turns.
    const eng::Bounds wb = wheel->bounds();
    EXPECT_NEAR(wb.center().y, 0, 1e-3f) << "spins about its own axle";
    EXPECT_NEAR(wb.size().y / 2, car.wheel_radius, 1e-3f);

    auto material = art::material("car_body/" + key);
    ASSERT_TRUE(material);
    EXPECT_EQ(material->shader, eng::kCarBodyShader);
    // Before any repaint the outer colour is the car's factory colour and the inner one is white.
    EXPECT_EQ(material->get_color("_ColOut"), car.factory);
    EXPECT_EQ(material->get_color("_ColIn"), eng::Color::white());
    EXPECT_TRUE(material->main_texture());
    materials.insert(material);
  }
  EXPECT_EQ(materials.size(), 14u) << "each car has its own body material";
}

TEST_F(ArtTest, EveryMeshIsClosedWithValidIndicesAndUnitNormals) {
  std::vector<std::string> names;
  for (const art::CarSpec& car : art::car_specs()) {
    for (const char* part : {"car_body/", "car_glass/", "car_lights/", "car_wheel/", "car_body_lod/", "car_wheel_lod/"})
      names.push_back(part + std::string(car.key));
  }
  for (const char* kit :
       {"kit/road_straight", "kit/road_curve", "kit/barrier", "kit/half_barrier", "kit/cone", "kit/wall",
        "kit/parking_bay", "kit/flag", "kit/building_0", "kit/building_1", "kit/building_2", "kit/tree", "kit/pine",
        "kit/ramp", "kit/lift", "kit/spikes", "kit/ground"}) {
    names.push_back(kit);
  }
  for (const std::string& name : names) {
    auto mesh = eng::MeshLibrary::instance().find(name);
    ASSERT_TRUE(mesh) << name;
    // The name stored in the mesh must equal its library key, since the tests of the attached
    // visuals read that name to tell which model is showing.
    EXPECT_EQ(mesh->name, name);
    // Comparing the text with an empty string, instead of testing a bool, makes a failure print
    // which problem was found.
    EXPECT_EQ(mesh_problems(*mesh), "") << name;
  }
}

TEST_F(ArtTest, CarsDifferInSizeByClass) {
  std::map<art::CarClass, std::vector<eng::Bounds>> by_class;
  for (const art::CarSpec& car : art::car_specs()) by_class[car.car_class].push_back(car_bounds(car));
  // Starts far below any real size, as min_of starts far above, so the first car replaces the
  // starting value.
  auto max_of = [](const std::vector<eng::Bounds>& v, auto f) {
    float m = -1e9f;
    for (auto& b : v) m = std::max(m, f(b));
    return m;
  };
  auto min_of = [](const std::vector<eng::Bounds>& v, auto f) {
    float m = 1e9f;
    for (auto& b : v) m = std::min(m, f(b));
    return m;
  };
  // Height is the top of the box above y = 0, not the box's own height, so the clearance under the
  // body counts as part of it.
  auto height = [](const eng::Bounds& b) { return b.max.y; };
  auto length = [](const eng::Bounds& b) { return b.size().z; };
  using C = art::CarClass;
  // Has to come before the lookups below: operator[] would quietly add a missing class with an
  // empty list, for which min_of gives 1e9 and max_of gives -1e9, and the comparisons would pass
  // with no car measured.
  ASSERT_EQ(by_class.size(), 4u);
  // The lowest car of one class is set against the tallest of the other, so the two ranges may not
  // overlap at all; comparing averages would be weaker.
  EXPECT_GT(min_of(by_class[C::suv], height), max_of(by_class[C::hatchback], height));
  EXPECT_GT(min_of(by_class[C::hatchback], height), max_of(by_class[C::sports], height));
  EXPECT_GT(min_of(by_class[C::sedan], length), max_of(by_class[C::hatchback], length));
  // Real car sizes, roughly.
  for (const art::CarSpec& car : art::car_specs()) {
    const eng::Bounds b = car_bounds(car);
    EXPECT_NEAR(b.size().z, car.length, 0.05f) << car.key;
    EXPECT_NEAR(b.max.y, car.height, 0.05f) << car.key;
    EXPECT_GT(b.min.y, 0.05f) << car.key << " the body clears the ground";
  }
}

// A whole car (body, glass, lights and four wheels) stays within what a grid of
// eight cars can afford, and the far model costs a fraction of the near one.
TEST_F(ArtTest, CarsKeepToTheirTriangleBudgetAndTheFarModelIsMuchSmaller) {
  // A missing mesh counts as zero triangles instead of crashing the test.
  auto triangles = [](const std::string& name) {
    auto mesh = eng::MeshLibrary::instance().find(name);
    return mesh ? mesh->triangle_count() : std::size_t{0};
  };
  for (const art::CarSpec& car : art::car_specs()) {
    SCOPED_TRACE(car.key);
    const std::string key(car.key);
    // The wheel mesh counts four times because a car draws it four times. For example, a body of
    // 1200, glass and lights of 100 each and wheels of 200 make 2200, within the 2500 limit, and
    // the far model may then have at most 550.
    const auto full = triangles("car_body/" + key) + triangles("car_glass/" + key) + triangles("car_lights/" + key) +
                      4 * triangles("car_wheel/" + key);
    const auto far = triangles("car_body_lod/" + key) + 4 * triangles("car_wheel_lod/" + key);
    EXPECT_GT(full, 800u) << "a shaped model, not a box with a cabin";
    EXPECT_LE(full, 2500u);
    // Without this check a car with no far model at all would pass the next line, as 0 * 4 is
    // below any budget.
    EXPECT_GT(far, 0u);
    EXPECT_LE(far * 4, full);
    // The far model stands where the near one does.
    const eng::Bounds near_bounds = car_bounds(car);
    const eng::Bounds far_bounds = eng::MeshLibrary::instance().find("car_body_lod/" + key)->bounds();
    EXPECT_NEAR(far_bounds.size().z, near_bounds.size().z, 0.06f);
    EXPECT_NEAR(far_bounds.max.y, near_bounds.max.y, 0.06f);
  }
}

// The wheels show under arches cut into the body's side, not under a flat sill.
TEST_F(ArtTest, WheelsSitUnderArchesCutIntoTheBody) {
  for (const art::CarSpec& car : art::car_specs()) {
    SCOPED_TRACE(car.key);
    const std::vector<eng::Vec2> outline = art::body_side_outline(car);
    const auto wheels = art::wheel_positions(car);
    // The underside over the front axle rises well above the sill line.
    const float axle_x = wheels[0].z + car.length / 2;
    float under_axle = 0;
    // Only the second half of the outline is searched, where the underside lies. A roof or bonnet
    // point above the axle in the first half would satisfy the height check without any arch.
    for (std::size_t i = outline.size() / 2; i < outline.size(); ++i) {
      // Takes the highest point within 0.02 of the axle. If the outline has no point there, the
      // height stays 0 and the check below fails. With a wheel radius of 0.35 the arch must rise
      // above 0.525.
      if (std::abs(outline[i].x - axle_x) < 0.02f) under_axle = std::max(under_axle, outline[i].y);
    }
    EXPECT_GT(under_axle, car.wheel_radius * 1.5f);
  }
}

TEST_F(ArtTest, FlagsDifferByCountryAndUnknownCodesGetTheNeutralFlag) {
  ASSERT_GE(art::flag_codes().size(), 40u);
  // Holds whole pixel buffers, so two flags count as alike only when every byte matches; insert()
  // then reports false for the second one.
  std::set<std::vector<std::uint8_t>> seen;
  for (const std::string& code : art::flag_codes()) {
    auto flag = art::flag(code);
    ASSERT_TRUE(flag) << code;
    EXPECT_EQ(flag->name, "flag/" + code);
    EXPECT_TRUE(seen.insert(flag->ready().rgba).second) << code << " looks like another flag";
  }
  auto neutral = art::flag("none");
  ASSERT_TRUE(neutral);
  // The neutral flag must not look like any country's, or a player with an unknown code would seem
  // to come from there.
  EXPECT_FALSE(seen.count(neutral->ready().rgba));
  for (const char* unknown : {"", "XX", "zz", "GBR", "g"})
    EXPECT_EQ(art::flag(unknown), art::texture("flag/none")) << unknown;
  // Compares the returned handles, not the pixels: lower and upper case must lead to the same
  // texture object.
  EXPECT_EQ(art::flag("de"), art::flag("DE"));
  // A few flags by their main colour, read at the centre of a band.
  auto centre_of = [](const std::string& code, float fx, float fy) {
    auto t = art::flag(code);
    // fx and fy are fractions from the top left, while pixel rows count upwards from the bottom,
    // hence 1 - fy: 0.1 reads a row nine tenths of the way up. An fy of 0 would give the height
    // itself, one past the last row, so pass values above 0.
    return t->pixel(static_cast<int>(fx * static_cast<float>(t->width)),
                    static_cast<int>((1 - fy) * static_cast<float>(t->height)));
  };
  EXPECT_GT(centre_of("JP", 0.5f, 0.5f).r, 0.6f);
  EXPECT_LT(centre_of("JP", 0.5f, 0.5f).g, 0.2f);
  EXPECT_LT(centre_of("DE", 0.5f, 0.1f).r, 0.2f);  // black top band
  EXPECT_GT(centre_of("FR", 0.1f, 0.5f).b, 0.5f);  // blue at the hoist
}

TEST_F(ArtTest, PicturesHaveTheirSizes) {
  struct Expect {
    std::string name;
    int w, h;
  };
  std::vector<Expect> expected{{"decal/blank", art::kDecalSize, art::kDecalSize},
                               {"ui/splash", art::kScreenWidth, art::kScreenHeight},
                               {"ui/loading", art::kScreenWidth, art::kScreenHeight},
                               {"flag/none", art::kFlagWidth, art::kFlagHeight}};
  for (const std::string& g : art::driver_genders()) {
    for (int n = 0; n < 6; ++n)
      expected.push_back({"driver/" + g + "/" + std::to_string(n), art::kDriverSize, art::kDriverSize});
  }
  for (int c = 0; c < 18; ++c) expected.push_back({"icon/paint/" + std::to_string(c), art::kIconSize, art::kIconSize});
  int decal_cars = 0;
  for (const art::CarSpec& car : art::car_specs()) {
    const std::string key(car.key);
    expected.push_back({"card/" + key, art::kCardWidth, art::kCardHeight});
    // Decal icon 0 is expected for every car, even one without decals, so it is added before the
    // early continue.
    expected.push_back({"icon/decal/" + key + "/0", art::kIconSize, art::kIconSize});
    if (!car.carries_decals) {
      // A car without decals must not have a decal texture registered, so the lookup has to come
      // back empty.
      EXPECT_FALSE(art::texture("decal/" + key + "/1")) << key;
      continue;
    }
    ++decal_cars;
    // Decal numbers skip from 5 to 9. Each of the eight needs both a full texture and an icon, so
    // a decal car adds 16 entries here.
    for (int d : {1, 2, 3, 4, 5, 9, 10, 11}) {
      expected.push_back({"decal/" + key + "/" + std::to_string(d), art::kDecalSize, art::kDecalSize});
      expected.push_back({"icon/decal/" + key + "/" + std::to_string(d), art::kIconSize, art::kIconSize});
    }
  }
  EXPECT_EQ(decal_cars, 5);
  for (const Expect& e : expected) {
    auto t = art::texture(e.name);
    ASSERT_TRUE(t) << e.name;
    EXPECT_EQ(t->name, e.name);
    EXPECT_EQ(t->width, e.w) << e.name;
    EXPECT_EQ(t->height, e.h) << e.name;
    EXPECT_TRUE(t->ready().is_consistent()) << e.name;
  }
  // The six pictures of a set are six different drivers.
  for (const std::string& g : art::driver_genders()) {
    std::set<std::vector<std::uint8_t>> faces;
    for (int n = 0; n < 6; ++n) faces.insert(art::texture("driver/" + g + "/" + std::to_string(n))->ready().rgba);
    EXPECT_EQ(faces.size(), 6u) << g;
  }
  EXPECT_FALSE(art::driver_picture("robot", 0));
  // Valid numbers are 0 to 5, so 6 is the first past the end; both bad arguments give a null
  // result, not a substitute picture.
  EXPECT_FALSE(art::driver_picture("male", 6));
}

TEST_F(ArtTest, TheDesktopIconIsARoundBadgeOnAClearGround) {
  // The sample points below are worked out from the side in whole-number arithmetic, so they scale
  // with the icon and stay on the same part of the badge.
  for (int side : {48, 128, 512}) {
    auto icon = art::app_icon(side);
    ASSERT_EQ(icon->width, side);
    ASSERT_EQ(icon->height, side);
    EXPECT_EQ(icon->pixel(0, 0).a, 0.0f) << side;  // a corner lies outside the disc
    EXPECT_EQ(icon->pixel(side - 1, side - 1).a, 0.0f) << side;
    // Rows count upwards, so this is 3 percent below the top edge: row 46 at side 48, 124 at 128
    // and 496 at 512.
    const eng::Color rim = icon->pixel(side / 2, side - 1 - side * 3 / 100);  // the white ring at the top
    EXPECT_GT(rim.a, 0.9f) << side;
    // A sum above 2.4 means an average above 0.8 per channel, which leaves room for edge smoothing
    // at the small size.
    EXPECT_GT(rim.r + rim.g + rim.b, 2.4f) << side;
    // 85 percent of the way up: row 40 at side 48, 108 at 128 and 435 at 512.
    const eng::Color red = icon->pixel(side / 2, side * 85 / 100);  // the disc, between ring and chequer
    EXPECT_GT(red.r, 0.6f) << side;
    EXPECT_LT(red.g, 0.3f) << side;
  }
}

TEST_F(ArtTest, CarCardsShowTheCarInItsColour) {
  for (const art::CarSpec& car : art::car_specs()) {
    auto card = art::texture("card/" + std::string(car.key));
    // Somewhere on the flank (mid-length, just under the belt line) is the paint.
    int painted = 0;
    // Only the middle third of the width is scanned, over all rows, which keeps colour at the
    // card's sides from being counted.
    for (int x = card->width / 3; x < card->width * 2 / 3; ++x) {
      for (int y = 0; y < card->height; ++y) {
        const eng::Color p = card->pixel(x, y);
        // Adds 1 for a pixel whose three channels all lie within 0.02 of the factory colour, about
        // five steps of an 8-bit channel.
        painted += std::abs(p.r - car.factory.r) < 0.02f && std::abs(p.g - car.factory.g) < 0.02f &&
                   std::abs(p.b - car.factory.b) < 0.02f;
      }
    }
    EXPECT_GT(painted, 200) << car.key;
  }
}

TEST_F(ArtTest, ClipsHaveTheirLengthsAndAreNotSilent) {
  struct Expect {
    std::string name;
    float min_length, max_length;
  };
  std::vector<Expect> expected{
      {"count_beep", 0.2f, 0.6f}, {"count_start", 0.4f, 1.5f}, {"hit", 0.1f, 1},   {"crash", 0.5f, 2.5f},
      {"win", 0.8f, 3},           {"fail", 0.8f, 3},           {"ambience", 2, 8}, {"hazard/alarm", 0.5f, 2}};
  for (const std::string& click : art::ui_click_names()) expected.push_back({"ui/" + click, 0.05f, 0.4f});
  for (const std::string& kind : art::hazard_kinds()) {
    expected.push_back({"hazard/" + kind + "_up", 0.5f, 2});
    expected.push_back({"hazard/" + kind + "_down", 0.5f, 2});
  }
  for (const art::CarSpec& car : art::car_specs()) {
    // The idle loop must last exactly one second: EnginesSoundDifferentByClass relies on it to
    // read cycles per loop as hertz.
    expected.push_back({"engine_idle/" + std::string(car.key), 1, 1});
    expected.push_back({"ignition/" + std::string(car.key), 1, 2.5f});
  }
  for (int n = 0; n < 6; ++n) expected.push_back({"music/" + std::to_string(n), 4, 12});
  for (const Expect& e : expected) {
    auto c = art::clip(e.name);
    ASSERT_TRUE(c) << e.name;
    c->ready();
    EXPECT_GE(c->length, e.min_length - 1e-3f) << e.name;
    EXPECT_LE(c->length, e.max_length + 1e-3f) << e.name;
    EXPECT_EQ(c->sample_rate, art::kClipRate) << e.name;
    EXPECT_GT(rms(c->samples), 0.01) << e.name << " is silent";
    // Picks the sample of greatest magnitude but returns it with its sign, so a trough of -0.9
    // beats a crest of 0.8; the check below therefore takes the absolute value again.
    const float peak = *std::max_element(c->samples.begin(), c->samples.end(),
                                         [](float a, float b) { return std::abs(a) < std::abs(b); });
    EXPECT_LE(std::abs(peak), 1.0f) << e.name;
  }
  // Music tracks have titles and differ.
  std::set<std::string> titles;
  for (int n = 0; n < 6; ++n) titles.insert(art::clip("music/" + std::to_string(n))->name);
  EXPECT_EQ(titles.size(), 6u);
}

TEST_F(ArtTest, LoopsJoinWithoutAClick) {
  // Across the seam the wave moves no more than it does between neighbouring
  // samples elsewhere.
  std::vector<std::string> loops{"ambience"};
  for (const art::CarSpec& car : art::car_specs()) loops.push_back("engine_idle/" + std::string(car.key));
  for (int n = 0; n < 6; ++n) loops.push_back("music/" + std::to_string(n));
  for (const std::string& name : loops) {
    const std::vector<float>& s = art::clip(name)->ready().samples;
    float biggest_step = 0;
    // The largest jump between neighbours sets the limit for the seam, so a loud, bright loop is
    // allowed a larger step than a soft one. With a biggest step of 0.05 the last and first
    // samples may differ by 0.0505.
    for (std::size_t i = 1; i < s.size(); ++i) biggest_step = std::max(biggest_step, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), biggest_step * 1.01f) << name;
  }
}

// A track is mastered dense: its drum hits do not set its level, so at the
// music setting's low default it is still heard beside the engine. Its peaks
// stand less than 9 dB over its average (a kick-led mix normalised to its
// peak stands about 15 dB over) and stay under the limiter's ceiling.
TEST_F(ArtTest, MusicIsMasteredDense) {
  for (int n = 0; n < 6; ++n) {
    const std::vector<float>& s = art::clip("music/" + std::to_string(n))->ready().samples;
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::abs(v));
    // Peak over average level in decibels: a peak of 0.9 over an rms of 0.32 gives about 8.98 dB
    // and passes, while an rms of 0.30 gives about 9.54 dB and fails.
    const double crest_db = 20 * std::log10(peak / rms(s));
    EXPECT_LT(crest_db, 9) << "music/" << n;
    EXPECT_LE(peak, 0.9f + 1e-4f) << "music/" << n;
  }
}

TEST_F(ArtTest, EnginesSoundDifferentByClass) {
  // Lower firing for SUVs than sports cars: the strongest whole-hertz partial
  // between 10 and 80 Hz of the one-second idle loop is its firing rate.
  auto firing_hz = [](const art::CarSpec& car) {
    const auto& s = art::clip("engine_idle/" + std::string(car.key))->ready().samples;
    int best_hz = 0;
    double best = -1;
    // Measures one frequency at a time by correlating the loop with a cosine and a sine. Using
    // both makes the result independent of where in its cycle the partial starts.
    for (int hz = 10; hz <= 80; ++hz) {
      double re = 0, im = 0;
      for (std::size_t i = 0; i < s.size(); ++i) {
        // Dividing by the loop's own length makes hz the number of whole cycles in the buffer,
        // whatever the sample rate. Whole cycles keep a steady partial at one frequency from
        // leaking into its neighbours.
        const double a = 2 * 3.141592653589793 * hz * static_cast<double>(i) / static_cast<double>(s.size());
        re += s[i] * std::cos(a);
        im += s[i] * std::sin(a);
      }
      // Compares squared magnitudes, which order the same as magnitudes and need no square root.
      // The strict comparison keeps the lower frequency on a tie, and the start at -1 means the
      // first one is always taken. The comma keeps both assignments under the if.
      if (re * re + im * im > best) best = re * re + im * im, best_hz = hz;
    }
    return best_hz;
  };
  // The starting values lie outside the searched range of 10 to 80 on the side that any real
  // result replaces.
  int fastest_suv = 0, slowest_sports = 1000;
  for (const art::CarSpec& car : art::car_specs()) {
    if (car.car_class == art::CarClass::suv) fastest_suv = std::max(fastest_suv, firing_hz(car));
    if (car.car_class == art::CarClass::sports) slowest_sports = std::min(slowest_sports, firing_hz(car));
  }
  // Every SUV must fire slower than every sports car, as the highest of one group is compared with
  // the lowest of the other.
  EXPECT_LT(fastest_suv, slowest_sports);
  EXPECT_NE(art::clip("engine_idle/jeep")->ready().samples, art::clip("engine_idle/ferrari")->ready().samples);
  EXPECT_NE(art::clip("ignition/fiat")->ready().samples, art::clip("ignition/rangerover")->ready().samples);
  EXPECT_LT(art::clip("ignition/ferrari")->length, art::clip("ignition/jeep")->length);
  int upward_crossings = 0;  // the idle swings through zero, it is no flat hum
  const auto& ferrari = art::clip("engine_idle/ferrari")->ready().samples;
  for (std::size_t i = 1; i < ferrari.size(); ++i) upward_crossings += ferrari[i - 1] < 0 && ferrari[i] >= 0;
  EXPECT_GT(upward_crossings, 0);
}

TEST_F(ArtTest, GenerationIsDeterministic) {
  const art::CarSpec& car = *art::find_car_spec("mustang");
  const art::CarMeshes again = art::build_car_meshes(car);
  // Compares exactly, with no tolerance, since a repeated build must give the same floats. It
  // covers indices, positions and paint zones; normals, uvs and colours are not compared. The size
  // check first keeps the loop within both vertex lists.
  auto same_mesh = [](const Mesh& a, const Mesh& b) {
    if (a.vertices.size() != b.vertices.size() || a.indices != b.indices) return false;
    for (std::size_t i = 0; i < a.vertices.size(); ++i) {
      if (!(a.vertices[i].position == b.vertices[i].position) || a.vertices[i].paint_zone != b.vertices[i].paint_zone)
        return false;
    }
    return true;
  };
  EXPECT_TRUE(same_mesh(*again.body, *eng::MeshLibrary::instance().find("car_body/mustang")));
  // From here each generator is called directly and its fresh result is compared with the copy
  // registered by build_art(), byte for byte or sample for sample.
  EXPECT_EQ(art::flag_picture("BR")->rgba, art::flag("BR")->ready().rgba);
  EXPECT_EQ(art::driver_picture("other", 4)->rgba, art::texture("driver/other/4")->ready().rgba);
  EXPECT_EQ(art::decal_picture(car, 10)->rgba, art::texture("decal/mustang/10")->ready().rgba);
  EXPECT_EQ(art::music_track(3)->samples, art::clip("music/3")->ready().samples);
  EXPECT_EQ(art::engine_idle_clip(car)->samples, art::clip("engine_idle/mustang")->ready().samples);
  // A second build changes nothing.
  auto before = art::clip("crash");
  art::build_art();
  // Compares handles, not sound data: the second build must leave the same clip object registered,
  // so that handles taken earlier still refer to the current one.
  EXPECT_EQ(art::clip("crash"), before);
}

TEST_F(ArtTest, RoadsFollowTheirCentreLineWithKerbsAndDashedLines) {
  art::RoadStyle style;
  style.width = 10;
  style.dash = 2;
  auto road = art::build_road("test/road", {{0, 0, 0}, {0, 0, 40}}, style);
  // The order matters to the lookups below: submesh 1 holds the kerbs and submesh 2 the painted
  // lines.
  ASSERT_EQ(road->submeshes.size(), 3u);
  EXPECT_EQ(mesh_problems(*road), "");
  const eng::Bounds b = road->bounds();
  // The style's width covers the roadway only; a kerb is added on each side.
  EXPECT_NEAR(b.size().x, 10 + 2 * style.kerb_width, 1e-3f);
  EXPECT_NEAR(b.size().z, 40, 1e-3f);
  // Kerb blocks alternate red and white; every painted line piece is a box (12 triangles, 36 indices).
  std::set<std::tuple<float, float, float>> kerb_colours;
  const eng::Submesh kerbs = road->submeshes[1];
  // Walks the indices, not the vertices, so only colours that the kerb triangles really use are
  // collected.
  for (std::uint32_t i = kerbs.first_index; i < kerbs.first_index + kerbs.index_count; ++i) {
    const eng::Color c = road->vertices[road->indices[i]].color;
    kerb_colours.insert({c.r, c.g, c.b});
  }
  EXPECT_EQ(kerb_colours.size(), 2u);
  const eng::Submesh lines = road->submeshes[2];
  const std::size_t line_boxes = lines.index_count / 36;
  // Two solid edge lines and one dashed centre line of 40 m / (2 + 2) m.
  EXPECT_EQ(line_boxes, 2u + 10u);

  // A full turn brings the road back to its starting point, where it must still form a closed,
  // outward-wound mesh.
  auto loop = art::build_road("test/loop", art::arc_points({}, 30, 0, 360, 24), {10, 1, 2, 3, true});
  EXPECT_EQ(mesh_problems(*loop), "");
}

TEST_F(ArtTest, AStraightEvenStretchOfRoadIsBuiltAsOnePieceHoweverFinelyItsLineIsSampled) {
  auto line_along_z = [](int points, float rise) {
    std::vector<eng::Vec3> line;
    for (int i = 0; i < points; ++i) {
      // u runs from 0 to 1 over the points, so at least two are needed, or the division would be
      // by zero.
      const float u = static_cast<float>(i) / static_cast<float>(points - 1);
      // Height grows with u squared, so the slope changes at every point. With a rise of 4 the
      // middle of the line is at height 1, where a straight ramp would be at 2. A rise of 0 gives
      // a flat, straight line.
      line.push_back({0, rise * u * u, 40 * u});
    }
    return line;
  };
  const auto ends = art::build_road("test/ends", line_along_z(2, 0));
  const auto sampled = art::build_road("test/sampled", line_along_z(11, 0));
  EXPECT_EQ(mesh_problems(*sampled), "");
  // The nine points between the ends add nothing to a straight, level line, so 11 points must cost
  // the same as 2.
  EXPECT_EQ(sampled->triangle_count(), ends->triangle_count());
  EXPECT_NEAR(sampled->bounds().size().z, 40, 1e-3f);
  // A line that curves up keeps its points: the road follows it.
  const auto hill = art::build_road("test/hill", line_along_z(11, 4));
  EXPECT_EQ(mesh_problems(*hill), "");
  EXPECT_GT(hill->triangle_count(), ends->triangle_count());
  EXPECT_NEAR(hill->bounds().max.y, 4 + 0.06f, 1e-3f);  // the kerb tops at the far end
}

// A car far from the camera shows its far model, and its full one again as the
// camera comes back, without flickering on the border between them.
TEST_F(ArtTest, ACarFarFromTheCameraShowsItsFarModel) {
  eng::World world;
  eng::GameObject& camera = world.create("camera");
  camera.set_tag("MainCamera");
  camera.add<eng::Camera>();
  eng::GameObject& car = world.create("car");
  ASSERT_TRUE(art::attach_car_visuals(car, "jeep_suv_01"));
  auto body_mesh = [&] { return car.find("body")->get<eng::MeshRenderer>()->mesh->name; };
  auto wheel_mesh = [&] { return car.find("wheel_rl")->get<eng::MeshRenderer>()->mesh->name; };
  auto glass_shown = [&] { return car.find("body/glass")->get<eng::MeshRenderer>()->enabled(); };
  const struct {
    float distance;
    bool far;
  } steps[] = {{10, false}, {50, false}, {80, true}, {50, true}, {30, false}, {50, false}};
  // The steps depend on their order, as each starts from the state the last one left. At 50 the
  // car shows its near model when coming from 10 or 30 but keeps its far model when coming from
  // 80. The switch to far thus lies between 50 and 80, and the switch back between 30 and 50.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.distance);
    camera.transform().set_position({0, 2, -step.distance});
    // One tick after the move must be enough for the switch, in both directions.
    world.tick(1.0 / 60);
    EXPECT_EQ(car.get<art::CarFarModel>()->showing_far(), step.far);
    EXPECT_EQ(body_mesh(), step.far ? "car_body_lod/jeep" : "car_body/jeep");
    EXPECT_EQ(wheel_mesh(), step.far ? "car_wheel_lod/jeep" : "car_wheel/jeep");
    // The far model has no glass of its own, so the near glass has to be hidden with the near body
    // and return with it.
    EXPECT_EQ(glass_shown(), !step.far);
  }
}

TEST_F(ArtTest, CarVisualsAttachBodyAndFourWheels) {
  eng::World world;
  eng::GameObject& car = world.create("car");
  ASSERT_TRUE(art::attach_car_visuals(car, "Mustang_final"));
  auto* body = car.find("body")->get<eng::MeshRenderer>();
  ASSERT_TRUE(body);
  EXPECT_EQ(body->mesh->name, "car_body/mustang");
  EXPECT_EQ(body->materials.front(), art::material("car_body/mustang"));
  for (const char* w : {"wheel_fl", "wheel_fr", "wheel_rl", "wheel_rr"}) {
    eng::GameObject* wheel = car.find(w);
    ASSERT_TRUE(wheel) << w;
    ASSERT_TRUE(wheel->get<eng::MeshRenderer>()) << w;
    // One material for each of the wheel mesh's two submeshes.
    EXPECT_EQ(wheel->get<eng::MeshRenderer>()->materials.size(), 2u);
  }
  // Fixes the axes the names stand for: front is +z and left is -x.
  EXPECT_GT(car.find("wheel_fl")->transform().local_position().z, 0);
  EXPECT_LT(car.find("wheel_fl")->transform().local_position().x, 0);
  EXPECT_TRUE(car.find("body/glass"));
  // A car from the vehicle layer keeps its wheel objects; the body fits them.
  eng::GameObject& built = world.create("built");
  // The wheels stand 2.6 apart front to back, but their middle is at z = 0.1, not 0. The body must
  // therefore be shifted as well as scaled to meet them.
  const eng::Vec3 places[4] = {{-0.8f, -0.4f, 1.4f}, {0.8f, -0.4f, 1.4f}, {-0.8f, -0.4f, -1.2f}, {0.8f, -0.4f, -1.2f}};
  const char* names[4] = {"wheel_fl", "wheel_fr", "wheel_rl", "wheel_rr"};
  for (int i = 0; i < 4; ++i) {
    eng::GameObject& w = world.create(names[i], &built);
    w.transform().set_local_position(places[i]);
    // The slot gives the wheel's width and its diameter of 0.7, from which the expected radius of
    // 0.35 below follows.
    w.add<eng::MeshSlot>().size = {0.22f, 0.7f, 0.7f};
  }
  ASSERT_TRUE(art::attach_car_visuals(built, "jeep_suv_01"));
  // The four wheels made above plus one new body.
  EXPECT_EQ(built.children().size(), 5u) << "no second set of wheels";
  const art::CarSpec& jeep = *art::find_car_spec("jeep");
  const auto mine = art::wheel_positions(jeep);
  const eng::Transform& fitted = built.find("body")->transform();
  // The body's front wheel arch lands on the existing front wheel.
  const eng::Vec3 front = fitted.local_position() + eng::scale(fitted.local_scale(), mine[0] - eng::Vec3{0, 0, 0});
  EXPECT_NEAR(front.z, 1.4f, 1e-3f);
  EXPECT_NEAR(front.x, -0.8f, 1e-3f);
  EXPECT_NEAR(front.y, -0.4f, 1e-3f);
  // The wheel mesh is scaled from its own radius to the slot's: a mesh radius of 0.40 would need a
  // scale of 0.875.
  EXPECT_NEAR(built.find("wheel_rr")->transform().local_scale().x, 0.35f / jeep.wheel_radius, 1e-4f);
  EXPECT_TRUE(built.find("wheel_rr")->get<eng::MeshRenderer>());

  eng::GameObject& other = world.create("other");
  kb_test::expect_logged_errors();  // an unknown car is reported
  EXPECT_FALSE(art::attach_car_visuals(other, "no such car"));
  // A refused car must leave the object as it was, with no half-built parts attached.
  EXPECT_TRUE(other.children().empty());
}

}  // namespace

namespace {

// Coverage of a pixel as the share of its 4x4 samples inside the polygon by
// the even-odd rule, tested edge by edge: what a fill must give.
float sampled_coverage(const std::vector<eng::Vec2>& pts, int px, int py) {
  int inside = 0;
  for (int sy = 0; sy < 4; ++sy) {
    for (int sx = 0; sx < 4; ++sx) {
      // The +0.5 and -0.5 cancel out, so the four samples lie at 0.125, 0.375, 0.625 and 0.875
      // across the pixel, and likewise in y.
      const float x = static_cast<float>(px) + 0.5f - 0.5f + (static_cast<float>(sx) + 0.5f) / 4;
      const float y = static_cast<float>(py) + 0.5f - 0.5f + (static_cast<float>(sy) + 0.5f) / 4;
      bool in = false;
      // j trails i by one and starts at the last point, so the edge that closes the polygon is
      // tested as well.
      for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        // Counts the edges that cross the sample's row to its right, flipping the answer at each.
        // Since one end must be strictly above the row and the other not, a corner exactly on the
        // row is not counted twice, and a level edge is skipped before it could divide by zero.
        if ((pts[i].y > y) != (pts[j].y > y) &&
            x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
          in = !in;
      }
      inside += in;
    }
  }
  // With 12 of the 16 samples inside, the coverage is 0.75.
  return static_cast<float>(inside) / 16.0f;
}

}  // namespace

TEST(Canvas, PolygonFillMatchesItsSamplesPixelForPixel) {
  const struct {
    const char* name;
    std::vector<eng::Vec2> points;
  } shapes[] = {
      {"triangle", {{3.2f, 2.7f}, {40.5f, 10.1f}, {12.9f, 44.4f}}},
      {"concave arrow", {{4, 4}, {44, 24}, {4, 44}, {18, 24}}},
      {"bow tie crossing itself", {{2, 2}, {46, 46}, {46, 2}, {2, 46}}},
      {"star past the edge",
       {{24, -6}, {30, 18}, {54, 18}, {34, 30}, {42, 54}, {24, 38}, {6, 54}, {14, 30}, {-6, 18}, {18, 18}}},
  };
  for (const auto& shape : shapes) {
    // White on black makes each channel equal to the coverage, so reading red alone is enough.
    art::Canvas canvas(48, 48, eng::Color::black());
    canvas.polygon(shape.points, eng::Color::white());
    // Mismatches are counted and checked once per shape, so a broken fill reports one number
    // instead of up to 2304 failures.
    int differing = 0;
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 48; ++x) {
        const float want = sampled_coverage(shape.points, x, y);
        differing += std::abs(canvas.at(x, y).r - want) > 1.0f / 255;  // a sample is 16/255
      }
    }
    EXPECT_EQ(differing, 0) << shape.name;
  }
}
