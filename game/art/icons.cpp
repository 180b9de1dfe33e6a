// Small pictures for the garage and the screens: paint swatches, decal
// thumbnails, the car cards, the splash and loading art and the desktop icon.
#include <algorithm>
#include <cmath>

#include "game/art/canvas.h"
#include "game/art/car_meshes.h"
#include "game/art/pictures.h"

namespace game::art {

using eng::Color;
using eng::Vec2;

// The position in this list is the paint number: entry 0 stands for the factory colour, the loop
// adds 1 to 11, and the three arrays add 12 to 17. Inserting or reordering an entry shifts the
// paints after it and the "icon/paint/<c>" names that go with them. The list is built on the first
// call, and later calls return a reference to the same vector.
const std::vector<Paint>& paint_palette() {
  static const std::vector<Paint> p = [] {
    const Color white = rgb(245, 245, 245);
    std::vector<Paint> out{{rgb(128, 128, 128), rgb(128, 128, 128), white}};
    for (Color c : {rgb(200, 20, 30), rgb(30, 160, 60), rgb(30, 80, 200), white, rgb(250, 210, 30), rgb(250, 120, 20),
                    rgb(20, 20, 22), rgb(240, 110, 170), rgb(120, 40, 170), rgb(130, 130, 135), rgb(15, 30, 90)}) {
      out.push_back({c, c, white});
    }
    const Color mains[6] = {rgb(20, 20, 22),  rgb(245, 245, 245), rgb(200, 20, 30),
                            rgb(30, 80, 200), rgb(250, 210, 30),  rgb(30, 160, 60)};
    const Color inners[6] = {rgb(200, 20, 30),   rgb(30, 80, 200), rgb(20, 20, 22),
                             rgb(245, 245, 245), rgb(20, 20, 22),  rgb(245, 245, 245)};
    const Color outers[6] = {rgb(250, 210, 30), rgb(200, 20, 30), rgb(245, 245, 245),
                             rgb(250, 120, 20), rgb(30, 80, 200), rgb(20, 20, 22)};
    // One index reads all three arrays, so they must stay the same length as the loop count.
    for (int k = 0; k < 6; ++k) out.push_back({mains[k], inners[k], outers[k]});
    return out;
  }();
  return p;
}

// Layers are painted back to front, so later shapes cover earlier ones. A number outside the
// palette gives nullptr, which callers must expect.
TexturePtr paint_icon(int c) {
  const auto& palette = paint_palette();
  if (c < 0 || c >= static_cast<int>(palette.size())) return nullptr;
  const Paint& p = palette[static_cast<std::size_t>(c)];
  const float s = kIconSize, mid = s / 2;
  Canvas canvas(kIconSize, kIconSize, eng::Color::clear());
  // With a 64 pixel icon, mid is 32: a pale disc of radius 31 under a main disc of radius 28
  // leaves a 3 pixel rim, which keeps dark paints visible on a dark screen.
  canvas.circle(mid, mid, mid - 1, rgb(235, 235, 235));
  canvas.circle(mid, mid, mid - 4, p.main);
  // The second and third colours as the lower quarter and a band.
  canvas.polygon({{mid, mid}, {s, s * 0.75f}, {s, s}, {mid, s}}, p.out);
  canvas.ring(mid, mid, mid - 10, 4, p.in);
  // Paint 0 is only a neutral grey here, so the star is what sets it apart from the solid grey
  // paint.
  if (c == 0) canvas.star(mid, mid, mid * 0.5f, rgb(255, 255, 255));  // factory colour
  return canvas.take_shared("icon/paint/" + std::to_string(c));
}

// The index d only goes into the texture's name; the picture comes wholly from the decal argument,
// so the caller must pass a matching pair.
TexturePtr decal_icon(const CarSpec& car, int d, const eng::Texture& decal) {
  // As the body shows it: the decal laid over the factory paint.
  Canvas canvas(kIconSize, kIconSize, car.factory);
  canvas.draw_scaled(decal, 0, 0, kIconSize, kIconSize);
  canvas.ring(kIconSize / 2.0f, kIconSize / 2.0f, kIconSize / 2.0f - 2, 3, rgb(255, 255, 255, 0.9f));
  return canvas.take_shared("icon/decal/" + std::string(car.key) + "/" + std::to_string(d));
}

// The outlines come in metres from the rear and the ground, and to_card turns them into pixels.
// Drawing order does the hiding: the body covers the foot of the glass, and the wheels go over the
// body.
TexturePtr car_card(const CarSpec& car) {
  Canvas c(kCardWidth, kCardHeight);
  c.vertical_gradient(rgb(60, 70, 95), rgb(20, 22, 30));
  c.rect(0, kCardHeight * 0.82f, kCardWidth, kCardHeight, rgb(40, 40, 46));
  // Fit the longest car (5.2 m) to the card so sizes compare between cards.
  const float scale = (kCardWidth - 24) / 5.2f;
  // At 232 / 5.2, about 44.6 pixels a metre, a 4 m car is about 178 pixels long and starts near x
  // = 39. A car longer than 5.2 m would eat into the 12 pixel side margins.
  const float x0 = (kCardWidth - car.length * scale) / 2, ground = kCardHeight * 0.82f;
  auto to_card = [&](Vec2 p) {
    // Both axes flip: the nose (p.x = length) lands on x0, the rear (p.x = 0) at the right end,
    // and height is subtracted because y grows downwards on the canvas.
    return Vec2{x0 + (car.length - p.x) * scale, ground - p.y * scale};
  };  // nose to the left
  std::vector<Vec2> body, glass;
  for (Vec2 p : body_side_outline(car)) body.push_back(to_card(p));
  for (Vec2 p : glass_side_outline(car)) glass.push_back(to_card(p));
  const Vec2 roof0 = to_card({car.roof_rear * car.length, car.height}),
             roof1 = to_card({car.roof_front * car.length, car.height - 0.05f});
  c.ellipse(kCardWidth / 2.0f, ground, car.length * scale * 0.55f, 5, rgb(0, 0, 0, 0.5f));  // shadow
  c.polygon(glass, rgb(60, 80, 100));
  // The nose points left, so the front roof point gives the left edge and the rear one the right.
  // The 0.05 m between their heights makes a strip about 2 pixels thick.
  c.rect(roof1.x, roof0.y, roof0.x, roof1.y, car.factory);
  c.polygon(body, car.factory);
  for (const eng::Vec3& w : wheel_positions(car)) {
    // Wheel centres are measured from the middle of the car, the outline from its rear, hence the
    // half length added to z. The sideways x is dropped, so wheels with equal z and y coincide.
    const Vec2 at = to_card({car.length / 2 + w.z, w.y});
    c.circle(at.x, at.y, car.wheel_radius * scale, rgb(18, 18, 20));
    c.circle(at.x, at.y, car.wheel_radius * scale * 0.6f, rgb(190, 192, 198));
  }
  // The lamp sits 5 cm behind the nose and 8 cm below the lowered end of the bonnet; the 2 pixels
  // added next move it further back, since the rear is to the right.
  const Vec2 head = to_card({car.length - 0.05f, car.belt - car.nose_drop - 0.08f});
  c.circle(head.x + 2, head.y, 3, rgb(255, 245, 200));
  return c.take_shared("card/" + std::string(car.key));
}

namespace {

// The top left cell is light. Neighbours compute their shared edge with the same expression, so no
// gap opens between them at fractional cell sizes.
void chequer(Canvas& c, float x0, float y0, float cell, int cols, int rows) {
  for (int r = 0; r < rows; ++r) {
    for (int k = 0; k < cols; ++k) {
      const Color col = (r + k) % 2 ? rgb(20, 20, 20) : rgb(245, 245, 245);
      c.rect(x0 + cell * static_cast<float>(k), y0 + cell * static_cast<float>(r),
             x0 + cell * static_cast<float>(k + 1), y0 + cell * static_cast<float>(r + 1), col);
    }
  }
}

}  // namespace

TexturePtr splash_picture() {
  Canvas c(kScreenWidth, kScreenHeight);
  c.vertical_gradient(rgb(18, 22, 34), rgb(6, 8, 12));
  const float cx = kScreenWidth / 2.0f, cy = kScreenHeight * 0.45f;
  c.circle(cx, cy, 120, rgb(200, 30, 40));
  c.ring(cx, cy, 120, 10, rgb(245, 245, 245));
  // 12 by 3 cells of 16 pixels make 192 by 48, so the offsets of 96 and 24 centre the band. Its
  // corners lie about 99 pixels from the centre, inside the disc of 120.
  chequer(c, cx - 96, cy - 24, 16, 12, 3);
  // A kerb along the bottom.
  for (int k = 0; k < 24; ++k)
    c.rect(40.0f * static_cast<float>(k), kScreenHeight - 30.0f, 40.0f * static_cast<float>(k + 1), kScreenHeight,
           k % 2 ? rgb(245, 245, 245) : rgb(200, 30, 40));
  return c.take_shared("ui/splash");
}

// Every measure is a fraction of the side, so the drawing keeps its proportions at each size.
TexturePtr app_icon(int side) {
  const float s = static_cast<float>(side), cx = s / 2, cy = s / 2;
  Canvas c(side, side);
  // The splash screen's badge on a clear ground: a red disc in a white ring
  // with a chequered band, and under it a stretch of road behind a kerb.
  c.circle(cx, cy, s * 0.47f, rgb(200, 30, 40));
  // The floor of one pixel matters below a side of about 22: at 16 the ring would otherwise be
  // 0.72 pixels thick.
  c.ring(cx, cy, s * 0.47f, std::max(1.0f, s * 0.045f), rgb(245, 245, 245));
  const float cell = s * 0.09f;
  chequer(c, cx - cell * 4, cy - cell * 2.4f, cell, 8, 2);
  const float road_top = cy + cell * 0.5f, road_bottom = cy + cell * 2.9f;
  c.rect(cx - cell * 4, road_top, cx + cell * 4, road_bottom, rgb(40, 40, 46));
  for (int k = 0; k < 8; ++k)
    c.rect(cx + cell * static_cast<float>(k - 4), road_top, cx + cell * static_cast<float>(k - 3),
           road_top + cell * 0.6f, k % 2 ? rgb(200, 30, 40) : rgb(245, 245, 245));
  // The kerb takes the top 0.6 cell of the road, so the lane line is centred on what remains, 2
  // cells below the middle. The three dashes run from -3.6 to 3.6 cells, symmetric about the
  // centre.
  const float lane = (road_top + cell * 0.6f + road_bottom) / 2;
  for (int k = 0; k < 3; ++k)
    c.rect(cx + cell * (static_cast<float>(k) * 2.8f - 3.6f), lane - cell * 0.18f,
           cx + cell * (static_cast<float>(k) * 2.8f - 2.0f), lane + cell * 0.18f, rgb(240, 240, 230));
  return c.take_shared("ui/icon");
}

TexturePtr loading_picture() {
  Canvas c(kScreenWidth, kScreenHeight);
  const float horizon = kScreenHeight * 0.45f;
  c.vertical_gradient(rgb(120, 170, 230), rgb(240, 200, 150));
  // The ground covers the sky gradient below the horizon, so it must be painted after it and
  // before the road.
  c.rect(0, horizon, kScreenWidth, kScreenHeight, rgb(70, 110, 60));
  const float cx = kScreenWidth / 2.0f;
  // The road running to the horizon, with kerbs and a dashed centre line.
  c.polygon({{cx - 20, horizon}, {cx + 20, horizon}, {cx + 420, kScreenHeight}, {cx - 420, kScreenHeight}},
            rgb(60, 60, 66));
  for (int k = 0; k < 10; ++k) {
    const float t0 = static_cast<float>(k) / 10, t1 = (static_cast<float>(k) + 0.5f) / 10;
    // Squaring t bunches the marks near the horizon and spreads them towards the viewer. At t =
    // 0.5 y is about 317, a quarter of the way down, where the road's half width is 20 + 400 *
    // 0.25 = 120; the kerb's inner edge uses the same formula and so follows the road.
    auto y = [&](float t) { return horizon + (kScreenHeight - horizon) * t * t; };
    c.polygon({{cx - 2 - 6 * t0, y(t0)}, {cx + 2 + 6 * t0, y(t0)}, {cx + 2 + 6 * t1, y(t1)}, {cx - 2 - 6 * t1, y(t1)}},
              rgb(240, 240, 230));
    const Color kerb = k % 2 ? rgb(240, 240, 240) : rgb(200, 30, 40);
    for (float side : {-1.0f, 1.0f}) {
      c.polygon({{cx + side * (20 + 400 * t0 * t0), y(t0)},
                 {cx + side * (20 + 400 * t1 * t1), y(t1)},
                 {cx + side * (30 + 440 * t1 * t1), y(t1)},
                 {cx + side * (30 + 440 * t0 * t0), y(t0)}},
                kerb);
    }
  }
  c.circle(kScreenWidth * 0.8f, horizon * 0.4f, 40, rgb(255, 240, 200, 0.9f));
  return c.take_shared("ui/loading");
}

namespace {

// A rectangle with round corners of radius r.
void rounded_rect(Canvas& c, float x0, float y0, float x1, float y1, float r, Color colour) {
  // Two side strips and four corner circles complete the middle block. The radius must not exceed
  // half of either side, or the rectangles turn inside out.
  c.rect(x0 + r, y0, x1 - r, y1, colour);
  c.rect(x0, y0 + r, x0 + r, y1 - r, colour);
  c.rect(x1 - r, y0 + r, x1, y1 - r, colour);
  for (float cx : {x0 + r, x1 - r})
    for (float cy : {y0 + r, y1 - r}) c.circle(cx, cy, r, colour);
}

}  // namespace

std::string_view control_picture_name(ControlShape shape) {
  switch (shape) {
    case ControlShape::pedal: return "ui/control/pedal";
    case ControlShape::pad: return "ui/control/pad";
    case ControlShape::left: return "ui/control/left";
    case ControlShape::right: return "ui/control/right";
  }
  // Reached only by a value outside the four enumerators, which gets the plain pad's name.
  return "ui/control/pad";
}

TexturePtr control_picture(ControlShape shape) {
  const float s = kControlSize;
  Canvas c(kControlSize, kControlSize, Color::clear());
  const Color rim = rgb(150, 160, 182), plate = rgb(38, 44, 62), ridge = rgb(92, 102, 124);
  rounded_rect(c, 2, 2, s - 2, s - 2, 20, rim);
  // The plate is inset 5 pixels more than the rim beneath it, which leaves the rim showing as a
  // border.
  rounded_rect(c, 7, 7, s - 7, s - 7, 16, plate);
  if (shape == ControlShape::pedal) {
    // Grip ridges across the foot plate, clear of the label in the middle.
    for (float y : {18.0f, 30.0f, 92.0f, 104.0f}) c.line(22, y, s - 22, y, 5, ridge);
  } else if (shape == ControlShape::pad) {
    c.ring(s / 2, s / 2, 44, 4, ridge);
  } else {
    // The sign mirrors one arrow about the middle: for left the tip is at x = 34 and the base at
    // 80, for right at 94 and 48. Mirroring also reverses the order in which the corners turn.
    const float dir = shape == ControlShape::left ? -1.0f : 1.0f, mid = s / 2;
    const std::vector<Vec2> arrow{{mid + dir * 30, mid}, {mid - dir * 16, mid - 34}, {mid - dir * 16, mid + 34}};
    c.polygon(arrow, rgb(235, 238, 245));
  }
  return c.take_shared(std::string(control_picture_name(shape)));
}

}  // namespace game::art
