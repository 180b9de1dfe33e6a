#pragma once
// A billboard by the road that flips between two pictures (changead): from the
// moment it starts, every kBillboardFlipSeconds its material's main picture
// becomes txm[0], then txm[1], and so on for as long as the object lives
// (`a`, which would stop it, is never set). Every renderer sharing the
// material flips with it.
#include <array>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/media/material.h"
#include "engine/media/texture.h"

namespace game {

inline constexpr float kBillboardFlipSeconds = 0.6f;

class changead : public eng::Component {
  KB_COMPONENT(changead)
 public:
  std::shared_ptr<eng::Material> mat;
  std::array<std::shared_ptr<eng::Texture>, 2> txm;

 protected:
  void start() override { start_routine(flip()); }

 private:
  eng::Routine flip();
  bool a = false;
};

}  // namespace game
