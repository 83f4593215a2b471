// Lens flares.
#include "effects/flares.h"

void FillFlareElements() {}
