#pragma once
// The low-poly meshes and body material of one roster car (names in car_specs.h).
#include <memory>

#include "engine/media/material.h"
#include "engine/render/mesh.h"
#include "game/art/car_specs.h"

namespace game::art {

// The full model for near views, and a far model (body with its windows in
// one mesh, coarse wheels) of a fraction of the triangles for distant cars.
struct CarMeshes {
  std::shared_ptr<eng::Mesh> body, glass, lights, wheel;
  std::shared_ptr<eng::Mesh> body_lod, wheel_lod;
};

CarMeshes build_car_meshes(const CarSpec& car);

// Factory paint: main and "_ColOut" the factory colour, "_ColIn" white, and the
// blank decal texture (white, so the paint shows as it is).
std::shared_ptr<eng::Material> build_body_material(const CarSpec& car, std::shared_ptr<eng::Texture> blank_decal);

// Side outline of the body (x = metres from the rear, y = metres up), rear
// bumper first along the top, then back along the underside; the card pictures
// draw the car from it.
std::vector<eng::Vec2> body_side_outline(const CarSpec& car);
std::vector<eng::Vec2> glass_side_outline(const CarSpec& car);

}  // namespace game::art
