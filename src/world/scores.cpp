// The highscore table, the replays behind it and the level reached.
#include "world/scores.h"

thighscore highscores[10];
thighscorereplay highscoreReplays[10];
int32_t levelReached = 0;
int32_t scoreSpeed = 100;
