#pragma once
// Harness commands for the garage:
//   expect look TARGET paint N decal D   the car TARGET (an object path or
//       tag:Player) wears paint N (its body's main colour) and decal D (its
//       body's texture; 0 the bare body), as the garage sets them on the car's
//       shared body material
//   print look TARGET                    the paint and decal the car wears
namespace game {

void add_garage_script_commands();

}  // namespace game
