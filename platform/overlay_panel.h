#pragma once
// Full-screen panels the stand-in services draw over the game (adverts, the
// leaderboard and achievement screens), built with the UI model so they work
// headless. Each is a persistent root object named after the panel with:
//   <name>/panel            a full-screen backdrop that swallows the pointer
//   <name>/panel/title      heading text
//   <name>/panel/body       body text (countdown, list)
//   <name>/panel/close      close button (its label is close/label)
// The close button calls the owning component's "close" operation.
#include <string>

namespace eng {
class GameObject;
class Text;
class World;
}  // namespace eng

namespace platform {

// Sort order of the overlay canvases: above every screen of the game.
inline constexpr int kOverlaySortOrder = 1000;

struct OverlayParts {
  eng::GameObject* root = nullptr;
  eng::Text* title = nullptr;
  eng::Text* body = nullptr;
  eng::GameObject* close = nullptr;
};

// Builds the panel; `owner_type` is the component type on the root whose
// "close" operation the close button calls (the caller adds that component).
OverlayParts build_overlay_panel(eng::World& world, const std::string& name, const std::string& title,
                                 const std::string& owner_type);

}  // namespace platform
