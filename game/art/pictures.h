#pragma once
// The game's generated pictures. Texture library names (libraries.h) and sizes:
//   "decal/blank"                      kDecalSize, clear (the bare body)
//   "decal/<car key>/<d>"              kDecalSize, d 1..5 regular and 9..11 the
//                                      Halloween set, for cars that carry decals;
//                                      clear where the paint shows through
//   "driver/<male|female|other>/<n>"   kDriverSize, n 0..5
//   "flag/<CODE>" and "flag/none"      kFlagWidth x kFlagHeight, two-letter codes
//   "icon/paint/<c>"                   kIconSize, paints 0..17 of paint_palette()
//   "icon/decal/<car key>/<d>"         kIconSize
//   "card/<car key>"                   kCardWidth x kCardHeight, the car side-on
//   "ui/splash", "ui/loading"          kScreenWidth x kScreenHeight
//   "ui/icon"                          any square side: the desktop icon (not in a library)
//   "ui/control/<shape>"               kControlSize, the on-screen driving
//                                      controls: pedal, pad, left, right
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/texture.h"
#include "game/art/car_specs.h"

namespace game::art {

inline constexpr int kDecalSize = 256;
inline constexpr int kDriverSize = 128;
inline constexpr int kFlagWidth = 96, kFlagHeight = 64;
inline constexpr int kIconSize = 64;
inline constexpr int kCardWidth = 256, kCardHeight = 128;
inline constexpr int kScreenWidth = 960, kScreenHeight = 540;

using TexturePtr = std::shared_ptr<eng::Texture>;

// The garage palette: paint c (0..17) as main, "_ColOut", "_ColIn"; 0 is the
// car's factory colour (shown as a neutral swatch), 1..11 solid, 12..17 two-tone.
struct Paint {
  eng::Color main, out, in;
};
const std::vector<Paint>& paint_palette();

TexturePtr blank_decal();
// Decal d of a decal-carrying car; nullptr for other cars or indices.
TexturePtr decal_picture(const CarSpec& car, int d);
const std::vector<int>& decal_indices();  // 1..5, 9..11

const std::vector<std::string>& driver_genders();  // "male", "female", "other"
TexturePtr driver_picture(std::string_view gender, int n);

// Codes with a drawn flag, upper case, in list order.
const std::vector<std::string>& flag_codes();
// The flag of a code (either case); the neutral flag for an unknown code.
TexturePtr flag_picture(std::string_view code);

TexturePtr paint_icon(int c);
// The thumbnail of decal d (0 the bare body) drawn from its picture, on the car's paint.
TexturePtr decal_icon(const CarSpec& car, int d, const eng::Texture& decal);
TexturePtr car_card(const CarSpec& car);
// The on-screen driving controls, drawn in the menus' slate and grey: a pedal
// with grip ridges, a plain pad (HAND) and pads with a steering chevron.
enum class ControlShape { pedal, pad, left, right };
inline constexpr int kControlSize = 128;
TexturePtr control_picture(ControlShape shape);
std::string_view control_picture_name(ControlShape shape);

TexturePtr splash_picture();
TexturePtr loading_picture();
// The game's icon, `side` pixels square, on a clear ground.
TexturePtr app_icon(int side);

}  // namespace game::art
