#pragma once
// Harness commands for the ad scheduler and the player's progress:
//   reward KIND        names the reward the next rewarded video pays, as a
//                      screen's offer button does (a name such as freecredit,
//                      or its number 0..11)
//   print last_reward  the reward named last, by name
//   xp pay N           adds N to "xp" and stores the level, rank and licence
//                      as the main menu does when it opens
namespace game {

void add_ads_script_commands();

}  // namespace game
