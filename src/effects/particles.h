// The effect lists: exhaust, explosions, shots, debris, glows, sparks, shock waves, bonuses,
// particles and decals.
#pragma once

void CreateEffectLists();
void ClearEffectLists();
void FreeEffectLists();
