#pragma once
// DayNightCycle: the lighting mood of a driving scene, one of ten presets chosen
// by a slider (0 to 1). Each preset sets the sky material, the fog colour, the
// sun's colour, the main pictures of the two background materials BG1 and BG2
// and the material of the Ground object's renderer.
//
//   start()     puts the slider at a random value from 0 to kMoodsTop
//               (eng::default_random(), so --seed repeats it), so every load
//               opens on one of the moods; the slider's value-changed binding then
//               applies the matching preset. When the slider is missing, or the
//               random value is the one it already holds, DayNight() runs itself.
//   DayNight()  applies preset_for(slider value); above 0.9 nothing changes, so
//               the top of the slider keeps the mood applied last.
//
// Applying preset N, in this order: the sky, the fog colour, BG1's and BG2's
// pictures, the Ground's material, the sun's colour; then the preset's optional
// `atmosphere` (ambient light, fog distances, the sun's strength and direction,
// which this renderer does not derive from the sky); the caption shows the
// preset's name; every object of `sky_watchers` has its "check_sky" operation
// run, so the car's headlights follow the sky; and "Lighting" + N goes to the log.
//
// `instance` is the cycle of the current scene, set when it wakes; waking also
// lists every preset's pictures and materials in an eng::ScenePictures on its
// object, for the renderer to ready while the scene loads.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/media/camera.h"
#include "engine/media/light.h"
#include "engine/media/material.h"
#include "engine/media/texture.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/session/session.h"

namespace game {

// What a mood sets beyond its six fields. Fog distances in metres; the sun's
// angles are its object's Euler angles (pitch down from the horizon, heading).
struct MoodAtmosphere {
  eng::Color ambient;
  float fog_start = 0, fog_end = 300;
  float sun_intensity = 1;
  eng::Vec3 sun_angles;
};

struct LightingPreset {
  std::string name;  // what the slider's caption shows ("DUSK")
  eng::Color LightingSun;
  eng::Color Lightingfog;
  std::shared_ptr<eng::Material> LightingSkybox;
  std::shared_ptr<eng::Texture> Image1, Image2;  // for BG1 and BG2
  std::shared_ptr<eng::Material> GroundTex;
  std::optional<MoodAtmosphere> atmosphere;
};

class DayNightCycle : public eng::Component {
  KB_COMPONENT(DayNightCycle)
 public:
  static constexpr int kPresets = 10;
  // The highest slider value that still selects a mood (preset 10).
  static constexpr float kMoodsTop = 0.9f;
  static inline InstanceSlot<DayNightCycle>& instance = session_instance<DayNightCycle>();

  eng::Ref<eng::Light> sun;
  eng::Ref<eng::Slider> slider;
  std::shared_ptr<eng::Material> BG1, BG2;
  eng::Ref<eng::GameObject> Ground;
  std::vector<eng::Ref<eng::Camera>> Cameras;    // not read
  std::array<LightingPreset, kPresets> presets;  // preset N at index N - 1
  eng::Ref<eng::Text> caption;                   // optional: the applied mood's name
  std::vector<eng::Ref<eng::Component>> sky_watchers;

  static void register_operations(eng::OperationTable& ops);

  // The preset (1 to 10) a slider value selects; 0: above 0.9 (or not a
  // number), nothing changes. v <= 0 is 1; then up to 0.1 is 2, up to 0.2 is 3
  // and so on to 0.9 for 10, each bound compared in double precision except
  // 0.5, compared as a float: the float nearest 0.1 lies above the double 0.1
  // and picks 3, the one nearest 0.7 lies below 0.7 and picks 8.
  static int preset_for(float v);
  // The slider value a scene starts on: uniform over 0 to kMoodsTop, both ends
  // included, so a start never lands above the moods.
  static float start_value(eng::Random& random);

  void DayNight();
  // Applies preset n (1 to 10) whatever the slider says; others are ignored.
  void apply(int n);
  // The preset applied last; 0 while the scene's own lighting shows.
  int applied() const { return applied_; }

 protected:
  void awake() override;
  void start() override;
  void on_destroy() override;

 private:
  void list_mood_pictures();
  int applied_ = 0;
};

}  // namespace game
