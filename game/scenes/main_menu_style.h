#pragma once
// The main menu's look, shared by its panels: colours, rounded panels and
// buttons, titles, and the small generated pictures (stars, padlock, coin,
// gold bar, fuel drop). Sizes are canvas units of the 1920x1080 reference.
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/media/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"

namespace game::menu_style {

using eng::ui::Anchors;
using eng::ui::rgb;

inline constexpr eng::Color kPanel = rgb(18, 22, 32, 0.92f);
inline constexpr eng::Color kPanelLight = rgb(36, 42, 58, 0.95f);
inline constexpr eng::Color kDim = rgb(6, 8, 12, 0.72f);
inline constexpr eng::Color kOrange = rgb(245, 150, 30);
inline constexpr eng::Color kBlue = rgb(40, 120, 215);
inline constexpr eng::Color kPurple = rgb(128, 72, 200);
inline constexpr eng::Color kGreen = rgb(46, 170, 90);
inline constexpr eng::Color kRed = rgb(210, 60, 55);
inline constexpr eng::Color kGrey = rgb(70, 78, 96);
inline constexpr eng::Color kGold = rgb(255, 200, 40);
inline constexpr eng::Color kText = rgb(245, 246, 250);
inline constexpr eng::Color kSubtle = rgb(170, 178, 196);
inline constexpr eng::Color kStarOff = rgb(70, 76, 92);

// A white rounded rectangle of that size (cached), to tint.
std::shared_ptr<eng::Sprite> rounded(int width, int height, int radius);
// The licence card's face: 0 the ordinary licence, 1 from driver level 51.
std::shared_ptr<eng::Sprite> licence_picture(int stage);
std::shared_ptr<eng::Sprite> star_picture();
std::shared_ptr<eng::Sprite> padlock_picture();
std::shared_ptr<eng::Sprite> coin_picture();
std::shared_ptr<eng::Sprite> gold_picture();
std::shared_ptr<eng::Sprite> fuel_picture();

// A rounded panel.
eng::Image& panel(eng::GameObject& parent, const std::string& name, Anchors at, eng::Vec2 pos, eng::Vec2 size,
                  eng::Color color = kPanel, int radius = 28);
// A rounded button with its label in bold-looking white.
eng::Button& big_button(eng::GameObject& parent, const std::string& name, const std::string& label, Anchors at,
                        eng::Vec2 pos, eng::Vec2 size, eng::Color color, int font = 0);
// A picture from a generated sprite.
eng::Image& picture(eng::GameObject& parent, const std::string& name, std::shared_ptr<eng::Sprite> sprite, Anchors at,
                    eng::Vec2 pos, eng::Vec2 size, eng::Color tint = eng::Color::white());
// A full-screen panel: a dark veil under a titled card with a BACK control.
struct Screen {
  eng::GameObject* root;
  eng::Button* back;
};
Screen screen(eng::GameObject& canvas, const std::string& name, const std::string& title);

}  // namespace game::menu_style
