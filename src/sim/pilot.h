// The harness's built-in pilot. Before every frame it reads the game state and holds the bound
// keys (or joystick buttons and axis directions) of each active ship, so the game takes them
// through its normal input path and its own rules. It plans a few frames ahead against the
// enemy shots and hulls it can see, keeps under a target, picks up bonuses, changes weapons
// and fires rockets at bosses and crowded screens. No randomness of its own: the same game
// state gives the same keys.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/input.h"

// Sets the keys, buttons and axis directions the pilot holds for the coming frame in the given
// input state, on top of what is already held there. Nothing while a front-end screen owns the
// frame. A joystick binding needs its joystick among the given ones.
void PilotPress(uint8_t keys[256], std::vector<plat::JoyState>& joysticks);
