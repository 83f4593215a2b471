// Lens flares.
#include "effects/flares.h"

std::vector<tlight> lightList;
tflareelement flareElements[8];

void FillFlareElements() {}
void ClearLights() {
  lightList.clear();
}
void AddLight(int32_t, int32_t, uint32_t, uint8_t, double) {}
void DrawLensFlares() {}
void DrawFlareChain(int32_t, int32_t, double) {}
