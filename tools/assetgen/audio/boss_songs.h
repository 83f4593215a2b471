// The songs of the four boss levels: approach, held breath, and the boss theme on the boss's cue.
#pragma once
#include "audio/compose.h"

tsongplan VargasHammerPlan();     // level music 3, IT: the cruiser
tsongplan KalvendrithCorePlan();  // level music 4, XM: the fortress
tsongplan MorvanPlan();           // level music 5, IT: the carrier
tsongplan SkorvaneRisingPlan();   // level music 6, XM: the flagship
