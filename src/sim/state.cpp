// Gathers every unit's keys into one state object.
#include "sim/state.h"

// Passes one empty object through the units' writers in the documented key order, then turns the
// filled object into text with JsonLine.
std::string StateJson() {
  json s = json::object();
  WriteFrameState(s);
  WriteGraphicsState(s);
  WriteInputState(s);
  WriteLevelState(s);
  WritePlayerState(s);
  WriteEffectState(s);
  WriteHudState(s);
  WriteFrontendState(s);
  WriteStoryState(s);
  WriteScreensState(s);
  WriteAudioState(s);
  WriteComfortState(s);
  WriteReplayState(s);
  WriteNetState(s);
  return JsonLine(s);
}
