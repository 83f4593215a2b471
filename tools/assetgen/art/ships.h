// Player ship sprites, their light files, the colour swatch silhouette and the rocket.
#pragma once

void GenerateShips();
