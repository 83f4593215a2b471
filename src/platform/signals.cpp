// Stop signals: the handler only sets a flag; everything else happens in the frame loop.
#include "platform/signals.h"

#include <csignal>
#include <initializer_list>

namespace plat {

namespace {
volatile std::sig_atomic_t stopFlag = 0;

void OnStopSignal(int) {
  stopFlag = 1;
}
}  // namespace

void InstallStopSignals() {
  struct sigaction sa = {};
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  // Restart interrupted reads and writes; the same signal a second time gets the default action.
  sa.sa_flags = SA_RESTART | SA_RESETHAND;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);
}

bool StopRequested() {
  return stopFlag != 0;
}

void ClearStopRequest() {
  stopFlag = 0;
}

}  // namespace plat
