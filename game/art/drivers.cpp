// Driver pictures: a head and shoulders on a coloured disc, varied by skin,
// hair and clothes; six per gender set.
#include <array>

#include "game/art/canvas.h"
#include "game/art/pictures.h"

namespace game::art {

using eng::Color;

namespace {

// The four palettes have six entries each, and driver_picture wraps its indices with % 6; a
// different size needs those changed too.
const std::array<Color, 6> kSkins{rgb(255, 220, 190), rgb(240, 195, 150), rgb(205, 150, 105),
                                  rgb(160, 110, 75),  rgb(115, 75, 50),   rgb(230, 180, 140)};
const std::array<Color, 6> kHair{rgb(30, 25, 20),  rgb(90, 55, 30), rgb(200, 160, 80),
                                 rgb(150, 60, 30), rgb(60, 60, 65), rgb(20, 20, 25)};
const std::array<Color, 6> kShirts{rgb(200, 40, 40),  rgb(40, 90, 200),  rgb(40, 150, 80),
                                   rgb(240, 170, 30), rgb(120, 50, 160), rgb(30, 30, 35)};
const std::array<Color, 6> kBacks{rgb(120, 180, 230), rgb(250, 200, 120), rgb(170, 220, 170),
                                  rgb(230, 150, 170), rgb(190, 190, 210), rgb(140, 210, 210)};

constexpr float S = kDriverSize;

void face(Canvas& c, Color skin) {
  c.ellipse(S * 0.5f, S * 0.45f, S * 0.2f, S * 0.24f, skin);
  c.circle(S * 0.42f, S * 0.44f, S * 0.025f, rgb(30, 30, 40));
  c.circle(S * 0.58f, S * 0.44f, S * 0.025f, rgb(30, 30, 40));
  c.line(S * 0.44f, S * 0.56f, S * 0.56f, S * 0.56f, S * 0.025f, rgb(150, 60, 60));
}

// The shirt's top edge is at 0.98 - 0.26 = 0.72 of the height, above the neck's lower end at 0.75,
// so no gap shows between them.
void shoulders(Canvas& c, Color shirt, Color skin) {
  c.rect(S * 0.44f, S * 0.62f, S * 0.56f, S * 0.75f, skin);
  c.ellipse(S * 0.5f, S * 0.98f, S * 0.38f, S * 0.26f, shirt);
}

void hair(Canvas& c, int gender, int n, Color h) {
  const float cx = S * 0.5f;
  switch (gender) {
    case 0:  // short cuts
      c.ellipse(cx, S * 0.29f, S * 0.21f, S * 0.11f, h);
      // The comma joins both side pieces into one statement, so the condition covers the pair. Odd
      // n gets them, and 4 and 5 get the beard below, so 5 has both.
      if (n % 2)
        c.rect(S * 0.30f, S * 0.29f, S * 0.34f, S * 0.45f, h), c.rect(S * 0.66f, S * 0.29f, S * 0.70f, S * 0.45f, h);
      if (n >= 4) c.ellipse(cx, S * 0.62f, S * 0.14f, S * 0.06f, h);  // beard
      break;
    case 1:  // long hair falling behind the shoulders, a fringe
      c.ellipse(cx, S * 0.30f, S * 0.23f, S * 0.13f, h);
      // The length cycles through 0.62, 0.65 and 0.68 of the height as n goes up; both sides must
      // use the same term.
      c.rect(S * 0.28f, S * 0.30f, S * 0.34f, S * (0.62f + 0.03f * static_cast<float>(n % 3)), h);
      c.rect(S * 0.66f, S * 0.30f, S * 0.72f, S * (0.62f + 0.03f * static_cast<float>(n % 3)), h);
      if (n % 2) c.circle(cx, S * 0.16f, S * 0.08f, h);  // a bun
      break;
    default:  // helmets, caps and a few wilder cuts
      if (n % 3 == 0) {
        // With driver_picture's offset for this set, (n + 2) % 6 is also the shirt's index, so the
        // helmet matches the shirt. The cap below takes the next colour along.
        c.ellipse(cx, S * 0.36f, S * 0.25f, S * 0.22f, kShirts[static_cast<std::size_t>((n + 2) % 6)]);
        c.rect(S * 0.32f, S * 0.38f, S * 0.68f, S * 0.50f, rgb(40, 40, 50));  // visor
      } else if (n % 3 == 1) {
        c.ellipse(cx, S * 0.28f, S * 0.22f, S * 0.10f, kShirts[static_cast<std::size_t>((n + 3) % 6)]);
        c.rect(cx, S * 0.30f, S * 0.80f, S * 0.34f, kShirts[static_cast<std::size_t>((n + 3) % 6)]);  // cap peak
      } else {
        c.rect(S * 0.45f, S * 0.12f, S * 0.55f, S * 0.30f, h);  // a crest
      }
      break;
  }
}

// The number returned selects the hair style and also shifts the palette indices in
// driver_picture. Matching is exact, and -1 marks an unknown name.
int gender_index(std::string_view g) {
  if (g == "male") return 0;
  if (g == "female") return 1;
  if (g == "other") return 2;
  return -1;
}

}  // namespace

// These names must stay the ones gender_index accepts, or driver_picture returns null for them.
const std::vector<std::string>& driver_genders() {
  static const std::vector<std::string> g{"male", "female", "other"};
  return g;
}

// Returns null for an unknown gender or for n outside 0 to 5.
TexturePtr driver_picture(std::string_view gender, int n) {
  const int g = gender_index(gender);
  if (g < 0 || n < 0 || n > 5) return nullptr;
  const auto k = static_cast<std::size_t>(n);
  Canvas c(kDriverSize, kDriverSize, eng::Color::clear());
  // Each palette is stepped through differently so that the sets don't repeat the same
  // combinations. For "female" and n = 1, the back is 3, the skin 0, the hair 4 and the shirt 2.
  c.circle(S / 2, S / 2, S / 2 - 1, kBacks[(k + static_cast<std::size_t>(g) * 2) % 6]);
  // Since 5 and 6 share no factor, the six pictures of a set get six different skins.
  const Color skin = kSkins[(k * 5 + static_cast<std::size_t>(g)) % 6];
  const Color hair_colour = kHair[(k + static_cast<std::size_t>(g) * 3) % 6];
  // Later shapes cover earlier ones. Here the shoulders also go over the hair's lower ends; in the
  // other sets the hair comes last, so that a helmet and its visor hide the eyes.
  if (g == 1) hair(c, g, n, hair_colour), face(c, skin);  // long hair first: behind the face
  shoulders(c, kShirts[(k + static_cast<std::size_t>(g)) % 6], skin);
  if (g != 1) face(c, skin);
  if (g == 1)
    c.ellipse(S * 0.5f, S * 0.27f, S * 0.2f, S * 0.06f, hair_colour);  // fringe over the face
  else
    hair(c, g, n, hair_colour);
  return c.take_shared("driver/" + std::string(gender) + "/" + std::to_string(n));
}

}  // namespace game::art
