// Bonus item animations: weapon module, repair kit, rocket (20 frames each, additive on black).
#pragma once

void GenerateBonusTextures();
