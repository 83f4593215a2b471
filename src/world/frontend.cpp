// Front-end state flags.
#include "world/frontend.h"

#include "base/savestate.h"

// Holds the flags that tell which front-end screen is active, with the positions and timers that
// go with them; the program starts with the menu and the intro on. The savedFrontEnd list below
// hands part of them to SaveWithGame during static initialisation. Variables of one file are
// initialised in order of definition, so keep these above that list.
bool menuActive = true;
bool introActive = true;
bool briefingActive = false;
bool creditsActive = false;
bool endTextActive = false;
bool nameEntryActive = false;
int32_t nameEntryPlayer = -1;
std::string nameText;
// These screen flags, the three after them and captureRow are not in the savedFrontEnd list.
bool setupScreen = false, levelScreen = false, controlsScreen = false, scoresScreen = false,
     optionsScreen = false;
bool comfortScreen = false;
bool replaysScreen = false;
bool netScreen = false;
double introPos = -100;
double creditsPos = -10;
double briefTimer = 0;
double endFade = 0;
int32_t captureRow = -1;

// A level's end switches the front end on within the frame: its flags go back with a rollback.
[[maybe_unused]] const int savedFrontEnd[] = {
    SaveWithGame("menuActive", menuActive),
    SaveWithGame("introActive", introActive),
    SaveWithGame("briefingActive", briefingActive),
    SaveWithGame("creditsActive", creditsActive),
    SaveWithGame("endTextActive", endTextActive),
    SaveWithGame("nameEntryActive", nameEntryActive),
    SaveWithGame("nameEntryPlayer", nameEntryPlayer),
    SaveWithGame("nameText", nameText),
    SaveWithGame("introPos", introPos),
    SaveWithGame("creditsPos", creditsPos),
    SaveWithGame("briefTimer", briefTimer),
    SaveWithGame("endFade", endFade),
};
