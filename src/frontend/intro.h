// The maker's logo intro, drawn into a render-target layer of its own.
#pragma once

void InitIntroLayer();
void RenderIntroLayer();
void ReleaseIntroLayer();
