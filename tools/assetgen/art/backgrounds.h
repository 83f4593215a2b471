// Level backgrounds (1024 x 768, seamless when scrolled vertically), additive upper layers, level
// previews.
#pragma once

void GenerateBackgrounds();

struct Img;
// The briefing pictures' tactical screen: the area darkened under a grid and scan lines
// (640 x 480), and its frame: corner brackets and the mission number.
Img TacticalBackdrop(const Img& area);
void TacticalFrame(Img& img, int number);
