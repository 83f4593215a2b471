// What lasts between starts: the highscore table and the level reached. The front end shows and
// fills the table, the game decides who may enter it; the shell reads and writes both files.
#pragma once
#include <cstdint>
#include <string>

struct thighscore {
  int32_t score = 0;
  std::string name;
};

// Ascending by score: entry 9 is the best.
extern thighscore highscores[10];
extern int32_t levelReached;
