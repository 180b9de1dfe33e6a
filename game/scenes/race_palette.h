#pragma once
// The colours of the race screens: the race's and the online race's HUD and
// both result scenes, so that a panel, a title or a button means the same on
// each of them.
#include "engine/core/math.h"
#include "engine/ui/ui_builder.h"

namespace game::race_palette {

inline constexpr eng::Color kPanel = eng::ui::rgb(16, 22, 38, 0.92f);  // panels and bars, over the scene
inline constexpr eng::Color kGold = eng::ui::rgb(250, 196, 40);        // titles, results, the winner's things
inline constexpr eng::Color kGreen = eng::ui::rgb(60, 180, 90);        // the way on, and cash
inline constexpr eng::Color kGrey = eng::ui::rgb(90, 100, 120);        // the way back, and pause
inline constexpr eng::Color kRed = eng::ui::rgb(220, 60, 50);          // warnings: a lost connection
inline constexpr eng::Color kSoft = eng::ui::rgb(190, 196, 210);       // labels beside their values

}  // namespace game::race_palette
