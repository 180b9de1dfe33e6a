#pragma once
// The day-night moods in a driving scene, in three calls a scene builder makes:
//
//   add_day_night_cycle  the DayNightCycle with the ten moods (day_night_moods.h)
//                        on the scene's sun and ground, and the two background
//                        bands round the camera (BG1 the far land, BG2 the
//                        clouds). It wakes in a random mood.
//   mood_slider_row      a labelled slider for a pause panel ("TIME & WEATHER",
//                        the slider, the mood's name) that drives the cycle.
//   fit_headlights       headlights for a car: a `Lights` rig whose beam the
//                        night moods switch on, following every change of mood.
//
// add_day_night makes all three in one call (the online race uses it too).
#include "engine/core/math.h"
#include "game/art/backdrops.h"

namespace eng {
class GameObject;
class Light;
class World;
}  // namespace eng

namespace game {

class DayNightCycle;

struct DayNightSite {
  eng::Light* sun = nullptr;          // the scene's directional light
  eng::GameObject* ground = nullptr;  // the object whose renderer's material each mood replaces
  art::Backdrop backdrop = art::Backdrop::hills;
};

DayNightCycle& add_day_night_cycle(eng::World& world, const DayNightSite& site);

// The row's root is "mood" under `parent`, centred at `at`; its slider is
// "mood/slider", the mood's name "mood/name".
eng::GameObject& mood_slider_row(eng::GameObject& parent, DayNightCycle& cycle, eng::Vec2 at);

// Adds "headlights" to the car: child 0 "beam" (the projector), child 1
// "lamps" (the glowing lenses), under a `Lights` component the cycle tells of
// every mood.
void fit_headlights(eng::GameObject& car, DayNightCycle& cycle);

// The cycle, the headlights on `car` and the slider row in `pause_panel` at
// `row_at`, each left out when its object is null.
DayNightCycle& add_day_night(eng::World& world, const DayNightSite& site, eng::GameObject* car,
                             eng::GameObject* pause_panel, eng::Vec2 row_at = {});

// The far land round a race track, by the track's look.
art::Backdrop backdrop_of_track(int track);

// The first directional light of the scene, or nullptr.
eng::Light* scene_sun(eng::World& world);

}  // namespace game
