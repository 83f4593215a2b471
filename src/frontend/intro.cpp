// Intro layer.
#include "frontend/intro.h"

void InitIntroLayer() {}
void RenderIntroLayer() {}
void ReleaseIntroLayer() {}
