/*
 * Paints the far land and the clouds as wide pictures that wrap sideways. The two public functions
 * build a name, return the picture already known under it, or register a painter that draws it on
 * a Canvas. Each painter works from back to front, since later shapes cover earlier ones, and
 * takes its random numbers from a fixed seed, so the same inputs give the same picture. Adding,
 * removing or reordering random draws therefore changes the result, and kArtVersion must then be
 * raised.
 */
#include "game/art/backdrops.h"

#include <algorithm>
#include <cmath>

#include "game/art/art.h"
#include "game/art/canvas.h"
#include "game/art/rng.h"

namespace game::art {
namespace {

using eng::Color;
using eng::Vec2;

// The far band shows 110 + 40 = 150 metres in 256 rows: about 1.71 rows per metre, with the
// horizon about 187.7 rows from the top.
constexpr float kW = kBandWidth, kH = kBandHeight;
// The picture's row of the horizon (the camera's height), from the top.
constexpr float kHorizon = kH * kFarBandTop / (kFarBandTop - kFarBandBottom);
// Metres of band height to picture rows.
constexpr float kRowsPerMetre = kH / (kFarBandTop - kFarBandBottom);

// A shape that crosses the picture's left or right edge is drawn again a width
// over, so the band wraps without a seam.
template <class Draw>
void wrapped(float x0, float x1, Draw draw) {
  draw(0.0f);
  // A shape from 1010 to 1040 is drawn once in place and once 1024 to the left, where it covers
  // -14 to 16; the canvas clips the rest.
  if (x0 < 0) draw(kW);
  if (x1 > kW) draw(-kW);
}

// A ridge line from periodic waves: height in rows above the horizon at x.
struct Ridge {
  // The periods are whole numbers, so each wave ends at x = kW where it began at x = 0 and the
  // ridge has no step at the seam.
  float base, amp[3], phase[3];
  int period[3];
  float at(float x) const {
    float h = base;
    for (int i = 0; i < 3; ++i)
      h += amp[i] * std::sin(2 * eng::kPi * static_cast<float>(period[i]) * x / kW + phase[i]);
    return h;
  }
};

Ridge random_ridge(ArtRng& rng, float base, float amp, int first_period) {
  Ridge r{base, {}, {}, {}};
  for (int i = 0; i < 3; ++i) {
    // Later waves are lower and quicker: with amp 26 and first_period 2 they reach at most 26, 13
    // and about 8.7 rows, with periods starting from 2, 4 and 6.
    r.amp[i] = amp * rng.range(0.4f, 1.0f) / static_cast<float>(i + 1);
    r.phase[i] = rng.range(0, 2 * eng::kPi);
    r.period[i] = first_period * (i + 1) + rng.below(2);
  }
  return r;
}

void fill_below(Canvas& c, const Ridge& ridge, Color colour) {
  // Strips of 8 divide 1024 evenly and meet on pixel borders, so no pixel is blended by two
  // strips, which would show as a faint line.
  constexpr int kStep = 8;
  for (int x = 0; x < kBandWidth; x += kStep) {
    const float x0 = static_cast<float>(x), x1 = x0 + kStep;
    c.polygon({{x0, kHorizon - ridge.at(x0)}, {x1, kHorizon - ridge.at(x1)}, {x1, kH}, {x0, kH}}, colour);
  }
}

void paint_hills(Canvas& c, const FarBandLook& look, ArtRng& rng, Color back, Color front) {
  fill_below(c, random_ridge(rng, 34, 26, 2), back);
  const Ridge near = random_ridge(rng, 12, 10, 4);
  fill_below(c, near, front);
  // Trees along the near ridge: round crowns standing on it.
  for (int i = 0; i < 140; ++i) {
    const float x = rng.range(0, kW), r = rng.range(3, 7);
    // Rows count downward, so the centre sits 0.4 r under the ridge line and 0.6 r of the crown
    // shows: 3 rows for a radius of 5.
    const float y = kHorizon - near.at(x) + r * 0.4f;
    wrapped(x - r, x + r, [&](float dx) { c.circle(x + dx, y, r, front); });
  }
  (void)look;
}

void paint_skyline(Canvas& c, const FarBandLook& look, ArtRng& rng, Color back, Color front) {
  auto row = [&](int count, float min_w, float max_w, float min_h, float max_h, Color colour, bool windows) {
    for (int i = 0; i < count; ++i) {
      const float w = rng.range(min_w, max_w), h = rng.range(min_h, max_h);
      const float x = rng.range(0, kW);
      const float top = kHorizon - h;
      wrapped(x, x + w, [&](float dx) {
        // Runs to the bottom of the picture, not just to the horizon, so no gap opens under a
        // building.
        c.rect(x + dx, top, x + dx + w, kH, colour);
        if (rng.unit() < 0.25f) c.rect(x + dx + w / 2 - 0.6f, top - 10, x + dx + w / 2 + 0.6f, top, colour);
      });
      if (!windows || look.windows.a <= 0) continue;
      for (float wy = top + 4; wy < kHorizon - 2; wy += 5) {
        for (float wx = x + 3; wx < x + w - 3; wx += 4) {
          // The alpha of `windows` is a share here, not an opacity: at 0.3 a window is lit only
          // when the draw is 0.3 or less. The lit colour then gets its own alpha.
          if (rng.unit() > look.windows.a) continue;
          const Color lit = with_alpha(look.windows, rng.range(0.55f, 1.0f));
          wrapped(wx, wx + 2, [&](float dx) { c.rect(wx + dx, wy, wx + dx + 2, wy + 2.5f, lit); });
        }
      }
    }
  };
  row(70, 14, 40, 30, 120, back, false);
  row(90, 18, 48, 12, 64, front, true);
  // Closes the gaps between front buildings with a low strip, which also covers windows in the
  // last 4 rows.
  c.rect(0, kHorizon - 4, kW, kH, front);
}

void paint_mesas(Canvas& c, const FarBandLook& look, ArtRng& rng, Color back, Color front) {
  for (int i = 0; i < 14; ++i) {
    const float x = rng.range(0, kW), w = rng.range(50, 160), h = rng.range(20, 60);
    const float slope = rng.range(8, 20);
    // The span includes both slopes, so a mesa whose foot alone crosses the edge is still drawn on
    // the other side. The foot lies 2 rows under the horizon, where the land covers it.
    wrapped(x - slope, x + w + slope, [&](float dx) {
      const float l = x + dx;
      c.polygon({{l - slope, kHorizon + 2}, {l, kHorizon - h}, {l + w, kHorizon - h}, {l + w + slope, kHorizon + 2}},
                back);
    });
  }
  fill_below(c, random_ridge(rng, 6, 5, 3), front);
  (void)look;
}

TexturePtr paint_far_band(Backdrop kind, const FarBandLook& look) {
  // Clear pixels carry the haze's colour, so filtering at a silhouette's edge
  // fades it into the sky instead of darkening it.
  Canvas c(kBandWidth, kBandHeight, with_alpha(look.haze, 0));
  // Seeded by the kind alone, so all looks of one kind start from the same random sequence.
  ArtRng rng(seed_of(backdrop_name(kind)));
  const Color front = mix(look.land, look.haze, look.haze_amount);
  // With a haze_amount of 0.3 the front is 30% haze and the back 60%; the cap keeps the mix from
  // passing the haze colour.
  const Color back = mix(look.land, look.haze, std::min(1.0f, look.haze_amount + 0.3f));
  switch (kind) {
    case Backdrop::skyline: paint_skyline(c, look, rng, back, front); break;
    case Backdrop::hills: paint_hills(c, look, rng, back, front); break;
    case Backdrop::mesas: paint_mesas(c, look, rng, back, front); break;
  }
  // Below the horizon the land runs on into the haze of the ground far off.
  c.rect(0, kHorizon, kW, kH, front);
  // Two metres are about 3.4 rows; four times that gives 13 one-row strips above the horizon,
  // strongest at the bottom and fading upward. They also tint the clear sky between silhouettes.
  const float haze_rows = 2 * kRowsPerMetre;
  for (int y = 0; y < static_cast<int>(haze_rows * 4); ++y) {
    const float t = 1 - static_cast<float>(y) / (haze_rows * 4);
    c.rect(0, kHorizon - static_cast<float>(y) - 1, kW, kHorizon - static_cast<float>(y),
           with_alpha(look.haze, 0.35f * t * look.haze_amount));
  }
  return c.take_shared("far_band");
}

// One cloud: a flat-bottomed heap of puffs, its underside in shade.
void paint_cloud(Canvas& c, ArtRng& rng, float x, float y, float size, const CloudBandLook& look, float alpha) {
  const int puffs = 5 + rng.below(5);
  const float half = size * 1.6f;
  wrapped(x - half - size, x + half + size, [&](float dx) {
    // Seeded from the cloud's place and made anew in each call, so the copy drawn across the seam
    // has exactly the same puffs.
    ArtRng shape(static_cast<std::uint64_t>(x * 131 + y * 7));
    for (int i = 0; i < puffs; ++i) {
      const float px = x + dx + shape.range(-half, half);
      // Puffs shrink toward the ends: full size in the middle, 1 - 1 / 1.6 = 0.375 of it at
      // `half`.
      const float r = size * shape.range(0.45f, 0.9f) * (1 - std::abs(px - x - dx) / (half * 1.6f));
      const float py = y - r * 0.35f;
      // The shaded ellipse goes first and lower. For r = 20 the light one spans y - 20 to y + 4
      // and the shade shows below it down to y + 11.
      c.ellipse(px, py + r * 0.25f, r * 1.3f, r * 0.65f, with_alpha(look.shade, alpha));
      c.ellipse(px, py - r * 0.05f, r * 1.2f, r * 0.6f, with_alpha(look.light, alpha));
    }
  });
}

TexturePtr paint_cloud_band(const CloudBandLook& look) {
  Canvas c(kBandWidth, kBandHeight, with_alpha(look.light, 0));
  if (look.cover <= 0) return c.take_shared("cloud_band");
  ArtRng rng(seed_of("clouds"));
  // A deck behind the heaps once the sky is mostly covered.
  if (look.cover > 0.6f) {
    const float deck = (look.cover - 0.6f) / 0.4f;
    for (int y = 0; y < kBandHeight; y += 2) {
      const float t = static_cast<float>(y) / kH;  // 0 at the top
      // The deck fades in over the top third and out over the lowest 40%. A cover of 0.8 gives
      // deck 0.5, so an alpha of 0.45 at most.
      const float a = deck * 0.9f * std::min(1.0f, t * 3) * std::min(1.0f, (1 - t) * 2.5f);
      c.rect(0, static_cast<float>(y), kW, static_cast<float>(y + 2), with_alpha(mix(look.light, look.shade, t), a));
    }
  }
  const int clouds = static_cast<int>(10 + 70 * look.cover);
  for (int i = 0; i < clouds; ++i) {
    // Nearer the horizon (lower in the band) clouds look smaller and fainter.
    const float t = rng.unit();
    // Clouds sit between rows 64 and about 230, their size falling from 24 to 34 at the top to 8
    // to 18 at the bottom.
    const float y = kH * (0.25f + 0.65f * t);
    const float size = 28 - 16 * t + rng.range(-4, 6);
    const float alpha = std::clamp(0.95f - 0.5f * t + 0.1f * look.cover, 0.0f, 1.0f);
    paint_cloud(c, rng, rng.range(0, kW), y, size, look, alpha);
  }
  return c.take_shared("cloud_band");
}

}  // namespace

// The name goes into the picture's name and also seeds the far band, so changing a string changes
// the silhouettes as well.
const char* backdrop_name(Backdrop kind) {
  switch (kind) {
    case Backdrop::skyline: return "skyline";
    case Backdrop::hills: return "hills";
    case Backdrop::mesas: return "mesas";
  }
  return "hills";
}

std::shared_ptr<eng::Texture> far_band_picture(Backdrop kind, const std::string& key, const FarBandLook& look) {
  const std::string name = std::string("backdrop/") + backdrop_name(kind) + "/" + key;
  // Only the name is compared, not the look: a changed look needs another key, or the first
  // picture comes back.
  if (auto known = texture(name)) return known;
  return add_picture(name, kBandWidth, kBandHeight, [kind, look] { return paint_far_band(kind, look); });
}

std::shared_ptr<eng::Texture> cloud_band_picture(const std::string& key, const CloudBandLook& look) {
  const std::string name = "clouds/" + key;
  if (auto known = texture(name)) return known;
  return add_picture(name, kBandWidth, kBandHeight, [look] { return paint_cloud_band(look); });
}

}  // namespace game::art
