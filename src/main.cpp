// The game: the main window and its idle-driven frame loop, recording every level into Replays/.
// Reads no command line beyond --help, --version and a replay to show.
#include <cstdio>

#include "platform/app.h"
#include "platform/signals.h"
#include "replay/recorder.h"
#include "shell/commandline.h"
#include "shell/replayrun.h"
#include "shell/startup.h"
#include "shell/window.h"

int main(int argc, char** argv) {
  std::string replayFile;
  if (int status = HandleCommandLine(argc, argv, stdout, stderr, &replayFile); status >= 0) return status;
  if (!replayFile.empty()) return ShowReplay(replayFile);
  RecordLevelsIntoUserFolder(GameVersion());
  requireVisibleDisplay = true;
  std::string error;
  if (!plat::AppInit(error) || !plat::CreateMainWindow("Skorvane:Kalvendrith", 640, 480, true, error)) {
    std::fprintf(stderr, "Skorvane:Kalvendrith: %s\n", error.c_str());
    return 1;
  }
  plat::InstallStopSignals();
  RunWindowLoop();
  Shutdown();
  plat::AppQuit();
  return startupEnd == StartupEnd::Normal ? 0 : 1;
}
