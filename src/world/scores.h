// What lasts between starts: the highscore table and the level reached. The front end shows and
// fills the table, the game decides who may enter it; the shell reads and writes both files.
#pragma once
#include <cstdint>
#include <string>

struct thighscore {
  int32_t score = 0;
  std::string name;
  int32_t speed = 100;  // the slowest game speed (percent) the score was made at
};

// Ascending by score: entry 9 is the best.
extern thighscore highscores[10];
extern int32_t levelReached;
// The slowest game speed any level of the running game's scores ran at: ResetScores sets 100.
extern int32_t scoreSpeed;

// The replay of the level in which an entry's score was made: a file name in Replays/ (empty for
// none) and the player whose score it was. Moves with its entry; kept in a file of its own beside
// scores.ini, whose format knows nothing of it.
struct thighscorereplay {
  std::string file;
  int32_t player = 0;
};
extern thighscorereplay highscoreReplays[10];
