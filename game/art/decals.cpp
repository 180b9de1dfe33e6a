// Decals are laid over the paint where they are opaque (the car body shader
// mixes by the picture's alpha): the clear background leaves the paint.
// The body's uv runs along the car (u rear to front on both sides) and up (v),
// so a horizontal band of the picture is a band along the flank.
#include <cmath>

#include "game/art/canvas.h"
#include "game/art/pictures.h"
#include "game/art/rng.h"

namespace game::art {

using eng::Color;
using eng::Vec2;

namespace {

// A float copy of the picture size, so that shapes can be placed as fractions of it.
constexpr float S = kDecalSize;

// The colour depends only on the car's key and the salt, so a given decal gets the same tint each
// time it is drawn. The key is passed without its length and so must end in a null, as the string
// literals in the roster do.
Color tint_of(const CarSpec& car, int salt) {
  ArtRng rng(seed_of(car.key.data(), static_cast<std::uint64_t>(salt)));
  const Color options[] = {rgb(20, 20, 24),  rgb(250, 210, 40), rgb(230, 60, 30),
                           rgb(40, 90, 220), rgb(30, 170, 80),  rgb(130, 40, 170)};
  // The bound must match the number of options above.
  return options[rng.below(6)];
}

// Picture rows are top-down: y near S is the bottom of the flank.
void racing_stripes(Canvas& c, Color a) {
  c.rect(0, S * 0.50f, S, S * 0.58f, a);
  c.rect(0, S * 0.62f, S, S * 0.66f, a);
}

// Five tongues start at the front edge of the picture and point to the rear. The (k * 3) % 4 term
// gives the steps 0, 3, 2, 1, 0, so their reaches are 0.35, 0.65, 0.55, 0.45 and 0.35 of the
// width, which looks irregular without random numbers.
void flames(Canvas& c, Color a, Color b) {
  for (int k = 0; k < 5; ++k) {
    const float y = S * (0.45f + 0.08f * static_cast<float>(k));
    const float reach = S * (0.35f + 0.1f * static_cast<float>((k * 3) % 4));
    std::vector<Vec2> tongue{
        {S, y - 10}, {S - reach, y + 4}, {S - reach * 0.55f, y - 4}, {S - reach * 0.7f, y + 14}, {S, y + 16}};
    c.polygon(tongue, k % 2 ? a : b);
  }
}

void roundel(Canvas& c, Color a) {
  c.circle(S * 0.5f, S * 0.55f, S * 0.16f, rgb(250, 250, 250));
  c.ring(S * 0.5f, S * 0.55f, S * 0.16f, 6, a);
  c.rect(S * 0.47f, S * 0.46f, S * 0.53f, S * 0.64f, a);  // a bold "1"
  c.rect(0, S * 0.80f, S, S * 0.84f, a);
}

// Three rows of sixteen cells fill the width exactly. Only cells with an even row and column sum
// are painted; the others stay clear and show the car's paint.
void checker_band(Canvas& c, Color a) {
  const float cell = S / 16;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 16; ++col) {
      if ((row + col) % 2 == 0)
        c.rect(cell * static_cast<float>(col), S * 0.70f + cell * static_cast<float>(row),
               cell * static_cast<float>(col + 1), S * 0.70f + cell * static_cast<float>(row + 1), a);
    }
  }
}

// Each of the eight steps draws one stroke down and one up, ending where the next begins, so the
// line is unbroken from edge to edge.
void zigzag(Canvas& c, Color a) {
  for (int k = 0; k < 8; ++k) {
    const float x = S * static_cast<float>(k) / 8;
    c.line(x, S * 0.52f, x + S / 16, S * 0.68f, 7, a);
    c.line(x + S / 16, S * 0.68f, x + S / 8, S * 0.52f, 7, a);
  }
}

