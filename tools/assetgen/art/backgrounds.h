// Level backgrounds (1024 x 768, seamless when scrolled vertically), additive upper layers, level
// previews.
#pragma once

void GenerateBackgrounds();
