// SIGTERM, SIGINT and SIGHUP: a request to end, taken at the end of the current frame through the
// normal shutdown, as closing the window is.
#pragma once

namespace plat {

// Installs the handlers. The same signal a second time ends the process at once (the default
// action): a hung shutdown can still be stopped.
void InstallStopSignals();
// True once one of the signals has arrived.
bool StopRequested();
// Forgets a request (tests).
void ClearStopRequest();

}  // namespace plat
