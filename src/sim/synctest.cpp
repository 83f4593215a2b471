// The harness's sync test over the game's save and load.
#include "sim/synctest.h"

#include "base/savestate.h"
#include "base/timer.h"
#include "replay/replay_file.h"
#include "replay/replay_state.h"
#include "replay/rerun.h"
#include "sim/state.h"
#include "world/frontend.h"

struct tsynctest::tentry {
  int64_t frame = -1;
  tgamestate before;
  double frameTime = 0;
  uint16_t input = 0;
  uint64_t digest = 0;      // the whole state
  uint64_t playDigest = 0;  // the replay's digest: cheap enough for every frame run again
  // Only a level's own frames run again: the front end's frames read the mouse and the menu.
  bool levelFrame = false;
};

uint64_t SyncDigest() {
  // Every unit's keys but what the devices and the frame loop give each frame from outside: a
  // frame run again sees the input of the frame now, the texture table never changes in play,
  // and the frame number goes on.
  json state = json::object();
  WriteFrameState(state);
  WriteLevelState(state);
  WritePlayerState(state);
  WriteEffectState(state);
  WriteHudState(state);
  WriteFrontendState(state);
  WriteStoryState(state);
  WriteScreensState(state);
  WriteAudioState(state);
  for (const char* outside : {"frame", "mouseX", "mouseY", "mouseDown", "showFrameRate", "frameRateValue"})
    state.erase(outside);
  tdigest d;
  d.Text(state.dump());
  return d.value;
}

tsynctest::tsynctest(int frames) : n_(frames), ring_(new tentry[static_cast<size_t>(frames) + 1]) {}
tsynctest::~tsynctest() = default;

tsynctest::tentry& tsynctest::At(int64_t frame) {
  return ring_[static_cast<size_t>(frame % (n_ + 1))];
}

void tsynctest::BeforeFrame(int64_t frame) {
  tentry& e = At(frame);
  e.frame = frame;
  e.before.Save();
  e.levelFrame = !menuActive;
}

void tsynctest::AfterFrame(int64_t frame) {
  tentry& e = At(frame);
  e.frameTime = rawFrameTime;
  e.input = BoundInputBits();
  e.levelFrame = e.levelFrame && !menuActive;
  e.digest = SyncDigest();
  e.playDigest = StateDigest();
  if (mismatch_ >= 0 || n_ < 1 || frame < n_) return;
  const int64_t first = frame - n_ + 1;
  for (int64_t g = first; g <= frame; ++g)
    if (At(g).frame != g || !At(g).levelFrame) return;
  At(first).before.Load();
  for (int64_t g = first; g <= frame; ++g) {
    const tentry& r = At(g);
    RerunFrame(r.frameTime, r.input);
    if (StateDigest() != r.playDigest || (g == frame && SyncDigest() != r.digest)) {
      mismatch_ = g;
      from_ = first;
      return;
    }
  }
}
