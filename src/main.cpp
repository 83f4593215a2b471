// The game: the main window and its idle-driven frame loop, recording every level into Replays/.
// Reads no command line beyond --help, --version, a replay to show and a network match to open.
#include <cstdio>
#include <ctime>

#include "frontend/keys.h"
#include "net/packet.h"
#include "net/session.h"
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
  tnetrequest net;
  if (int status = HandleCommandLine(argc, argv, stdout, stderr, &replayFile, &net); status >= 0)
    return status;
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
        case plat::AppEvent::Close:
          running = false;
          break;
        case plat::AppEvent::Char:
          FormKeyPress(ev.ch);
          break;
        case plat::AppEvent::KeyUp:
          FormKeyUp(ev.virtualKey);
          break;
        case plat::AppEvent::MouseDown:
          FormMouseDown(ev.button);
          break;
        case plat::AppEvent::MouseUp:
          FormMouseUp(ev.button);
          break;
        case plat::AppEvent::FocusChange:
          FormFocusChange(ev.focused);
          break;
        case plat::AppEvent::ToggleFullscreen:
          FormToggleFullscreen();
          break;
        default:
          break;
      }
    }
    if (!running) break;
    waitForEvent = GameOnIdle();
    if (!startupPending && startupEnd != StartupEnd::Normal) break;
    if ((net.host || net.join) && startupEnd == StartupEnd::Normal) {
      // After the start-up: the match opens with the machine's own setup read.
      tnetoptions o;
      o.gameVersion = GameVersion();
      o.seed = static_cast<uint32_t>(std::time(nullptr));
      const uint16_t port = static_cast<uint16_t>(net.port ? net.port : kNetDefaultPort);
      std::string error;
      if (!(net.host ? NetHost(port, o, error) : NetJoin(net.address, port, o, error)))
        std::fprintf(stderr, "Skorvane:Kalvendrith: Netzwerkspiel: %s\n", error.c_str());
      net = tnetrequest{};
    }
    // A stop signal ends the game after the frame, through the same shutdown as closing.
    if (plat::StopRequested()) break;
  }
  Shutdown();
  plat::AppQuit();
  return startupEnd == StartupEnd::Normal ? 0 : 1;
}
