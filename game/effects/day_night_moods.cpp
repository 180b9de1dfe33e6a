/*
 * Holds the looks of ten lighting moods in one table and turns them into the presets that
 * DayNightCycle applies. For each row, mood_presets() makes a sky material, a far-land picture, a
 * cloud picture and a recoloured copy of the caller's ground material, and packs the light and fog
 * values beside them. A row's position matters throughout: its index plus one is the mood's
 * number, which goes into the names of its materials, is what is_night_mood() tests, and is the
 * preset number that DayNightCycle::apply() takes.
 */
#include "game/effects/day_night_moods.h"

#include <string>

namespace game {
namespace {

using eng::Color;

// The far land's own colour in plain daylight; a mood's `far.land` tints it.
Color land_of(art::Backdrop kind) {
  // The switch has no default, so a kind without a case falls through to the neutral grey below
  // it.
  switch (kind) {
    case art::Backdrop::skyline: return {0.50f, 0.54f, 0.62f, 1};
    case art::Backdrop::hills: return {0.30f, 0.40f, 0.28f, 1};
    case art::Backdrop::mesas: return {0.72f, 0.46f, 0.30f, 1};
  }
  return {0.5f, 0.5f, 0.5f, 1};
}

// Multiplies channel by channel, alpha included. The land colours and the tints in the table all
// have alpha 1, so a tinted land colour keeps alpha 1.
Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Stands in a row for a halo, stars or window lights that the mood does not have.
constexpr Color kNone = Color::clear();

}  // namespace

// The table is built on the first call, and later calls return a reference to the same one. Rows
// are filled by position, so their values must keep the order of MoodLook's fields; a field added
// in the middle shifts those after it. Moving a row changes its number and the slider range that
// selects it: STORM is ninth, and a slider at 0.75 fails the bounds 0.6 and 0.7, meets 0.8 and
// selects preset 9.
const std::array<MoodLook, DayNightCycle::kPresets>& mood_looks() {
  // name; sky top, horizon, below; halo; stars; fog, start, end; sun, strength,
  // pitch, heading; ambient; ground; far land (tint, haze, amount, windows);
  // clouds (light, shade, cover). At night most of the light is the sky's
  // ambient glow, little the moon's, so bay lines, kerbs and a dark car still
  // read on the side turned from the moon.
  static const std::array<MoodLook, DayNightCycle::kPresets> moods{{
      {"AFTERNOON",
       {0.26f, 0.46f, 0.82f, 1},
       {0.93f, 0.82f, 0.66f, 1},
       {0.35f, 0.30f, 0.25f, 1},
       {1, 0.85f, 0.60f, 0.5f},
       kNone,
       {0.88f, 0.80f, 0.68f, 1},
       130,
       520,
       {1, 0.84f, 0.62f, 1},
       1.05f,
       24,
       250,
       {0.40f, 0.38f, 0.38f, 1},
       {1, 0.95f, 0.86f, 1},
       {{0.95f, 0.85f, 0.72f, 1}, {0.93f, 0.82f, 0.66f, 1}, 0.35f, kNone},
       {{1, 0.93f, 0.80f, 1}, {0.72f, 0.62f, 0.60f, 1}, 0.3f}},
      {"DUSK",
       {0.10f, 0.10f, 0.28f, 1},
       {0.96f, 0.48f, 0.28f, 1},
       {0.14f, 0.10f, 0.14f, 1},
       {1, 0.50f, 0.25f, 0.75f},
       kNone,
       {0.55f, 0.34f, 0.34f, 1},
       90,
       420,
       {1, 0.52f, 0.32f, 1},
       0.75f,
       4,
       260,
       {0.26f, 0.22f, 0.30f, 1},
       {0.85f, 0.78f, 0.80f, 1},
       {{0.22f, 0.16f, 0.24f, 1}, {0.70f, 0.38f, 0.34f, 1}, 0.25f, {1, 0.80f, 0.45f, 0.12f}},
       {{1, 0.58f, 0.40f, 1}, {0.36f, 0.22f, 0.34f, 1}, 0.4f}},
      {"NIGHT",
       {0.015f, 0.03f, 0.09f, 1},
       {0.07f, 0.10f, 0.20f, 1},
       {0.02f, 0.02f, 0.04f, 1},
       {0.75f, 0.82f, 1, 0.12f},
       {0.9f, 0.92f, 1, 0.8f},
       {0.05f, 0.07f, 0.12f, 1},
       50,
       300,
       {0.42f, 0.52f, 0.85f, 1},
       0.28f,
       40,
       140,
       {0.16f, 0.18f, 0.27f, 1},
       {0.80f, 0.85f, 1, 1},
       {{0.06f, 0.07f, 0.11f, 1}, {0.07f, 0.10f, 0.20f, 1}, 0.2f, {1, 0.85f, 0.50f, 0.3f}},
       {{0.20f, 0.24f, 0.34f, 1}, {0.06f, 0.07f, 0.12f, 1}, 0.25f}},
      {"MIDNIGHT",
       {0.004f, 0.008f, 0.03f, 1},
       {0.04f, 0.045f, 0.09f, 1},
       {0.01f, 0.01f, 0.02f, 1},
       kNone,
       {1, 1, 1, 1},
       {0.03f, 0.035f, 0.07f, 1},
       40,
       240,
       {0.30f, 0.36f, 0.62f, 1},
       0.20f,
       60,
       30,
       {0.12f, 0.13f, 0.20f, 1},
       {0.75f, 0.78f, 0.95f, 1},
       {{0.025f, 0.03f, 0.05f, 1}, {0.04f, 0.045f, 0.09f, 1}, 0.15f, {1, 0.80f, 0.45f, 0.16f}},
       {{0.08f, 0.09f, 0.14f, 1}, {0.02f, 0.02f, 0.04f, 1}, 0.15f}},
      {"DAWN",
       {0.28f, 0.34f, 0.62f, 1},
       {1, 0.70f, 0.58f, 1},
       {0.30f, 0.24f, 0.26f, 1},
       {1, 0.78f, 0.55f, 0.65f},
       {1, 1, 1, 0.08f},
       {0.84f, 0.68f, 0.66f, 1},
       80,
       380,
       {1, 0.70f, 0.52f, 1},
       0.8f,
       6,
       80,
       {0.32f, 0.30f, 0.38f, 1},
       {0.95f, 0.88f, 0.88f, 1},
       {{0.42f, 0.36f, 0.44f, 1}, {0.90f, 0.66f, 0.62f, 1}, 0.45f, kNone},
       {{1, 0.76f, 0.66f, 1}, {0.56f, 0.44f, 0.56f, 1}, 0.35f}},
      {"MORNING",
       {0.34f, 0.58f, 0.92f, 1},
       {0.80f, 0.88f, 0.96f, 1},
       {0.35f, 0.38f, 0.36f, 1},
       {1, 0.96f, 0.86f, 0.35f},
       kNone,
       {0.80f, 0.87f, 0.94f, 1},
       140,
       520,
       {1, 0.94f, 0.82f, 1},
       0.95f,
       26,
       110,
       {0.42f, 0.45f, 0.50f, 1},
       {1, 1, 1, 1},
       {{0.85f, 0.90f, 0.95f, 1}, {0.80f, 0.88f, 0.96f, 1}, 0.4f, kNone},
       {{1, 1, 1, 1}, {0.70f, 0.76f, 0.86f, 1}, 0.3f}},
      {"NOON",
       {0.16f, 0.40f, 0.88f, 1},
       {0.70f, 0.83f, 0.96f, 1},
       {0.35f, 0.36f, 0.34f, 1},
       {1, 1, 0.94f, 0.22f},
       kNone,
       {0.74f, 0.84f, 0.95f, 1},
       200,
       650,
       {1, 0.98f, 0.92f, 1},
       1.15f,
       68,
       200,
       {0.46f, 0.48f, 0.52f, 1},
       {1, 1, 0.97f, 1},
       {{1, 1, 1, 1}, {0.70f, 0.83f, 0.96f, 1}, 0.3f, kNone},
       {{1, 1, 1, 1}, {0.76f, 0.82f, 0.90f, 1}, 0.2f}},
      {"OVERCAST",
       {0.55f, 0.59f, 0.65f, 1},
       {0.74f, 0.76f, 0.78f, 1},
       {0.40f, 0.40f, 0.40f, 1},
       kNone,
       kNone,
       {0.70f, 0.72f, 0.75f, 1},
       80,
       380,
       {0.80f, 0.82f, 0.86f, 1},
       0.45f,
       55,
       180,
       {0.52f, 0.54f, 0.58f, 1},
       {0.92f, 0.93f, 0.93f, 1},
       {{0.72f, 0.74f, 0.78f, 1}, {0.72f, 0.74f, 0.77f, 1}, 0.5f, kNone},
       {{0.80f, 0.82f, 0.85f, 1}, {0.56f, 0.59f, 0.64f, 1}, 0.85f}},
      {"STORM",
       {0.20f, 0.23f, 0.28f, 1},
       {0.38f, 0.42f, 0.45f, 1},
       {0.15f, 0.16f, 0.17f, 1},
       kNone,
       kNone,
       {0.34f, 0.38f, 0.41f, 1},
       50,
       300,
       {0.58f, 0.64f, 0.68f, 1},
       0.35f,
       50,
       300,
       {0.26f, 0.29f, 0.33f, 1},
       {0.70f, 0.74f, 0.78f, 1},
       {{0.32f, 0.35f, 0.38f, 1}, {0.36f, 0.40f, 0.43f, 1}, 0.4f, kNone},
       {{0.42f, 0.45f, 0.50f, 1}, {0.16f, 0.18f, 0.22f, 1}, 1.0f}},
      {"FOG",
       {0.70f, 0.72f, 0.74f, 1},
       {0.80f, 0.81f, 0.82f, 1},
       {0.60f, 0.60f, 0.60f, 1},
       kNone,
       kNone,
       {0.78f, 0.79f, 0.80f, 1},
       8,
       120,
       {0.90f, 0.90f, 0.86f, 1},
       0.45f,
       40,
       150,
       {0.56f, 0.57f, 0.59f, 1},
       {0.96f, 0.96f, 0.96f, 1},
       {{0.80f, 0.80f, 0.80f, 1}, {0.80f, 0.81f, 0.82f, 1}, 0.92f, kNone},
       {{1, 1, 1, 1}, {0.8f, 0.8f, 0.8f, 1}, 0.0f}},
  }};
  return moods;
}

// These numbers count from 1 and match the rows NIGHT and MIDNIGHT, at indices 2 and 3 of the
// table, so they must change if those rows move. A number outside 1 to 10 simply gives false.
bool is_night_mood(int n) { return n == 3 || n == 4; }

// Row i of the table fills preset i, so both arrays keep the same order. Each call makes new sky
// and ground materials, and the presets share ownership of them with whoever copies the pointers.
std::array<LightingPreset, DayNightCycle::kPresets> mood_presets(art::Backdrop backdrop,
                                                                 const eng::Material& ground_base) {
  std::array<LightingPreset, DayNightCycle::kPresets> out;
  const auto& moods = mood_looks();
  for (std::size_t i = 0; i < moods.size(); ++i) {
    const MoodLook& m = moods[i];
    const std::string number = std::to_string(i + 1);
    LightingPreset& p = out[i];
    p.name = m.name;
    p.LightingSun = m.sun;
    p.Lightingfog = m.fog;
    auto sky = eng::Material::make(number, "Skybox");
    sky->set_color("_SkyTint", m.sky_top);
    sky->set_color("_HorizonColor", m.sky_horizon);
    sky->set_color("_GroundColor", m.sky_ground);
    // Halo and stars are set only when their alpha is above zero; otherwise the material keeps
    // what it was made with. NIGHT sets both, NOON only the halo, MIDNIGHT only the stars and
    // OVERCAST neither.
    if (m.halo.a > 0) sky->set_color("_SunHalo", m.halo);
    if (m.stars.a > 0) sky->set_color("_Stars", m.stars);
    p.LightingSkybox = std::move(sky);
    // Copied because the table is shared and constant, while the land colour depends on the
    // backdrop. For NIGHT over hills, the land {0.30, 0.40, 0.28} times the tint {0.06, 0.07,
    // 0.11} gives about {0.018, 0.028, 0.031}.
    art::FarBandLook far = m.far;
    far.land = times(land_of(backdrop), m.far.land);
    p.Image1 = art::far_band_picture(backdrop, number, far);
    // Takes no backdrop, unlike the far band, so the clouds of a mood are asked for in the same
    // way in every scene.
    p.Image2 = art::cloud_band_picture(number, m.clouds);
    // Changes go to a clone, so ground_base keeps its own name and colour and each mood starts
    // from the same base.
    auto ground = ground_base.clone();
    ground->name = ground_base.name + "/mood" + number;
    // Red, green and blue come from the mood, while alpha stays that of ground_base.
    ground->set_color({m.ground.r, m.ground.g, m.ground.b, ground_base.color().a});
    p.GroundTex = std::move(ground);
    // Set for each mood, so switching between these presets leaves no fog distance or sun angle
    // behind from the previous one. The angles are pitch, heading and zero roll: DUSK gives {4,
    // 260, 0}, a sun barely above the horizon.
    p.atmosphere = MoodAtmosphere{m.ambient, m.fog_start, m.fog_end, m.sun_intensity, {m.sun_pitch, m.sun_heading, 0}};
  }
  return out;
}

}  // namespace game
