// The game's replay mode: start-up, the replay's frames at their recorded pace, shutdown.
#include "shell/replayrun.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <thread>

#include "base/config.h"
#include "base/log.h"
#include "base/text.h"
#include "base/timer.h"
#include "frontend/replayviewer.h"
#include "graphics/display.h"
#include "graphics/font.h"
#include "graphics/textures.h"
#include "platform/app.h"
#include "platform/signals.h"
#include "replay/playback.h"
#include "shell/commandline.h"
#include "shell/frameloop.h"
#include "shell/startup.h"
#include "shell/window.h"

namespace {

using Clock = std::chrono::steady_clock;

// A key, a click or closing the window: the problem's line has been read.
bool ProblemDismissed() {
  plat::AppEvent ev;
  bool out = false;
  while (plat::PollAppEvent(ev)) {
    switch (ev.type) {
      case plat::AppEvent::Close:
      case plat::AppEvent::Char:
      case plat::AppEvent::KeyUp:
      case plat::AppEvent::MouseDown:
        out = true;
        break;
      default:
        break;
    }
  }
  return out || plat::StopRequested();
}

// The problem's line in the window, until a key or five seconds.
void ShowProblemLine(const std::string& text) {
  std::string lower;
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  constexpr int32_t kGlyph = 18;
  const int32_t x = (1024 - static_cast<int32_t>(lower.size()) * kGlyph) / 2;
  const auto until = Clock::now() + std::chrono::seconds(5);
  while (Clock::now() < until && !ProblemDismissed()) {
    BeginScene();
    ClearScene();
    DrawFontText(lower, x < 0 ? 0 : x, 375, 0xFFFF6040u, -1, 10, FixedTexture(fixedtex::font), kGlyph);
    EndScene();
    PresentScene();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

int Problem(ReplayProblem p, const std::string& path, bool windowUp) {
  const std::string line = ReplayProblemText(p);
  std::fprintf(stderr, "skorvane: %s: %s\n", path.c_str(), line.c_str());
  LogWrite(W1252(line));
  if (windowUp) ShowProblemLine(line);
  return 2;
}

}  // namespace

int ShowReplay(const std::string& path) {
  treplay r;
  std::string why;
  const ReplayProblem fileProblem = LoadReplayFile(path, r, why);
  // Whatever the file holds, the player's own configuration, scores and progress stay as they are.
  keepPlayerFiles = true;
  requireVisibleDisplay = true;
  std::string error;
  if (!plat::AppInit(error) || !plat::CreateMainWindow("Skorvane:Kalvendrith", 640, 480, true, error)) {
    if (fileProblem != ReplayProblem::None) return Problem(fileProblem, path, false);
    std::fprintf(stderr, "Skorvane:Kalvendrith: %s\n", error.c_str());
    return 1;
  }
  plat::InstallStopSignals();
  GameOnIdle();
  const bool started = startupEnd == StartupEnd::Normal;
  int status = 0;
  if (fileProblem != ReplayProblem::None) {
    status = Problem(fileProblem, path, started);
  } else if (!started) {
    status = 1;
  } else if (ReplayProblem p = StartReplayNow(std::move(r), ViewerFrom::CommandLine, why);
             p != ReplayProblem::None) {
    status = Problem(p, path, true);
  } else {
    // At the recorded pace, steered by the player, until Escape or the window closes; the end of
    // the replay holds its last picture.
    RunWindowLoop();
    status = ViewerExitStatus();
  }
  Shutdown();
  plat::AppQuit();
  return status;
}