// Sizes here are in pixels while the centres are fractions of S, so a new picture size would move
// the pumpkins but not scale them. The faces must follow the bodies they are drawn on.
void pumpkins(Canvas& c) {
  for (int k = 0; k < 3; ++k) {
    const float x = S * (0.2f + 0.3f * static_cast<float>(k)), y = S * 0.62f;
    c.ellipse(x, y, 26, 20, rgb(240, 120, 20));
    c.rect(x - 3, y - 28, x + 3, y - 18, rgb(60, 110, 30));
    c.polygon({{x - 14, y - 6}, {x - 6, y - 6}, {x - 10, y - 14}}, rgb(30, 20, 10));
    c.polygon({{x + 6, y - 6}, {x + 14, y - 6}, {x + 10, y - 14}}, rgb(30, 20, 10));
    c.rect(x - 12, y + 4, x + 12, y + 9, rgb(30, 20, 10));
  }
}

void bats(Canvas& c) {
  // A fixed seed gives the same flock on each car. Changing the order or number of the draws below
  // rearranges it.
  ArtRng rng(77);
  for (int k = 0; k < 7; ++k) {
    const float x = rng.range(20, S - 20), y = rng.range(S * 0.40f, S * 0.75f), w = rng.range(12, 22);
    c.polygon({{x - w, y},
               {x - w * 0.5f, y - w * 0.4f},
               {x, y - w * 0.1f},
               {x + w * 0.5f, y - w * 0.4f},
               {x + w, y},
               {x + w * 0.5f, y - w * 0.1f},
               {x, y + w * 0.3f},
               {x - w * 0.5f, y - w * 0.1f}},
              rgb(25, 20, 30));
  }
}

void web(Canvas& c) {
  const float cx = S * 0.15f, cy = S * 0.45f;
  const Color thread = rgb(40, 40, 45);
  for (int k = 0; k < 9; ++k) {
    // Nine threads fan out from -90 to +90 degrees, with k = 4 pointing straight to the front.
    // They reach 0.5 S, a little past the outermost ring at 0.44 S.
    const float a = eng::kPi * static_cast<float>(k) / 8 - eng::kPi / 2;
    c.line(cx, cy, cx + std::cos(a) * S * 0.5f, cy + std::sin(a) * S * 0.5f, 2, thread);
  }
  for (int r = 1; r <= 4; ++r) c.ring(cx, cy, S * 0.11f * static_cast<float>(r), 2, thread);
  c.circle(S * 0.75f, S * 0.6f, 9, thread);  // the spider
  for (int leg = 0; leg < 4; ++leg) {
    // The offsets are -9, -3, 3 and 9, and each line crosses the spider's centre, so four lines
    // make eight legs.
    const float dy = -9 + 6 * static_cast<float>(leg);
    c.line(S * 0.75f - 20, S * 0.6f + dy, S * 0.75f + 20, S * 0.6f - dy, 2, thread);
  }
}

}  // namespace

// Each number here needs a case in decal_picture, which returns null for the rest; 6 to 8 are not
// used.
const std::vector<int>& decal_indices() {
  static const std::vector<int> d{1, 2, 3, 4, 5, 9, 10, 11};
  return d;
}

TexturePtr blank_decal() { return Canvas(kDecalSize, kDecalSize, eng::Color::clear()).take_shared("decal/blank"); }

TexturePtr decal_picture(const CarSpec& car, int d) {
  if (!car.carries_decals) return nullptr;
  Canvas c(kDecalSize, kDecalSize, eng::Color::clear());
  // The offset of 50 keeps the second salt apart from the first, though both may still pick the
  // same colour, which makes the flames plain.
  const Color a = tint_of(car, d), b = tint_of(car, d + 50);
  switch (d) {
    case 1: racing_stripes(c, a); break;
    case 2: flames(c, a, b); break;
    case 3: roundel(c, a); break;
    case 4: checker_band(c, a); break;
    case 5: zigzag(c, a); break;
    case 9: pumpkins(c); break;
    case 10: bats(c); break;
    case 11: web(c); break;
    default: return nullptr;
  }
  return c.take_shared("decal/" + std::string(car.key) + "/" + std::to_string(d));
}

}  // namespace game::art
