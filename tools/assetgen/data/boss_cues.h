// When each boss comes on screen, as the music counts it: a boss level's song plays its approach
// sections and turns to the boss theme in the moment the boss's lower edge enters the screen. The
// level file places the boss from this, and the song plan takes its tempo and length from it.
#pragma once
#include <string>

struct tbosscue {
  const char* enemyFile;
  int tempo;             // BPM of the song, six ticks a row
  int approachSections;  // 64-row sections before the boss theme
};

// The cue of a boss enemy file; the generator stops on a file without one.
const tbosscue& BossCue(const std::string& enemyFile);
// Seconds from the level start to the boss theme.
double BossCueSeconds(const tbosscue& cue);
