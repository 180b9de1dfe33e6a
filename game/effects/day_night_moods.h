#pragma once
// The ten lighting moods every driving scene shares, in slider order:
//   1 AFTERNOON  2 DUSK  3 NIGHT  4 MIDNIGHT  5 DAWN
//   6 MORNING    7 NOON  8 OVERCAST  9 STORM  10 FOG
// Mood N's sky material is named after N ("3"), so the car lights, which look
// for the night skies "3" and "4", switch the headlights on for NIGHT and
// MIDNIGHT and off for every other mood.
#include <array>
#include <memory>

#include "engine/core/math.h"
#include "engine/media/material.h"
#include "game/art/backdrops.h"
#include "game/effects/day_night_cycle.h"

namespace game {

struct MoodLook {
  const char* name;
  eng::Color sky_top, sky_horizon, sky_ground;
  eng::Color halo;   // the sky's "_SunHalo": the sun's or moon's glow (a its size)
  eng::Color stars;  // the sky's "_Stars" (a how many)
  eng::Color fog;
  float fog_start, fog_end;
  eng::Color sun;
  float sun_intensity;
  float sun_pitch, sun_heading;  // degrees: down from the horizon, round from north
  eng::Color ambient;
  eng::Color ground;  // the ground material's colour (it multiplies the ground's own)
  art::FarBandLook far;
  art::CloudBandLook clouds;
};

const std::array<MoodLook, DayNightCycle::kPresets>& mood_looks();

// Whether mood n (1 to 10) is a night the headlights are needed in.
bool is_night_mood(int n);

// The ten presets of a scene whose far land is `backdrop`, the ground
// materials copies of `ground_base` in each mood's ground colour. The pictures
// are named per mood, so every scene of the same backdrop shares them.
std::array<LightingPreset, DayNightCycle::kPresets> mood_presets(art::Backdrop backdrop,
                                                                 const eng::Material& ground_base);

}  // namespace game
