// scores-replays.txt: any text reads without harm; a link read stands on a plain replay name and a
// player of two, and the links written again read back the same.
#include "fuzz/fuzz_target.h"
#include "replay/replaylist.h"
#include "shell/savefiles.h"

FUZZ_TARGET(scorereplays) {
  DefaultHighscores();
  // The table the links are checked against: the default one, and entry 9 as the text names it.
  DecodeHighscoreReplays(std::string(reinterpret_cast<const char*>(data), size));
  thighscorereplay links[10];
  for (int i = 0; i < 10; ++i) {
    links[i] = highscoreReplays[i];
    if (links[i].file.empty()) continue;
    FUZZ_CHECK(IsReplayFileName(links[i].file));
    FUZZ_CHECK(links[i].file.find('/') == std::string::npos);
    FUZZ_CHECK(links[i].player == 0 || links[i].player == 1);
  }
  DecodeHighscoreReplays(EncodeHighscoreReplays());
  for (int i = 0; i < 10; ++i)
    FUZZ_CHECK(highscoreReplays[i].file == links[i].file && highscoreReplays[i].player == links[i].player);
  return 0;
}
