#pragma once
// The generated pictures of the promotions: the studio's other games on the
// menu's promotion card, and the two faces of the roadside billboard.
#include <memory>
#include <string>
#include <vector>

#include "engine/media/sprite.h"
#include "engine/media/texture.h"

namespace game {

struct PromotedGame {
  std::string name;
  int number;
  std::shared_ptr<eng::Sprite> picture;
};

// The studio's other games, in the order of the configured store links.
const std::vector<PromotedGame>& promoted_games();

// The billboard's two faces (kept once made).
std::shared_ptr<eng::Texture> billboard_face(int face);

}  // namespace game
