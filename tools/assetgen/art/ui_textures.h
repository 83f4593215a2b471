// Menu and HUD textures: buttons, sliders, check boxes, cursor, arrows, difficulty icons, weapon
// icons, bars, frames and the briefing's scan band.
#pragma once

void GenerateUiTextures();
