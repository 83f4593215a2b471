// State keys of the frame loop and the configuration.
#include "base/config.h"
#include "shell/frameloop.h"
#include "sim/state.h"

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
