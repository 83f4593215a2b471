// One idle call = one frame: time step, input snapshot, front end, game tick, present.
#include "shell/frameloop.h"

#include <algorithm>
#include <string>

#include "base/config.h"
#include "base/numeric.h"
#include "effects/calm.h"
#include "frontend/intro.h"
#include "frontend/keys.h"
#include "frontend/menu.h"
#include "frontend/menunav.h"
#include "frontend/replayviewer.h"
#include "gameplay/game.h"
#include "graphics/display.h"
#include "graphics/font.h"
#include "graphics/textures.h"
#include "input/input.h"
#include "net/session.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/largepages.h"
#include "replay/playback.h"
#include "replay/replay.h"
#include "shell/padkeys.h"
#include "shell/startup.h"
#include "shell/window.h"
#include "world/frontend.h"
#include "world/scores.h"

bool startupPending = true;
int64_t frameNumber = 0;
MouseSource mouseSource = MouseSource::Window;
int32_t fixedMouseX = 0, fixedMouseY = 0;

namespace {

// The cursor goes back through the picture's place in the window, windowed or full screen alike,
// so the menu works at every resolution and window size.
void TakePointer() {
  if (mouseSource == MouseSource::Window) {
    plat::CursorVirtual(mouseX, mouseY);
  } else {
    mouseX = fixedMouseX;
    mouseY = fixedMouseY;
  }
}

// The events of the replay's next recorded frame, through the window's handlers, before the frame
// runs.
void DeliverReplayEvents() {
  const treplayframe* f = PlaybackNextFrame();
  if (!f) return;
  deliveringReplayEvents = true;
  for (int e = 0; e < f->eventCount; ++e) {
    if (f->events[e] == kReplayPauseKey)
      FormKeyUp(kReplayPauseKey);
    else if (IsPadLostEvent(f->events[e]))
      continue;  // the playback hands these to the level itself
    else
      FormKeyPress(f->events[e]);
  }
  deliveringReplayEvents = false;
}

// One frame of the game: time step, input, front end, game tick, and (unless the scene is hidden)
// its picture. Each frame starts in the default floating-point environment (a driver or plug-in
// called during the last present may have changed it), and fast playback runs several frames in
// one idle call, so the reset sits here rather than in GameOnIdle.
void RunFrame() {
  UseDefaultFloatingPoint();
  // A network match steps on its own fixed clock, and neither side pauses it alone.
  const bool net = NetMatchRunning();
  if (!net) HoldLevelWhileAway();
  TimerUpdate();
  // The comfort speed slows the level alone: the menu keeps its pace. Scaled before the replay
  // takes the frame, so a recording carries it and a playback replaces it with what was recorded.
  // A match scales its own fixed step.
  const double levelSpeed = menuActive ? 1.0 : GameSpeedFactor();
  if (!menuActive) scoreSpeed = std::min(scoreSpeed, gameConfig.gameSpeed);
  if (!net) {
    FrameTime *= levelSpeed;
    ReplayFrameBegins();
  }
  PollInput();

  if (!net) StepFrameTimer();

  TakePointer();
  RunMenuNavigation();
  RunPadKeys(FormKeyUp);

  CalmFrameBegins();
  RenderIntroLayer();
  BeginScene();
  ClearScene();
  RunMenu();
  NetFrame();
  // A match that began in this very call has run its first frame already.
  if (!net && !NetMatchRunning()) GameTick();
  RunPadRumble();

  // What the network session is doing, or how the match ended, over whatever the menu shows.
  if (!net && !netScreen && (NetPhaseNow() == NetPhase::Waiting || NetPhaseNow() == NetPhase::Ended) &&
      !NetStatusText().empty())
    DrawFontText(NetStatusText(), 20, 740, 0xFF66CCFFu, -1, 5, FixedTexture(fixedtex::font), 18);
  if (showFrameRate) {
    uint32_t now = plat::CurrentClock().TickMs();
    if (now - frameRateStart >= 200) {
      frameRateValue =
          frameRateCount > 0 ? RoundHalfEven(frameRateSum / static_cast<double>(frameRateCount)) : 0;
      frameRateStart = now;
      frameRateSum = 0;
      frameRateCount = 0;
    }
    DrawFontText(std::to_string(frameRateValue), 0, 0, 0xFFFF0000u, -1, 10, FixedTexture(fixedtex::font), 20);
    if (net) DrawFontText(NetFrameLine(), 80, 0, 0xFFFF0000u, -1, 10, FixedTexture(fixedtex::font), 20);
    if (FrameTime > 0) {
      frameRateSum += GameSpeed * levelSpeed / FrameTime;
      frameRateCount += 1;
    }
  }
  ViewerDrawOverlay();
  EndScene();
  PresentScene();
  // The start-up's large allocations end with its first frame; later ones (the atlas pages, made
  // at the first draw of a small texture) are the allocator's usual business.
  plat::EndLargePages();
  // The match hands its confirmed frames to the recorder itself.
  if (!net) ReplayFrameEnds();
  mouseClicked = false;
}

}  // namespace

bool GameOnIdle() {
  if (startupPending) {
    startupPending = false;
    RunStartup();
    return false;
  }
  if (!startupSucceeded) return true;
  ++frameNumber;
  ViewerStartRequested();
  if (ViewerShowing()) {
    TakePointer();
    ViewerSteer();
  }
  if (!ViewerShowing()) {
    RunFrame();
    // A network match runs on without the focus: the other side does not wait.
    // Nor does an ended one's last word: the menu it returned to is drawn, and its closing
    // packets leave, while the transport lingers.
    return !plat::MainWindowHasFocus() && !NetSessionOpen() && !NetLingering();
  }
  // A replay shows: as many of its frames as are due, only the last one drawn; none due (paused,
  // half speed, or its end) shows the last picture again.
  const int due = ViewerFramesDue();
  for (int k = 0; k < due; ++k) {
    sceneHidden = k + 1 < due;
    DeliverReplayEvents();
    RunFrame();
  }
  sceneHidden = false;
  if (due == 0) {
    ViewerShowHeld();
    mouseClicked = false;
  }
  // A replay that plays on without the focus (it lost it before its first picture) must not wait
  // for the next event to show its next frame.
  return !plat::MainWindowHasFocus() && !(ViewerPlaying() && !ViewerPaused());
}

void FormKeyUp(int virtualKey) {
  if (ViewerTakesKeyUp(virtualKey)) return;
  // The Pause key would stop one side of a match only.
  if (NetSessionOpen() && NetPhaseNow() != NetPhase::Waiting) return;
  ReplayKeyUp(virtualKey);
  if (virtualKey != 19 || PauseKeyTakesFocusPause()) return;
  GameSpeed = GameSpeed != 0 ? 0.0 : 30.0;
}

void FormMouseDown(int button) {
  if (button == 1) {
    mouseDown = true;
    mouseClicked = true;
  }
}

void FormFileDropped(const std::string& path) {
  ReplayFileDropped(path);
}

void FormMouseUp(int button) {
  if (button == 1) mouseDown = false;
}
