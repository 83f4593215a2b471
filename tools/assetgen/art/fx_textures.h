// Effect textures: glows, flares, sparks, shock waves, shots, explosions, decals.
#pragma once

void GenerateEffectTextures();
