// Labels of the briefing pictures of levels 5 to 8. The picture generator puts a reticle under
// each marker and the level file places the label there, so both read the same list.
#pragma once
#include <string>
#include <vector>

struct BriefLabel {
  std::string text;
  int x, y;  // marker on the 640 x 480 picture; the text starts 6 to its right
};

// Empty for a level without generated labels.
const std::vector<BriefLabel>& CampaignBriefLabels(int level);
