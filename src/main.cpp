// The game: the main window and its idle-driven frame loop, recording every level into Replays/.
// Reads no command line beyond --help, --version, a replay to show and a network match to open.
#include <cstdio>
#include <string>

#include "base/config.h"
#include "frontend/menu.h"
#include "frontend/netscreen.h"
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
#include "world/frontend.h"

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
  netGameVersion = GameVersion();
  // Once the start-up is through, a match asked for on the command line opens on the network
  // screen, as its buttons would open it.
  RunWindowLoop([&net] {
    if (!(net.host || net.join) || startupPending || startupEnd != StartupEnd::Normal) return;
    OpenMenuScreen(netScreen);
    // The player asked for the match: the waiting screen shows at once, past the intro as a key
    // would pass it (the first run's intro plays whole).
    if (runMarker == 1) introActive = false;
    const bool opened = net.host
                            ? NetScreenHost(static_cast<uint16_t>(net.port ? net.port : gameConfig.netPort))
                            : NetScreenJoin(net.address);
    if (!opened) std::fprintf(stderr, "Skorvane:Kalvendrith: %s\n", netForm.problem.c_str());
    net = tnetrequest{};
  });
  Shutdown();
  plat::AppQuit();
  return startupEnd == StartupEnd::Normal ? 0 : 1;
}
