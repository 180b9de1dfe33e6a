// kerbside: the game's executable.
#include <iostream>

#include "app/game_app.h"
#include "app/options.h"

// Parses the command line, then either returns the parser's exit code or runs the game.
int main(int argc, char** argv) {
  auto parsed = parse_options(argc, argv, std::cout, std::cerr);
  if (auto* code = std::get_if<int>(&parsed)) return *code;
  kerbside::GameApp app(std::get<Options>(parsed), std::cout, std::cerr);
  return app.run();
}
