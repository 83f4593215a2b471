// The highscore table and the level reached.
#include "world/scores.h"

#include "base/savestate.h"

thighscore highscores[10];
int32_t levelReached = 0;

[[maybe_unused]] const int savedHighscores = SaveWithGame("highscores", highscores);
[[maybe_unused]] const int savedLevelReached = SaveWithGame("levelReached", levelReached);
