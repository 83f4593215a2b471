// Pause on a lost pad.
#include "gameplay/padloss.h"

#include "base/language.h"
#include "base/timer.h"
#include "gameplay/hud.h"
#include "input/input.h"
#include "world/players.h"

namespace {
bool BoundByActivePlayer(int32_t device) {
  for (int32_t k = 0; k <= lastPlayer; ++k) {
    const tplayer& p = playerStates[k];
    for (int32_t d : {p.upD, p.downD, p.leftD, p.rightD, p.shoot1D, p.shoot2D, p.changeD})
      if (d == device) return true;
    // A mapped pad flies its player without a binding.
    if (device >= 1 && static_cast<size_t>(device) < inputDevices.size() &&
        inputDevices[static_cast<size_t>(device)].player == k + 1 && IsMappedPad(device))
      return true;
  }
  return false;
}
}  // namespace

std::string PadLostText(int32_t device) {
  std::string text = IsMappedPad(device) ? Tr("Pad %d getrennt - Pause") : Tr("Joystick %d getrennt - Pause");
  const size_t at = text.find("%d");
  if (at != std::string::npos) text.replace(at, 2, std::to_string(device));
  return text;
}

tpadlosswatch padLossWatch;

void PauseForLostPads() {
  const std::vector<int32_t>& lost = padLossWatch.replayed ? *padLossWatch.replayed : inputDevicesLost;
  for (int32_t d : lost) {
    if (!BoundByActivePlayer(d)) continue;
    // Set, not toggled: a second pad lost while paused must not start the game again.
    GameSpeed = 0;
    // Typing runs on game time, which stands still now: the line goes up whole.
    ShowMessageNow(PadLostText(d));
    if (padLossWatch.paused) padLossWatch.paused(d);
  }
}
