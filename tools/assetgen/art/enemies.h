// Enemy sprites, debris parts and the additive core overlay (level bitmaps, magenta key).
#pragma once

void GenerateEnemySprites();
// Renders a model facing down the screen into a size x size picture (shared with the briefings).
struct Img;
struct Model;
Img RenderEnemy(const Model& md, int size, float rollDeg, float spinDeg, float emitScale, float fill = 0.47f);
