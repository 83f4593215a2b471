// State keys of the frame loop, the configuration and its comfort settings.
#include "base/config.h"
#include "shell/frameloop.h"
#include "sim/state.h"

// Writes the frame loop's clock values, the mouse and the settings. Both writers read the one
// global gameConfig: WriteFrameState puts the display, effect and sound fields under "config", and
// WriteComfortState puts language, speed and the per-player style switches under "comfort".
void WriteFrameState(json& s) {
  s["frame"] = frameNumber;
  s["FrameTime"] = FrameTime;
  s["rawFrameTime"] = rawFrameTime;
  s["GameSpeed"] = GameSpeed;
  s["slowTimer"] = slowTimer;
  s["tickFlag"] = tickFlag;
  s["mouseX"] = mouseX;
  s["mouseY"] = mouseY;
  s["mouseDown"] = mouseDown;
  s["showFrameRate"] = showFrameRate;
  s["frameRateValue"] = frameRateValue;
  const tgameconfig& c = gameConfig;
  // The last two entries, runMarker and configMarker, are globals of their own and not fields of
  // gameConfig.
  s["config"] = {{"resX", c.resX},
                 {"resY", c.resY},
                 {"windowed", c.windowed},
                 {"displayFormat", c.displayFormat},
                 {"textureFormat", c.textureFormat},
                 {"textureScale", c.textureScale},
                 {"noanim", c.noanim},
                 {"alphastars", c.alphastars},
                 {"lflares", c.lflares},
                 {"sflares", c.sflares},
                 {"sparks", c.sparks},
                 {"swaves", c.swaves},
                 {"glows", c.glows},
                 {"PartDens", c.PartDens},
                 {"music", c.music},
                 {"sound", c.sound},
                 {"run", runMarker},
                 {"configMarker", configMarker}};
}

void WriteComfortState(json& s) {
  const tgameconfig& c = gameConfig;
  // gameSpeed is kept in hundredths, so 150 is written as 1.5; dividing by 100.0 keeps the
  // fraction. The comparisons with 0 make the switches true or false in the dump instead of
  // numbers.
  s["comfort"] = {{"language", c.language},
                  {"gameSpeed", c.gameSpeed / 100.0},
                  {"autoFire", {c.autoFire[0] != 0, c.autoFire[1] != 0}},
                  {"hitbox", {c.hitbox[0] != 0, c.hitbox[1] != 0}},
                  {"calmFlashes", c.calmFlashes != 0},
                  {"shotRims", c.shotRims != 0}};
}
