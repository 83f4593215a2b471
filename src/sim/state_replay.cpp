// State keys of the replay screen's entries and of the replay being watched.
#include "frontend/replayscreen.h"
#include "frontend/replayviewer.h"
#include "sim/state.h"

// Lists the replay entries in their own order, then adds the viewer's playing, speed and paused
// values. SyncDigest does not call this writer, so these keys have no part in its digest.
void WriteReplayState(json& s) {
  json list = json::array();
  for (const treplayentry& e : replayEntries) {
    json names = json::array();
    for (const std::string& n : e.names) names.push_back(GameText(n));
    list.push_back({{"file", GameText(e.file)},
                    {"level", e.level},
                    {"score", e.score},
                    {"names", std::move(names)},
                    {"date", e.date},
                    {"frames", e.frames},
                    {"language", e.language},
                    {"readable", e.readable}});
  }
  // With no entries this is still an empty array, not null.
  s["replayList"] = std::move(list);
  s["replayPlaying"] = ViewerPlaying();
  s["replaySpeed"] = ViewerSpeed();
  s["replayPaused"] = ViewerPaused();
}
