#pragma once
// SIGINT (Ctrl+C), SIGTERM and SIGHUP (the terminal closed) end the game
// cleanly: the handler only records the signal; the frame loop sees it at the
// next frame, commits the profile, closes the log and exits with 128 + the
// signal (130 for SIGINT, 143 for SIGTERM, 129 for SIGHUP), as a shell reports
// a process its signal ended. A second signal
// of the same kind ends the process at once (the default action).
namespace kerbside {

void install_stop_signals();
// The signal that asked the game to stop, or 0.
int stop_signal();
// The exit status for stop_signal() (0 when none came).
int stop_signal_exit_status();

}  // namespace kerbside
