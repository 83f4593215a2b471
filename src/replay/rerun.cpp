// Input bits and quiet re-runs of a frame's play.
#include "replay/rerun.h"

#include "audio/audio.h"
#include "base/timer.h"
#include "effects/calm.h"
#include "gameplay/game.h"
#include "gameplay/players.h"
#include "graphics/display.h"
#include "replay/replay_file.h"

namespace {

struct theldinput {
  bool held = false;
  uint16_t bits = 0;
  tinputquery saved = nullptr;
};
theldinput heldInput;

void Bindings(const tplayer& p, int32_t (&b)[kReplayActions][2]) {
  const int32_t all[kReplayActions][2] = {
      {p.upD, p.upK},         {p.downD, p.downK},     {p.leftD, p.leftK},    {p.rightD, p.rightK},
      {p.shoot1D, p.shoot1K}, {p.shoot2D, p.shoot2K}, {p.changeD, p.changeK}};
  for (int a = 0; a < kReplayActions; ++a) b[a][0] = all[a][0], b[a][1] = all[a][1];
}

// NOTE: a binding both players share is pressed when either has it pressed, as on one keyboard.
bool FromBits(int32_t device, int32_t code) {
  for (int32_t k = 0; k <= lastPlayer && k < 2; ++k) {
    int32_t b[kReplayActions][2];
    Bindings(playerStates[k], b);
    for (int a = 0; a < kReplayActions; ++a)
      if (b[a][0] == device && b[a][1] == code && (heldInput.bits >> (kReplayActions * k + a)) & 1u)
        return true;
  }
  return false;
}

}  // namespace

uint16_t BoundInputBits() {
  uint16_t bits = 0;
  for (int32_t k = 0; k <= lastPlayer && k < 2; ++k) {
    int32_t b[kReplayActions][2];
    Bindings(playerStates[k], b);
    for (int a = 0; a < kReplayActions; ++a)
      if (playerInput(b[a][0], b[a][1])) bits |= static_cast<uint16_t>(1u << (kReplayActions * k + a));
  }
  return bits;
}

void HoldInputBits(uint16_t bits) {
  if (!heldInput.held) {
    heldInput.saved = playerInput;
    playerInput = FromBits;
    heldInput.held = true;
  }
  heldInput.bits = bits;
}

void ReleaseInputBits() {
  if (!heldInput.held) return;
  playerInput = heldInput.saved;
  heldInput = theldinput{};
}

bool InputBitsHeld() {
  return heldInput.held;
}

void RerunFrame(double frameTime, uint16_t input) {
  const bool wasHeld = heldInput.held;
  const uint16_t wasBits = heldInput.bits;
  HoldInputBits(input);
  const bool wasHidden = sceneHidden;
  sceneHidden = true;
  soundHeld = true;
  FrameTime = frameTime;
  StepFrameTimer();
  // Each frame gets its own allowance of brightening, as in the frame loop: the frame's first run
  // spent the one of its time.
  CalmFrameBegins();
  GameTick();
  sceneHidden = wasHidden;
  soundHeld = false;
  if (wasHeld) {
    heldInput.bits = wasBits;
  } else {
    ReleaseInputBits();
  }
}
