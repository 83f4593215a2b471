// Front-end state flags.
#include "world/frontend.h"

bool menuActive = true;
bool introActive = true;
bool briefingActive = false;
bool creditsActive = false;
bool endTextActive = false;
bool nameEntryActive = false;
int32_t nameEntryPlayer = -1;
std::string nameText;
bool setupScreen = false, levelScreen = false, controlsScreen = false, scoresScreen = false,
     optionsScreen = false;
bool comfortScreen = false;
bool replaysScreen = false;
double introPos = -100;
double creditsPos = -10;
double briefTimer = 0;
double endFade = 0;
int32_t captureRow = -1;
