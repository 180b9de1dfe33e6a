#pragma once
// What every driving scene shares: the driving camera (chase, orbit and follow
// views on one object, the switcher keeping one on) and held on-screen buttons
// that drive the car's controls.
#include <string>

#include "engine/ui/ui_builder.h"
#include "engine/vehicle/touch_controls.h"

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace game {

class HoldButton;

eng::GameObject& driving_camera(eng::World& world);

// A held button with a label; its bindings get true on press and false on release.
HoldButton& hold_button(eng::GameObject& parent, const std::string& name, const std::string& label, eng::ui::Anchors at,
                        eng::Vec2 pos, eng::Vec2 size, eng::Color color);
// A held button that works one of the car's driving controls.
eng::GameObject& pedal(eng::GameObject& parent, const std::string& name, const std::string& label,
                       eng::DriveButtonKind kind, eng::ui::Anchors at, eng::Vec2 pos, eng::Vec2 size,
                       eng::Color color = eng::ui::rgb(60, 60, 70, 0.6f));

}  // namespace game
