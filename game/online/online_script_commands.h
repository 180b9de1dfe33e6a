#pragma once
// Harness commands for the online race without the lobby's screens:
//   online pair [within S]  connects if need be (the nickname is "avatar_name"),
//                           joins a random open room or creates one, and waits
//                           (in real time: the network keeps it) until the room
//                           holds two players who have told each other their
//                           cars (alone in a room it made for 1 to 3 s, it
//                           leaves and looks again, so two games that both
//                           made one still meet); then stores both cards as the lobby does
//                           (names by seat, car numbers, this player's XP);
//                           fails after S real seconds (default 30)
//   online race             starts the online race as the lobby's race start
//                           does: the online session flag, then build index 4
//   online finish           reports this player's finish as the finish line
//                           does 2 s after the car crossed it (won_rpc with
//                           this player's number, then setofffinish)
//   online die              ends the process at once, as a killed game: no
//                           room left, no goodbye to the server, nothing saved
namespace game {

void add_online_script_commands();

}  // namespace game
