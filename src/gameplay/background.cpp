// Background layers.
#include "gameplay/background.h"

void RunBaseLayer() {}
void RunLayerFlares() {}
void RunUpperLayers() {}
