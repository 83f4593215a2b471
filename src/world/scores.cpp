// The highscore table, the replays behind it and the level reached.
#include "world/scores.h"

#include "base/savestate.h"

thighscore highscores[10];
thighscorereplay highscoreReplays[10];
int32_t levelReached = 0;
int32_t scoreSpeed = 100;

[[maybe_unused]] const int savedHighscores = SaveWithGame("highscores", highscores);
[[maybe_unused]] const int savedHighscoreReplays = SaveWithGame("highscoreReplays", highscoreReplays);
[[maybe_unused]] const int savedLevelReached = SaveWithGame("levelReached", levelReached);
[[maybe_unused]] const int savedScoreSpeed = SaveWithGame("scoreSpeed", scoreSpeed);
