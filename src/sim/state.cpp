// Gathers every unit's keys into one state object.
#include "sim/state.h"

std::string StateJson() {
  JsonWriter w;
  w.BeginObject();
  WriteFrameState(w);
  WriteGraphicsState(w);
  WriteInputState(w);
  WriteLevelState(w);
  WritePlayerState(w);
  WriteEffectState(w);
  WriteHudState(w);
  WriteFrontendState(w);
  WriteStoryState(w);
  WriteScreensState(w);
  WriteAudioState(w);
  w.EndObject();
  return w.str();
}
