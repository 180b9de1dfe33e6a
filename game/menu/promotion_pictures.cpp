/*
 * Paints the promotion artwork in code: three 320 by 200 cards handed out as sprites and two 512
 * by 256 billboard faces handed out as textures. Each painter fills a canvas from back to front,
 * because later shapes cover earlier ones, and then gives the canvas up under a name of its own.
 * The two functions at the end keep the results in local statics, so painting happens on their
 * first call and later calls share the same pictures.
 */
#include "game/menu/promotion_pictures.h"

#include <array>
#include <cmath>

#include "game/art/canvas.h"

namespace game {

namespace {

using art::rgb;

constexpr int kCardW = 320, kCardH = 200;

// The point (x, y) is the left end of the sill and y grows downwards, so the body rises from it
// and the wheels, centred on y, reach below it. Everything scales with len: at y 168 and len 150
// the roof is at 114 and the tyres reach 184.5.
void car_side(art::Canvas& c, float x, float y, float len, eng::Color body, eng::Color glass) {
  c.polygon({{x, y},
             {x + len, y},
             {x + len, y - len * 0.16f},
             {x + len * 0.78f, y - len * 0.2f},
             {x + len * 0.62f, y - len * 0.36f},
             {x + len * 0.3f, y - len * 0.36f},
             {x + len * 0.14f, y - len * 0.2f},
             {x, y - len * 0.18f}},
            body);
  c.polygon({{x + len * 0.33f, y - len * 0.33f},
             {x + len * 0.6f, y - len * 0.33f},
             {x + len * 0.72f, y - len * 0.21f},
             {x + len * 0.2f, y - len * 0.21f}},
            glass);
  for (float wx : {x + len * 0.22f, x + len * 0.8f}) {
    c.circle(wx, y, len * 0.11f, rgb(20, 20, 24));
    c.circle(wx, y, len * 0.05f, rgb(190, 190, 200));
  }
}

std::shared_ptr<eng::Sprite> harbour_haul() {
  art::Canvas c(kCardW, kCardH);
  c.vertical_gradient(rgb(110, 180, 235), rgb(200, 230, 250));
  c.rect(0, 120, kCardW, kCardH, rgb(30, 90, 150));
  // Containers are 24 wide with gaps of 4, from 40..64 for the first to 124..148 for the last;
  // their feet at 120 meet the top of the water.
  for (int i = 0; i < 4; ++i) c.rect(40.0f + i * 28, 70, 64.0f + i * 28, 120, rgb(200 - i * 30, 60 + i * 30, 40));
  c.rect(170, 30, 176, 120, rgb(240, 170, 30));
  c.line(173, 34, 290, 34, 6, rgb(240, 170, 30));
  c.line(280, 34, 280, 80, 3, rgb(60, 60, 60));
  // The quay covers the lower part of the water, leaving a strip from 120 to 150 in view.
  c.rect(0, 150, kCardW, kCardH, rgb(70, 72, 80));
  c.rect(150, 118, 270, 162, rgb(230, 80, 40));
  c.rect(270, 128, 306, 162, rgb(250, 250, 250));
  c.rect(282, 133, 302, 146, rgb(60, 110, 160));
  for (float wx : {172.0f, 250.0f, 290.0f}) c.circle(wx, 166, 12, rgb(20, 20, 24));
  return eng::Sprite::whole(c.take_shared("promo/harbour_haul"));
}

std::shared_ptr<eng::Sprite> night_drift() {
  art::Canvas c(kCardW, kCardH);
  c.vertical_gradient(rgb(30, 10, 60), rgb(120, 30, 110));
  const float heights[] = {60, 90, 45, 110, 70, 95, 50, 80};
  for (int i = 0; i < 8; ++i) {
    const float x = static_cast<float>(i) * 40;
    c.rect(x, 140 - heights[i], x + 36, 140, rgb(20, 12, 40));
    // Window rows start 10 below the roof and stop before 130, so the last one ends above the
    // ground at 140. A height of 45 gives rows at 105 and 119; a height of 110 gives seven.
    for (float wy = 150 - heights[i]; wy < 130; wy += 14) c.rect(x + 8, wy, x + 14, wy + 6, rgb(255, 220, 120, 0.8f));
  }
  c.rect(0, 140, kCardW, kCardH, rgb(25, 25, 35));
  c.line(0, 172, kCardW, 172, 4, rgb(0, 240, 255));
  c.ellipse(150, 178, 90, 10, rgb(0, 240, 255, 0.25f));
  car_side(c, 80, 168, 150, rgb(240, 40, 140), rgb(40, 20, 80));
  return eng::Sprite::whole(c.take_shared("promo/night_drift"));
}

std::shared_ptr<eng::Sprite> rally_ridge() {
  art::Canvas c(kCardW, kCardH);
  c.vertical_gradient(rgb(250, 150, 60), rgb(255, 220, 140));
  c.circle(240, 70, 30, rgb(255, 245, 200));
  c.polygon({{0, 140}, {70, 60}, {130, 120}, {200, 40}, {320, 140}}, rgb(120, 70, 60));
  c.polygon({{185, 58}, {200, 40}, {215, 58}}, rgb(250, 250, 250));
  c.rect(0, 140, kCardW, kCardH, rgb(200, 140, 80));
  // The puffs grow towards the car, from radius 10 at x 50 to radius 20 at x 110. The car is
  // painted afterwards, so it covers the part of the last puff that reaches past 120.
  for (int i = 0; i < 6; ++i) c.circle(50.0f + i * 12, 168.0f - i * 3, 10.0f + i * 2, rgb(230, 200, 150, 0.5f));
  car_side(c, 120, 176, 140, rgb(30, 110, 220), rgb(20, 30, 60));
  return eng::Sprite::whole(c.take_shared("promo/rally_ridge"));
}

std::shared_ptr<eng::Texture> billboard_drive() {
  art::Canvas c(512, 256);
  c.vertical_gradient(rgb(255, 170, 40), rgb(235, 100, 20));
  // Two rows of 32 squares, 16 wide, span the full 512; the parity of row plus column alternates
  // the colours.
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 32; ++col)
      c.rect(col * 16.0f, 216.0f + row * 16, col * 16.0f + 16, 232.0f + row * 16,
             (row + col) % 2 == 0 ? rgb(20, 20, 24) : rgb(250, 250, 250));
  car_side(c, 110, 190, 290, rgb(250, 250, 250), rgb(30, 40, 70));
  return c.take_shared("promo/billboard_drive");
}

std::shared_ptr<eng::Texture> billboard_trophy() {
  art::Canvas c(512, 256);
  c.vertical_gradient(rgb(40, 110, 220), rgb(20, 50, 130));
  // Twelve rays 0.5236 radians (30 degrees) apart complete the circle. Their length of 400 passes
  // the corners, which lie about 286 from the centre.
  for (int i = 0; i < 12; ++i)
    c.line(256, 128, 256 + 400 * std::cos(i * 0.5236f), 128 + 400 * std::sin(i * 0.5236f), 22,
           rgb(255, 255, 255, 0.08f));
  c.polygon({{196, 50}, {316, 50}, {306, 120}, {276, 150}, {236, 150}, {206, 120}}, rgb(255, 205, 50));
  c.ring(196, 85, 28, 10, rgb(255, 205, 50));
  c.ring(316, 85, 28, 10, rgb(255, 205, 50));
  c.rect(244, 150, 268, 190, rgb(230, 180, 40));
  c.rect(216, 190, 296, 212, rgb(120, 70, 30));
  c.star(256, 96, 26, rgb(255, 250, 220));
  for (float x : {90.0f, 422.0f}) c.star(x, 128, 34, rgb(255, 205, 50));
  return c.take_shared("promo/billboard_trophy");
}

}  // namespace

// The list is built once and lives until the program ends, so the returned reference can be kept.
const std::vector<PromotedGame>& promoted_games() {
  static const std::vector<PromotedGame> games = {
      {"HARBOUR HAUL", 1, harbour_haul()},
      {"NIGHT DRIFT", 2, night_drift()},
      {"RALLY RIDGE", 3, rally_ridge()},
  };
  return games;
}

// Face 0 is the car and any other value, negative ones included, gives the trophy, so the index
// can't leave the array. The first call paints both faces, whichever is asked for.
std::shared_ptr<eng::Texture> billboard_face(int face) {
  static const std::array<std::shared_ptr<eng::Texture>, 2> faces = {billboard_drive(), billboard_trophy()};
  return faces[static_cast<std::size_t>(face == 0 ? 0 : 1)];
}

}  // namespace game
