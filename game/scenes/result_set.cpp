#include "game/scenes/result_set.h"

#include <cmath>

namespace game {

namespace {

using eng::Color;
using eng::Vec3;

// The same crowd every time: a small hash of the seat's place picks its colour.
Color supporter_colour(int row, int seat) {
  static constexpr Color kShirts[6] = {{0.85f, 0.2f, 0.15f, 1}, {0.2f, 0.4f, 0.8f, 1},   {0.95f, 0.8f, 0.2f, 1},
                                       {0.9f, 0.9f, 0.9f, 1},   {0.25f, 0.65f, 0.3f, 1}, {0.95f, 0.5f, 0.1f, 1}};
  const unsigned h = static_cast<unsigned>(row * 7919 + seat * 104729) * 2654435761u;
  return kShirts[(h >> 16) % 6];
}

void grandstand(art::MeshBuilder& m) {
  constexpr int kTiers = 5;
  constexpr float kWidth = 44, kTierDepth = 1.6f, kTierRise = 1.0f, kFront = 10;
  for (int t = 0; t < kTiers; ++t) {
    const float h = 1.2f + static_cast<float>(t) * kTierRise;
    const float z = kFront + static_cast<float>(t) * kTierDepth + kTierDepth / 2;
    m.color = t % 2 ? Color{0.55f, 0.57f, 0.62f, 1} : Color{0.48f, 0.5f, 0.56f, 1};
    m.box({0, h / 2, z}, {kWidth, h, kTierDepth});
    for (int s = 0; s < 36; ++s) {
      const float x = -kWidth / 2 + 1.0f + static_cast<float>(s) * (kWidth - 2) / 35;
      m.color = supporter_colour(t, s);
      m.box({x, h + 0.35f, z + 0.1f}, {0.55f, 0.7f, 0.45f});
    }
  }
  // The roof over the back rows on its posts.
  const float back = kFront + kTiers * kTierDepth;
  m.color = {0.86f, 0.87f, 0.9f, 1};
  m.box({0, 8.2f, back - 2.4f}, {kWidth + 2, 0.3f, 5.5f});
  m.color = {0.3f, 0.32f, 0.36f, 1};
  for (int k = -2; k <= 2; ++k) m.box({static_cast<float>(k) * 10.5f, 4.1f, back + 0.1f}, {0.4f, 8.2f, 0.4f});
  // Banners along the front wall.
  static constexpr Color kBanners[4] = {
      {0.92f, 0.55f, 0.12f, 1}, {0.16f, 0.55f, 0.32f, 1}, {0.18f, 0.32f, 0.62f, 1}, {0.85f, 0.16f, 0.16f, 1}};
  for (int k = 0; k < 8; ++k) {
    m.color = kBanners[k % 4];
    m.box({-19.25f + static_cast<float>(k) * 5.5f, 0.65f, kFront - 0.05f}, {4.8f, 1.0f, 0.1f});
    m.color = {0.97f, 0.97f, 0.95f, 1};
    m.box({-19.25f + static_cast<float>(k) * 5.5f, 0.65f, kFront - 0.11f}, {3.2f, 0.22f, 0.04f});
  }
}

// Towers of the city behind the track, each with a band of lit windows.
void skyline(art::MeshBuilder& m) {
  for (int k = 0; k < 14; ++k) {
    const float x = -52 + static_cast<float>(k) * 8;
    const float h = 14 + 10 * std::abs(std::sin(static_cast<float>(k) * 1.7f)) + static_cast<float>(k % 3) * 4;
    const float z = 48 + static_cast<float>(k % 4) * 5;
    m.color = k % 2 ? Color{0.55f, 0.6f, 0.7f, 1} : Color{0.62f, 0.66f, 0.74f, 1};
    m.box({x, h / 2, z}, {6.5f, h, 6});
    m.color = {0.82f, 0.88f, 0.95f, 1};
    for (float y = 3; y < h - 2; y += 3.5f) m.box({x, y, z - 3.02f}, {5.2f, 1.2f, 0.04f});
  }
}

}  // namespace

void add_result_backdrop(art::MeshBuilder& m) {
  m.color = {0.30f, 0.52f, 0.26f, 1};
  m.box({0, -0.06f, 20}, {160, 0.1f, 140});
  m.color = {0.34f, 0.35f, 0.39f, 1};        // the plaza the podium stands on
  m.box({0, -0.005f, -6}, {50, 0.01f, 32});  // from under the camera to the grandstand
  grandstand(m);
  skyline(m);
}

void add_podium_step(art::MeshBuilder& m, Vec3 centre, Vec3 size, Color trim) {
  m.color = {0.16f, 0.2f, 0.34f, 1};
  m.box(centre, size);
  const float top = centre.y + size.y / 2, front = centre.z - size.z / 2;
  m.color = trim;
  m.box({centre.x, top + 0.02f, front + 0.1f}, {size.x, 0.04f, 0.2f});  // the top's front edge
  m.box({centre.x, centre.y + size.y * 0.1f, front - 0.015f}, {size.x * 0.22f, size.y * 0.5f, 0.03f});  // its mark
  m.color = {1.0f, 0.95f, 0.8f, 1};  // the light along its foot
  m.box({centre.x, 0.06f, front - 0.03f}, {size.x, 0.08f, 0.06f});
}

void add_trophy_cup(art::MeshBuilder& m) {
  m.color = {0.98f, 0.77f, 0.16f, 1};
  m.cylinder_y({0, 0, 0}, 0.45f, 0.15f, 16);                                // the foot
  m.cylinder_y({0, 0.15f, 0}, 0.12f, 0.45f, 12);                            // the stem
  m.cone_y({0, 0.6f, 0}, 0.15f, 0.6f, 16, 0.5f);                            // the bowl
  for (float x : {-0.5f, 0.5f}) m.box({x, 0.95f, 0}, {0.1f, 0.35f, 0.1f});  // the handles
}

}  // namespace game
