// Start, Back and the rumble of mapped pads, between the window and the game.
#include "shell/padkeys.h"

#include <vector>

#include "base/timer.h"
#include "frontend/keys.h"
#include "gameplay/rumble.h"
#include "input/input.h"
#include "replay/playback.h"
#include "shell/window.h"
#include "world/frontend.h"

namespace {
constexpr int kPauseKey = 19;
constexpr uint8_t kEscapeChar = 27;
std::vector<bool> startWasDown, backWasDown;
}  // namespace

void RunPadKeys(void (*keyUp)(int virtualKey)) {
  startWasDown.resize(inputDevices.size(), false);
  backWasDown.resize(inputDevices.size(), false);
  // A replay's keys are its own; a capture takes the next button as a binding.
  const bool quiet = PlaybackActive() || (controlsScreen && captureRow >= 0);
  for (size_t dev = 1; dev < inputDevices.size(); ++dev) {
    const int32_t d = static_cast<int32_t>(dev);
    const bool start = PadButtonDown(d, plat::kPadStart);
    const bool back = PadButtonDown(d, plat::kPadBack);
    // The Pause key acts on its release; Escape is a typed key and acts on the press.
    if (!start && startWasDown[dev] && !quiet && !menuActive) keyUp(kPauseKey);
    if (back && !backWasDown[dev] && !quiet) FormKeyPress(kEscapeChar);
    startWasDown[dev] = start;
    backWasDown[dev] = back;
  }
}

void RunPadRumble() {
  const bool allowed = !PlaybackActive() && windowFocused && !menuActive && GameSpeed != 0;
  RumbleForFrame(allowed);
}
