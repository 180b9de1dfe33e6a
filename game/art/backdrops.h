#pragma once
// The pictures of a driving scene's distant surroundings, for two bands round the
// camera: the far land (a skyline, hills or mesas, solid below the horizon and
// clear above the silhouettes) and the clouds above it (clear where there are
// none). Each is painted in a mood's colours, its haze already in the picture,
// so the band is drawn without fog. Both wrap: the left edge continues the right.
//
// The bands' geometry is fixed here so the pictures and the meshes agree: a band
// is a ring of kBandRadius metres round the camera from `bottom` to `top` metres
// above it; its picture spans that height, the top row at the top.
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/media/texture.h"

namespace game::art {

enum class Backdrop { skyline, hills, mesas };
const char* backdrop_name(Backdrop kind);  // "skyline", "hills", "mesas"

inline constexpr float kBandRadius = 600;
inline constexpr float kFarBandBottom = -40, kFarBandTop = 110;
inline constexpr float kCloudBandBottom = 20, kCloudBandTop = 330;
inline constexpr int kBandWidth = 1024, kBandHeight = 256;
inline constexpr int kBandRepeats = 3;  // times the picture goes round the ring

// The far land: `land` in front, hazed toward `haze` by `haze_amount` (0 to 1),
// the farther layer more; lit windows in a skyline where `windows.a` > 0 (how many).
struct FarBandLook {
  eng::Color land, haze;
  float haze_amount = 0.3f;
  eng::Color windows = eng::Color::clear();
};

// The clouds: lit tops `light`, undersides `shade`, `cover` from 0 (none) to 1
// (an unbroken deck).
struct CloudBandLook {
  eng::Color light, shade;
  float cover = 0.3f;
};

// Pictures made on first use and kept in the art cache and the texture library
// under "backdrop/<kind>/<key>" and "clouds/<key>"; the same name returns the
// same picture.
std::shared_ptr<eng::Texture> far_band_picture(Backdrop kind, const std::string& key, const FarBandLook& look);
std::shared_ptr<eng::Texture> cloud_band_picture(const std::string& key, const CloudBandLook& look);

}  // namespace game::art
