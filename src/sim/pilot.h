// The harness's built-in pilot. Before every frame it reads the game state and holds the bound
// keys (or joystick buttons and axis directions) of each active ship, so the game takes them
// through its normal input path and its own rules. It plans a few frames ahead against the
// enemy shots and hulls it can see, keeps under a target, picks up bonuses, changes weapons
// and fires rockets at bosses and crowded screens. Deterministic: the same game state and seed
// give the same keys.
//
// A skill limits it the way a person is limited: a reaction time between a change on the screen
// and the hands, a shorter look ahead, fresh shots that take a moment to be noticed, a misjudged
// path now and then, an unsteady aim and sloppy steering. The expert has none of these limits.
// Its imprecision comes from a generator of its own, seeded from the run's seed, so the game's
// shared generator draws exactly as without the pilot.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/input.h"

enum class PilotSkill { novice, average, expert };

struct tpilotskill {
  double reaction;    // time units from a change on the screen to the reaction
  int horizon;        // frames looked ahead
  double noticeMean;  // mean time units before a freshly fired shot is noticed
  double shotError;   // how far off (units, either side) a shot's path may be judged
  double aimError;    // how far off (units, either side) it lines up under its target
  double slip;        // chance that a frame's steering repeats the previous frame's
};

const tpilotskill& PilotSkillOf(PilotSkill skill);
// Parses "novice", "average" or "expert".
bool ParsePilotSkill(const char* text, PilotSkill& skill);
// The skill for the coming frames and the seed of the pilot's own generator; forgets everything
// the pilot has seen.
void SetPilotSkill(PilotSkill skill, uint32_t seed);

// Sets the keys, buttons and axis directions the pilot holds for the coming frame in the given
// input state, on top of what is already held there. Nothing while a front-end screen owns the
// frame. A joystick binding needs its joystick among the given ones.
void PilotPress(uint8_t keys[256], std::vector<plat::JoyState>& joysticks);
