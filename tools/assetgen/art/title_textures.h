// The font, the embers, the title logo and the menu background.
#pragma once

void GenerateTitleTextures();
// Deep-space backdrop with nebulae, tiling vertically with period h (shared with the levels).
struct Img;
Img SpaceBackdrop(int w, int h, int seed, float hueShift, float brightness);
