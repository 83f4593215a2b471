// Hooks the recorder and the player into the level's life and the frame loop.
#include "replay/replay.h"

#include "gameplay/levelwatch.h"
#include "gameplay/padloss.h"
#include "replay/playback.h"
#include "replay/recorder.h"

namespace {

void Loading() {
  RecorderLoading();
}
void Starting() {
  RecorderStarting();
}
void Started() {
  RecorderStarted();
}
void Ending(LevelEnd how) {
  RecorderEnding(how);
  PlaybackEnding(how);
}

// Installed before main runs: the level watch is ours alone.
const bool installed = [] {
  levelWatch = {Loading, Starting, Started, Ending};
  padLossWatch.paused = RecorderPadLost;
  return true;
}();

}  // namespace

void ReplayFrameBegins() {
  PlaybackFrameBegins();
}

void ReplayFrameEnds() {
  (void)installed;
  RecorderFrameDone();
  PlaybackFrameDone();
}

void ReplayTypedKey(uint8_t ch) {
  RecorderTypedKey(ch);
  PlaybackTypedKey(ch);
}

void ReplayKeyUp(int virtualKey) {
  RecorderKeyUp(virtualKey);
}
