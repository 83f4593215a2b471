// One idle call = one frame: time step, input snapshot, front end, game tick, present.
#include "shell/frameloop.h"

#include <string>

#include "base/numeric.h"
#include "frontend/intro.h"
#include "frontend/menu.h"
#include "frontend/menunav.h"
#include "gameplay/game.h"
#include "graphics/display.h"
#include "graphics/font.h"
#include "graphics/textures.h"
#include "input/input.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/largepages.h"
#include "replay/replay.h"
#include "shell/startup.h"
#include "shell/window.h"

bool startupPending = true;
int64_t frameNumber = 0;
MouseSource mouseSource = MouseSource::Window;
int32_t fixedMouseX = 0, fixedMouseY = 0;

bool GameOnIdle() {
  if (startupPending) {
    startupPending = false;
    RunStartup();
    return false;
  }
  if (!startupSucceeded) return true;
  UseDefaultFloatingPoint();
  ++frameNumber;
  HoldLevelWhileAway();
  TimerUpdate();
  ReplayFrameBegins();
  PollInput();

  rawFrameTime = FrameTime;
  if (slowTimer > 1) {
    if (slowTimer < 100) FrameTime = FrameTime / slowTimer;
    slowTimer = slowTimer - 2 * rawFrameTime;
  }

  tickAccumulator += FrameTime;
  tickFlag = false;
  if (tickAccumulator > 0.2) {
    tickFlag = true;
    tickAccumulator = 0;
  }

  // The cursor goes back through the picture's place in the window, windowed or full screen
  // alike, so the menu works at every resolution and window size.
  if (mouseSource == MouseSource::Window) {
    plat::CursorVirtual(mouseX, mouseY);
  } else {
    mouseX = fixedMouseX;
    mouseY = fixedMouseY;
  }
  RunMenuNavigation();

  RenderIntroLayer();
  BeginScene();
  ClearScene();
  RunMenu();
  GameTick();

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
    if (FrameTime > 0) {
      frameRateSum += GameSpeed / FrameTime;
      frameRateCount += 1;
    }
  }
  EndScene();
  PresentScene();
  // The start-up's large allocations end with its first frame; later ones (the atlas pages, made
  // at the first draw of a small texture) are the allocator's usual business.
  plat::EndLargePages();
  ReplayFrameEnds();
  mouseClicked = false;
  return !plat::MainWindowHasFocus();
}

void FormKeyUp(int virtualKey) {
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

void FormMouseUp(int button) {
  if (button == 1) mouseDown = false;
}
