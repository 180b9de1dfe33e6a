#pragma once
// The garage as scene data, for the main menu's scene to build: the 3D stand
// the cars are shown on, the camera that circles it, and the garage's screen.
//
//   build_showroom_set(world)  "garage_showroom": the room (floor, walls,
//       props) without a light, for a scene that lights it itself.
//   build_garage_showroom(world)  the showroom set with its light and ambient,
//       for a scene that has no room of its own. Returns the root.
//   build_garage_stand(world, parent, scale)  "garage_stand": the turntable, the
//       camera's target and the fourteen stands "stand_<i>", each with its
//       CarDetail (disabled until the garage shows that car), built `scale`
//       times life size (larger than life, so the car fills the view from the
//       garage camera's fixed orbit distance). Returns the root.
//   build_garage_camera(world, stand)  "garage_camera": a camera with the
//       garage's orbit (garagecamer) around the turntable. Returns it.
//   build_garage_panel(world, canvas, stand)  "garage_panel" under `canvas`:
//       the car's name, class, number and performance bars, the class tabs,
//       the arrows, the price and BUY parts, the lock and video badge, the
//       DRIVE button, the paint and decal bars, the cart, the apply-charge
//       pop-ups and the refusal panel, with the Modification, PaintPurchase and
//       DecalPurchase components wired to them (on "garage_controller", a root
//       object, so the garage starts with the scene whether its screen is
//       shown or not; showing and hiding the panel enters and leaves the
//       garage). Returns the panel; the menu
//       binds its BACK and DRIVE buttons ("garage_panel/back_btn",
//       "garage_panel/start_button") to its own operations.
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace game {

inline constexpr float kGarageStandScale = 2.2f;

// The showroom's room alone, without its light (the main menu lights it itself).
eng::GameObject& build_showroom_set(eng::World& world);
eng::GameObject& build_garage_showroom(eng::World& world);
eng::GameObject& build_garage_stand(eng::World& world, eng::GameObject* parent = nullptr,
                                    float scale = kGarageStandScale);
eng::GameObject& build_garage_camera(eng::World& world, eng::GameObject& stand);
eng::GameObject& build_garage_panel(eng::World& world, eng::GameObject& canvas, eng::GameObject& stand);

// The name a player reads for roster car i ("RUMBLER"), from the car specs.
const char* car_display_name(int car_index);

}  // namespace game
