// The game: the main window and its idle-driven frame loop, recording every level into Replays/.
// Reads no command line beyond --help, --version and a replay to show.
#include <cstdio>

#include "frontend/keys.h"
#include "platform/app.h"
#include "platform/signals.h"
#include "replay/recorder.h"
#include "shell/commandline.h"
#include "shell/frameloop.h"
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
  bool running = true;
  bool waitForEvent = false;
  while (running) {
    if (waitForEvent) plat::WaitAppEvent();
    plat::AppEvent ev;
    while (plat::PollAppEvent(ev)) {
      switch (ev.type) {
        case plat::AppEvent::Close: running = false; break;
        case plat::AppEvent::Char: FormKeyPress(ev.ch); break;
        case plat::AppEvent::KeyUp: FormKeyUp(ev.virtualKey); break;
        case plat::AppEvent::MouseDown: FormMouseDown(ev.button); break;
        case plat::AppEvent::MouseUp: FormMouseUp(ev.button); break;
        case plat::AppEvent::FocusChange: FormFocusChange(ev.focused); break;
        case plat::AppEvent::ToggleFullscreen: FormToggleFullscreen(); break;
        default: break;
      }
    }
    if (!running) break;
    waitForEvent = GameOnIdle();
    if (!startupPending && startupEnd != StartupEnd::Normal) break;
    // A stop signal ends the game after the frame, through the same shutdown as closing.
    if (plat::StopRequested()) break;
  }
  Shutdown();
  plat::AppQuit();
  return startupEnd == StartupEnd::Normal ? 0 : 1;
}
