// Frames run again from a saved state (rollback, the sync test): the ships' bound actions as
// bits, as a replay keeps them, and the play of one frame without its picture or its sound.
#pragma once
#include <cstdint>

// Both players' bound actions as the ships see them now: bit 7 * k + a is action a of player k
// (the replay's order).
uint16_t BoundInputBits();

// While held, the ships read their bound actions from these bits, through their bindings,
// instead of from the devices.
void HoldInputBits(uint16_t bits);
void ReleaseInputBits();
bool InputBitsHeld();

// The play of one frame: FrameTime (as measured, before slow motion), the timer's step and the
// level's tick with the given input bits; nothing is drawn, presented or heard.
void RerunFrame(double frameTime, uint16_t input);
