// The maker's logo intro: the name revealed in a 400 x 100 render-target layer with a fan of
// echoes, then the logo with a flash and a burst of particles, the menu music and a fade-out.
#pragma once

// Start-up, after the textures: appends the layer entry (FixedTextureBase + 52) to the table.
void InitIntroLayer();
// Every frame, before the frame's scene begins: draws the name into the layer.
void RenderIntroLayer();
// One frame of the intro (from the menu while the intro runs); advances introPos.
void RunIntro();
// Shutdown: releases the layer.
void ReleaseIntroLayer();
