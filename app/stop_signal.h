// Stop requests from outside: SIGTERM and SIGINT (Ctrl-C) end every kind of
// run (window, headless, screenshot, script) the way a normal quit does: the
// loop stops after the frame in progress, the summary is written and the
// saved state committed. A second signal while the first is being honoured
// ends the program at once (the default action).
//
// Installed before the window opens: SDL leaves a handler it finds in place
// instead of turning the signal into a window-close event.
#pragma once

namespace bistro::app {

void InstallStopSignals();
bool StopRequested();
// The signal that asked to stop, 0 when none did.
int StopSignal();
// The exit code of a stopped run: 128 + the signal, as shells report it.
inline int StoppedExitCode() { return 128 + StopSignal(); }

}  // namespace bistro::app
