// kerbside-icon-pngs: writes the game's icon as PNG files for the desktop's
// icon theme, one per side, drawn by the game's own art code when the game is
// built (nothing is copied from elsewhere).
//   kerbside-icon-pngs DIR SIDE...   writes DIR/SIDExSIDE.png for each SIDE
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/media/png.h"
#include "game/art/pictures.h"

namespace {

bool write_icon(const std::filesystem::path& dir, int side) {
  std::string error;
  const auto png = eng::encode_png(*game::art::app_icon(side), &error);
  const auto file = dir / (std::to_string(side) + "x" + std::to_string(side) + ".png");
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (png.empty() || !out) {
    std::fprintf(stderr, "kerbside-icon-pngs: cannot write %s %s\n", file.c_str(), error.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: kerbside-icon-pngs DIR SIDE...\n", stderr);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (int i = 2; i < argc; ++i) {
    const std::string_view text = argv[i];
    int side = 0;
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), side);
    if (err != std::errc{} || end != text.data() + text.size() || side < 16 || side > 1024) {
      std::fprintf(stderr, "kerbside-icon-pngs: \"%s\" is not a side from 16 to 1024 pixels\n", argv[i]);
      return 2;
    }
    if (!write_icon(dir, side)) return 1;
  }
  return 0;
}
