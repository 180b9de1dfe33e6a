#pragma once
// Adds to the harness:
//   replay trace on|off          keep every step's body hashes of the runs recorded from now
//   replay play [FILE]           plays the last run (or a replay file) from its scene's start
//   replay finish [within S]     runs until the playback has given every recorded step
//   replay save FILE             writes the last run
// A save, a playback and an expect on the last run first end the run in progress.
//   print replay                 the last run: its kind, steps, input bytes and file bytes a minute
//   expect replay same           the playback matched the recording at every step it played
//   expect replay steps N|above N  the last run has N (more than N) steps
//   expect replay won            the last run won its level
//   expect replay ghost none|shown|of-last-run   no ghost on the level; one, labelled with its
//                                time; the ghost of the run driven before this one
namespace game::replay {
void add_replay_script_commands();
}
