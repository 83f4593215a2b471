// State keys of the frame loop and the configuration.
#include "base/config.h"
#include "shell/frameloop.h"
#include "sim/state.h"

void WriteFrameState(JsonWriter& w) {
  w.Field("frame", frameNumber);
  w.Field("FrameTime", FrameTime);
  w.Field("rawFrameTime", rawFrameTime);
  w.Field("GameSpeed", GameSpeed);
  w.Field("slowTimer", slowTimer);
  w.Field("tickFlag", tickFlag);
  w.Field("mouseX", mouseX);
  w.Field("mouseY", mouseY);
  w.Field("mouseDown", mouseDown);
  w.Field("showFrameRate", showFrameRate);
  w.Field("frameRateValue", frameRateValue);
  const tgameconfig& c = gameConfig;
  w.Key("config").BeginObject();
  w.Field("resX", c.resX);
  w.Field("resY", c.resY);
  w.Field("windowed", c.windowed);
  w.Field("displayFormat", c.displayFormat);
  w.Field("textureFormat", c.textureFormat);
  w.Field("textureScale", c.textureScale);
  w.Field("noanim", c.noanim);
  w.Field("alphastars", c.alphastars);
  w.Field("lflares", c.lflares);
  w.Field("sflares", c.sflares);
  w.Field("sparks", c.sparks);
  w.Field("swaves", c.swaves);
  w.Field("glows", c.glows);
  w.Field("PartDens", c.PartDens);
  w.Field("music", c.music);
  w.Field("sound", c.sound);
  w.Field("run", runMarker);
  w.Field("configMarker", configMarker);
  w.EndObject();
}
