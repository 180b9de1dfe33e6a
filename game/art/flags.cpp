// Country flags by two-letter code, simplified to shapes that read at icon size.
#include <algorithm>
#include <cctype>
#include <functional>
#include <map>

#include "game/art/canvas.h"
#include "game/art/pictures.h"

namespace game::art {

using eng::Color;

namespace {

// Float copies of the picture size; the painters place shapes as fractions of them.
constexpr float W = kFlagWidth, H = kFlagHeight;

// Colours shared by several flags. Flags with a shade of their own give it in place, so changing
// one of these alters each flag that uses it.
const Color kRed = rgb(206, 17, 38), kWhite = rgb(255, 255, 255), kBlue = rgb(0, 56, 168), kNavy = rgb(1, 33, 105),
            kGreen = rgb(0, 122, 61), kYellow = rgb(252, 209, 22), kBlack = rgb(20, 20, 20),
            kOrange = rgb(255, 136, 62), kSky = rgb(116, 172, 223), kGold = rgb(255, 206, 0),
            kSaffron = rgb(255, 153, 51);

// Stacks bands from top to bottom, sharing the height by weight. Without weights the bands are
// equal; otherwise there must be at least one weight per colour, as the index is not checked.
// Weights 2, 1, 1 add up to 4 and give half, a quarter and a quarter of the height.
void hbands(Canvas& c, std::initializer_list<Color> colours, std::initializer_list<float> weights = {}) {
  std::vector<float> w(weights);
  if (w.empty()) w.assign(colours.size(), 1);
  float total = 0;
  for (float x : w) total += x;
  float y = 0;
  std::size_t i = 0;
  for (Color col : colours) {
    const float h = H * w[i++] / total;
    // The extra half pixel closes the seam that rounding could leave between bands; the next band
    // then paints over it.
    c.rect(0, y, W, y + h + 0.5f, col);
    y += h;
  }
}

// The same from left to right, always in equal widths, with the same half pixel of overlap.
void vbands(Canvas& c, std::initializer_list<Color> colours) {
  const float w = W / static_cast<float>(colours.size());
  float x = 0;
  for (Color col : colours) {
    c.rect(x, 0, x + w + 0.5f, H, col);
    x += w;
  }
}

// Draws a cross whose upright stands left of the middle, at 0.36 of the width. The optional inner
// cross is half as thick and shares the same centre lines, so the outer colour remains as a
// border. Its default has alpha 0, which means no inner cross.
void nordic(Canvas& c, Color back, Color cross, Color inner = {0, 0, 0, 0}) {
  c.fill(back);
  const float cx = W * 0.36f, t = H * 0.2f;
  c.rect(cx - t / 2, 0, cx + t / 2, H, cross);
  c.rect(0, H / 2 - t / 2, W, H / 2 + t / 2, cross);
  if (inner.a > 0) {
    c.rect(cx - t / 4, 0, cx + t / 4, H, inner);
    c.rect(0, H / 2 - t / 4, W, H / 2 + t / 4, inner);
  }
}

// Fills a w by h box at the top left corner, so the same code serves as a full flag or as the
// quarter in AU and NZ. Order matters: the white diagonals, their red lines, then the white
// upright cross and its red core, each covering what is below. Stroke widths come from h alone and
// so keep their proportion to the box's height.
void union_jack(Canvas& c, float w, float h) {
  c.rect(0, 0, w, h, kNavy);
  c.line(0, 0, w, h, h * 0.2f, kWhite);
  c.line(0, h, w, 0, h * 0.2f, kWhite);
  c.line(0, 0, w, h, h * 0.07f, kRed);
  c.line(0, h, w, 0, h * 0.07f, kRed);
  c.rect(w / 2 - h * 0.17f, 0, w / 2 + h * 0.17f, h, kWhite);
  c.rect(0, h / 2 - h * 0.17f, w, h / 2 + h * 0.17f, kWhite);
  c.rect(w / 2 - h * 0.1f, 0, w / 2 + h * 0.1f, h, kRed);
  c.rect(0, h / 2 - h * 0.1f, w, h / 2 + h * 0.1f, kRed);
}

// Cuts the moon out by painting a second disc over the first, so back must be the exact colour
// already behind it. The cutting disc spans -0.5 r to 1.1 r from the centre, which leaves a moon
// half a radius thick on the left and open to the right, where the star goes.
void crescent(Canvas& c, float x, float y, float r, Color col, Color back) {
  c.circle(x, y, r, col);
  c.circle(x + r * 0.3f, y, r * 0.8f, back);
  c.star(x + r * 0.9f, y, r * 0.45f, col);
}

using Painter = std::function<void(Canvas&)>;

// Maps each upper-case code to the function that paints it. The table is built on the first call
// and kept; flag_codes and flag_picture both read it, so a new entry here is enough to add a flag.
// Painters run on a canvas that is already white and must draw back to front.
const std::map<std::string, Painter, std::less<>>& painters() {
  static const std::map<std::string, Painter, std::less<>> p{
      {"AE",
       [](Canvas& c) {
         hbands(c, {kGreen, kWhite, kBlack});
         // Painted after the bands, since it covers their left ends.
         c.rect(0, 0, W * 0.25f, H, kRed);
       }},
      {"AR",
       [](Canvas& c) {
         hbands(c, {kSky, kWhite, kSky});
         c.circle(W / 2, H / 2, H * 0.1f, kGold);
       }},
      {"AT",
       [](Canvas& c) {
         hbands(c, {kRed, kWhite, kRed});
       }},
      {"AU",
       [](Canvas& c) {
         c.fill(kNavy);
         union_jack(c, W / 2, H / 2);
         c.star(W * 0.25f, H * 0.75f, H * 0.12f, kWhite, 7);
         c.star(W * 0.75f, H * 0.3f, H * 0.07f, kWhite, 7);
         c.star(W * 0.7f, H * 0.7f, H * 0.07f, kWhite, 7);
       }},
      {"BD",
       [](Canvas& c) {
         c.fill(rgb(0, 106, 78));
         c.circle(W * 0.45f, H / 2, H * 0.3f, rgb(244, 42, 65));
       }},
      {"BE",
       [](Canvas& c) {
         vbands(c, {kBlack, kYellow, kRed});
       }},
      {"BR",
       [](Canvas& c) {
         c.fill(rgb(0, 151, 57));
         c.polygon({{W / 2, H * 0.1f}, {W * 0.92f, H / 2}, {W / 2, H * 0.9f}, {W * 0.08f, H / 2}}, kYellow);
         c.circle(W / 2, H / 2, H * 0.22f, kNavy);
       }},
      {"CA",
       [](Canvas& c) {
         c.fill(kWhite);
         c.rect(0, 0, W * 0.25f, H, kRed);
         c.rect(W * 0.75f, 0, W, H, kRed);
         // The leaf is simplified to a many-pointed star.
         c.star(W / 2, H * 0.48f, H * 0.26f, kRed, 11, 0.55f);
       }},
      {"CH",
       [](Canvas& c) {
         c.fill(kRed);
         // Both bars are measured in H, not W, so the arms come out equal: each bar is 0.6 H long
         // and 0.16 H thick.
         c.rect(W / 2 - H * 0.08f, H * 0.2f, W / 2 + H * 0.08f, H * 0.8f, kWhite);
         c.rect(W / 2 - H * 0.3f, H / 2 - H * 0.08f, W / 2 + H * 0.3f, H / 2 + H * 0.08f, kWhite);
       }},
      {"CL",
       [](Canvas& c) {
         hbands(c, {kWhite, kRed});
         // Both sides use H / 2 to make the corner a square; W / 2 would stretch it.
         c.rect(0, 0, H / 2, H / 2, kBlue);
         c.star(H / 4, H / 4, H * 0.14f, kWhite);
       }},
      {"CN",
       [](Canvas& c) {
         c.fill(rgb(238, 28, 37));
         c.star(W * 0.17f, H * 0.28f, H * 0.15f, kYellow);
         // The small stars stand in a straight column, at 0.10, 0.22, 0.34 and 0.46 of the height.
         for (int k = 0; k < 4; ++k) c.star(W * 0.33f, H * (0.1f + 0.12f * static_cast<float>(k)), H * 0.05f, kYellow);
       }},
      {"CO",
       [](Canvas& c) {
         hbands(c, {kYellow, kBlue, kRed}, {2, 1, 1});
       }},
      {"CZ",
       [](Canvas& c) {
         hbands(c, {kWhite, kRed});
         // The triangle goes over the finished bands and reaches the middle of the flag.
         c.polygon({{0, 0}, {W / 2, H / 2}, {0, H}}, rgb(17, 69, 126));
       }},
      {"DE",
       [](Canvas& c) {
         hbands(c, {kBlack, rgb(221, 0, 0), kGold});
       }},
      {"DK", [](Canvas& c) { nordic(c, rgb(200, 16, 46), kWhite); }},
      {"EG",
       [](Canvas& c) {
         hbands(c, {kRed, kWhite, kBlack});
         c.circle(W / 2, H / 2, H * 0.08f, rgb(192, 147, 0));
       }},
      {"ES",
       [](Canvas& c) {
         hbands(c, {rgb(170, 21, 27), rgb(241, 191, 0), rgb(170, 21, 27)}, {1, 2, 1});
       }},
      {"FI", [](Canvas& c) { nordic(c, kWhite, rgb(0, 47, 108)); }},
      {"FR",
       [](Canvas& c) {
         vbands(c, {rgb(0, 35, 149), kWhite, rgb(237, 41, 57)});
       }},
      {"GB", [](Canvas& c) { union_jack(c, W, H); }},
      {"GR",
       [](Canvas& c) {
         // Nine stripes, with even k blue, so the top and bottom ones are both blue.
         for (int k = 0; k < 9; ++k)
           c.rect(0, H * static_cast<float>(k) / 9, W, H * static_cast<float>(k + 1) / 9 + 0.5f,
                  k % 2 ? kWhite : rgb(13, 94, 175));
         // The corner square is five stripes high. The cross arms fill the third ninth in each
         // direction, which is the middle of five, so they are one stripe thick and centred.
         c.rect(0, 0, H * 5 / 9, H * 5 / 9, rgb(13, 94, 175));
         c.rect(H * 2 / 9, 0, H * 3 / 9, H * 5 / 9, kWhite);
         c.rect(0, H * 2 / 9, H * 5 / 9, H * 3 / 9, kWhite);
       }},
      {"ID",
       [](Canvas& c) {
         hbands(c, {kRed, kWhite});
       }},
      {"IE",
       [](Canvas& c) {
         vbands(c, {rgb(22, 155, 98), kWhite, kOrange});
       }},
      {"IL",
       [](Canvas& c) {
         c.fill(kWhite);
         c.rect(0, H * 0.1f, W, H * 0.22f, kBlue);
         c.rect(0, H * 0.78f, W, H * 0.9f, kBlue);
         // Two filled triangles, one pointing up and one down, overlap to form the six-pointed
         // star.
         c.polygon({{W / 2, H * 0.3f}, {W / 2 + H * 0.17f, H * 0.6f}, {W / 2 - H * 0.17f, H * 0.6f}}, kBlue);
         c.polygon({{W / 2, H * 0.7f}, {W / 2 + H * 0.17f, H * 0.4f}, {W / 2 - H * 0.17f, H * 0.4f}}, kBlue);
       }},
      {"IN",
       [](Canvas& c) {
         hbands(c, {kSaffron, kWhite, rgb(19, 136, 8)});
         c.ring(W / 2, H / 2, H * 0.11f, 2, kNavy);
       }},
      {"IT",
       [](Canvas& c) {
         vbands(c, {rgb(0, 146, 70), kWhite, rgb(206, 43, 55)});
       }},
      {"JP",
       [](Canvas& c) {
         c.fill(kWhite);
         c.circle(W / 2, H / 2, H * 0.3f, rgb(188, 0, 45));
       }},
      {"KR",
       [](Canvas& c) {
         c.fill(kWhite);
         c.circle(W / 2, H / 2, H * 0.25f, rgb(0, 71, 160));
         // The upper part is a flattened ellipse over the blue disc. It runs from 0.25 H, the
         // disc's own top, to 0.55 H, so it hides the upper half and dips just below the middle.
         c.ellipse(W / 2, H / 2 - H * 0.1f, H * 0.25f, H * 0.15f, rgb(205, 46, 58));
         // One block near each corner, 10 by 12 pixels whatever the flag's size.
         for (float x : {0.2f, 0.8f})
           for (float y : {0.25f, 0.75f}) c.rect(W * x - 5, H * y - 6, W * x + 5, H * y + 6, kBlack);
       }},
      {"MX",
       [](Canvas& c) {
         vbands(c, {rgb(0, 104, 71), kWhite, rgb(206, 17, 38)});
         c.circle(W / 2, H / 2, H * 0.12f, rgb(140, 90, 40));
       }},
      {"NG",
       [](Canvas& c) {
         vbands(c, {rgb(0, 135, 81), kWhite, rgb(0, 135, 81)});
       }},
      {"NL",
       [](Canvas& c) {
         hbands(c, {rgb(174, 28, 40), kWhite, rgb(33, 70, 139)});
       }},
      {"NO", [](Canvas& c) { nordic(c, rgb(186, 12, 47), kWhite, rgb(0, 32, 91)); }},
      {"NZ",
       [](Canvas& c) {
         c.fill(kNavy);
         union_jack(c, W / 2, H / 2);
         // Only the first element names its type; that fixes the type of the list, and the others
         // can be plain braces.
         for (auto [x, y] : {std::pair{0.75f, 0.25f}, {0.68f, 0.5f}, {0.85f, 0.45f}, {0.75f, 0.78f}}) {
           // The smaller red star goes on top of the white one, which leaves a white rim.
           c.star(W * x, H * y, H * 0.08f, kWhite);
           c.star(W * x, H * y, H * 0.05f, kRed);
         }
       }},
      {"PE",
       [](Canvas& c) {
         vbands(c, {rgb(217, 16, 35), kWhite, rgb(217, 16, 35)});
       }},
      {"PH",
       [](Canvas& c) {
         hbands(c, {kBlue, kRed});
         c.polygon({{0, 0}, {W * 0.43f, H / 2}, {0, H}}, kWhite);
         c.circle(W * 0.14f, H / 2, H * 0.08f, kYellow);
       }},
      {"PK",
       [](Canvas& c) {
         c.fill(rgb(1, 65, 28));
         c.rect(0, 0, W * 0.25f, H, kWhite);
         // The last colour repeats the green of the fill; if they differed, the cutting disc would
         // show.
         crescent(c, W * 0.6f, H / 2, H * 0.25f, kWhite, rgb(1, 65, 28));
       }},
      {"PL",
       [](Canvas& c) {
         hbands(c, {kWhite, rgb(220, 20, 60)});
       }},
      {"PT",
       [](Canvas& c) {
         c.fill(rgb(255, 0, 0));
         c.rect(0, 0, W * 0.4f, H, rgb(0, 102, 0));
         // Both discs are centred on the seam between the two fields, and the smaller red one
         // leaves a yellow ring.
         c.circle(W * 0.4f, H / 2, H * 0.2f, kYellow);
         c.circle(W * 0.4f, H / 2, H * 0.12f, kRed);
       }},
      {"RO",
       [](Canvas& c) {
         vbands(c, {rgb(0, 43, 127), rgb(252, 209, 22), rgb(206, 17, 38)});
       }},
      {"RU",
       [](Canvas& c) {
         hbands(c, {kWhite, rgb(0, 57, 166), rgb(213, 43, 30)});
       }},
      {"SA",
       [](Canvas& c) {
         c.fill(rgb(0, 108, 53));
         // The lettering and the sword are reduced to two plain bars, which is what reads at icon
         // size.
         c.rect(W * 0.25f, H * 0.3f, W * 0.75f, H * 0.42f, kWhite);
         c.rect(W * 0.25f, H * 0.62f, W * 0.75f, H * 0.67f, kWhite);
       }},
      {"SE", [](Canvas& c) { nordic(c, rgb(0, 106, 167), rgb(254, 204, 0)); }},
      {"SG",
       [](Canvas& c) {
         hbands(c, {rgb(239, 51, 64), kWhite});
         // The moon spans 0.10 H to 0.40 H, inside the upper band, so that band's red is the
         // colour to cut with.
         crescent(c, W * 0.18f, H * 0.25f, H * 0.15f, kWhite, rgb(239, 51, 64));
       }},
      {"TH",
       [](Canvas& c) {
         // The weights add up to 6, so the middle band takes a third of the height and the others
         // a sixth each.
         hbands(c, {kRed, kWhite, kNavy, kWhite, kRed}, {1, 1, 2, 1, 1});
       }},
      {"TR",
       [](Canvas& c) {
         c.fill(rgb(227, 10, 23));
         crescent(c, W * 0.38f, H / 2, H * 0.25f, kWhite, rgb(227, 10, 23));
       }},
      {"UA",
       [](Canvas& c) {
         hbands(c, {rgb(0, 87, 183), rgb(255, 215, 0)});
       }},
      {"US",
       [](Canvas& c) {
         // Thirteen stripes, with even k red, so the flag starts and ends in red.
         for (int k = 0; k < 13; ++k)
           c.rect(0, H * static_cast<float>(k) / 13, W, H * static_cast<float>(k + 1) / 13 + 0.5f,
                  k % 2 ? kWhite : rgb(178, 34, 52));
         // Seven thirteenths ends the corner exactly on a stripe edge.
         c.rect(0, 0, W * 0.4f, H * 7 / 13, rgb(60, 59, 110));
         // Twenty dots in a plain grid suggest the stars. Their centres stop at 0.36 W and 0.46 H,
         // inside the corner's 0.4 W and 0.54 H.
         for (int r = 0; r < 4; ++r)
           for (int s = 0; s < 5; ++s)
             c.circle(W * (0.04f + 0.08f * static_cast<float>(s)), H * (0.07f + 0.13f * static_cast<float>(r)), 1.5f,
                      kWhite);
       }},
      {"VN",
       [](Canvas& c) {
         c.fill(rgb(218, 37, 29));
         c.star(W / 2, H / 2, H * 0.3f, rgb(255, 255, 0));
       }},
      {"ZA",
       [](Canvas& c) {
         hbands(c, {rgb(222, 56, 49), kWhite, rgb(0, 35, 149)}, {2, 1, 2});
         // The white band runs from 0.40 H to 0.60 H, so this green bar leaves a thin white line
         // above and below it.
         c.rect(0, H * 0.42f, W, H * 0.58f, rgb(0, 122, 77));
         c.polygon({{0, H * 0.1f}, {W * 0.35f, H / 2}, {0, H * 0.9f}}, kBlack);
       }},
  };
  return p;
}

// A white pennant on a pole over grey, used for codes that have no painter.
void neutral_flag(Canvas& c) {
  c.fill(rgb(150, 155, 165));
  c.rect(W * 0.2f, H * 0.2f, W * 0.24f, H * 0.85f, kWhite);
  c.polygon({{W * 0.24f, H * 0.2f}, {W * 0.7f, H * 0.35f}, {W * 0.24f, H * 0.5f}}, kWhite);
}

}  // namespace

// Built once from the table's keys, so the codes come out in alphabetical order and the neutral
// flag is not among them.
const std::vector<std::string>& flag_codes() {
  static const std::vector<std::string> codes = [] {
    std::vector<std::string> out;
    for (const auto& [code, painter] : painters()) out.push_back(code);
    return out;
  }();
  return codes;
}

// Accepts either letter case: "de" becomes "DE" and yields "flag/DE". An unknown or empty code
// gets the neutral flag, so callers need no check of the code beforehand.
TexturePtr flag_picture(std::string_view code) {
  std::string upper(code);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
  Canvas c(kFlagWidth, kFlagHeight, kWhite);
  auto it = painters().find(upper);
  if (it == painters().end()) {
    neutral_flag(c);
    // Unknown codes share this one name, as their picture is the same.
    return c.take_shared("flag/none");
  }
  it->second(c);
  return c.take_shared("flag/" + upper);
}

}  // namespace game::art
