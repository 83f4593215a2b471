// Calmer flashes: the large additive effects (glows, shock waves, explosions) may brighten the
// picture only a little a frame and never to full strength, so no part of the screen jumps from
// dark to light. Off, every effect shows the intensity it always did.
#pragma once
#include <cstdint>

// Once a frame, before anything draws: every part of the screen gets its allowance of brightening
// for this frame's time step.
void CalmFrameBegins();

// The intensity to draw an additive effect at. target is what the effect would show; shown is
// what it showed the frame before (kept in the effect's record, 0 when new) and is updated; x, y
// the centre on screen, w, h the size, colour the tint. Small effects and negative (darkening)
// intensities pass unchanged, as does everything while the setting is off.
int32_t CalmIntensity(double& shown, double target, double x, double y, double w, double h, uint32_t colour);

// The allowance: the most a part of the screen may brighten in one time unit, as a fraction of
// full white added; at 60 frames a second a frame is half a time unit.
inline constexpr double calmRisePerTimeUnit = 0.12;
