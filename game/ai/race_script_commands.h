#pragma once
// Harness commands for the races against the computer:
//   race fallback LEVEL          opens the race that stands in for an online
//                                opponent on its level 1 to 6 (track paths[LEVEL − 1]),
//                                as the lobby does when nobody joins; the stake
//                                ("mybet", "myprize", "aidata", "cash") is the
//                                script's to write first
//   race finish [within S]       runs frames until the finish line has decided the
//                                race (fails after S seconds, default 240)
//   expect race won|lost         who crossed the line first in the race being run
//   print race                   the level, track, difficulty and each car's place
namespace game {

void add_race_script_commands();

}  // namespace game
