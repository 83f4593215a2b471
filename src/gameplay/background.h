// The scrolling background of a running level: the base layer, the flares fixed to it and the
// upper layers (bgLayers, bgFlares of the level state).
#pragma once

// Animates, draws and scrolls layer 0.
void RunBaseLayer();
// The background flares as occluded lights on layer 0 (both copies).
void RunLayerFlares();
// Animates, draws and scrolls layers 1 and up.
void RunUpperLayers();
