#pragma once
// Shared by the garage screen's builders: its colours and the shops' part.
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/ui_builder.h"

namespace game {

class Modification;

inline constexpr eng::Color kPanelColor = eng::ui::rgb(16, 20, 30, 0.82f);
inline constexpr eng::Color kPanelSolid = eng::ui::rgb(24, 28, 40);
inline constexpr eng::Color kButtonDark = eng::ui::rgb(44, 50, 68, 0.92f);
inline constexpr eng::Color kAccent = {0.95f, 0.62f, 0.1f, 1};
inline constexpr eng::Color kMuted = eng::ui::rgb(170, 178, 196);
inline constexpr eng::Color kGold = eng::ui::rgb(250, 205, 60);
inline constexpr eng::Color kCash = eng::ui::rgb(110, 220, 120);

// The customise buttons, the paint and decal bars, the cart and the pop-ups,
// under `panel`, wired to the garage controller.
void build_shops(eng::GameObject& panel, Modification& garage);

}  // namespace game
