#pragma once
// ALSA prints its own error lines to stderr while SDL probes for a sound
// device ("ALSA lib pcm.c:... Unknown PCM default", nine of them on a machine
// without sound), ahead of the game's own "no sound" warning. These catch
// them instead: the first is logged once in the game's log, with the number
// of others (an info line when no device opened, since the game's "no sound"
// warning says so; a warning when sound plays anyway).
namespace kerbside {

// Before SDL's audio starts. Does nothing when ALSA is not installed.
void catch_sound_library_errors();
// After the sound device was opened (or not): logs what was caught, once.
void report_sound_library_errors(bool device_opened);

}  // namespace kerbside
