// The pictures that tell the story around the levels: the studio's name and mark for the intro,
// the briefing pictures with their labelled call-outs, and the end picture.
#pragma once
#include <vector>

#include "data/briefings.h"

// Labels of the briefing pictures of levels 1 to 4: the game draws the pulsing marker at the
// point and the text to its right, over the call-out plate the picture has there. Empty for
// other levels.
const std::vector<BriefLabel>& FirstBriefLabels(int level);

// After the backgrounds (the briefings are drawn over the level backdrops as written).
void GenerateStoryArt();
