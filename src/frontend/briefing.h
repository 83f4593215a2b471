// The mission briefing: a framed panel with the level's picture scanning in, pulsing labels on
// the picture and the briefing text typed out line by line.
#pragma once

// Time since the last typed character; survives level loads.
extern double briefTypeTimer;

// One frame of the briefing over the menu background; advances briefTimer and types.
void DrawBriefing();
