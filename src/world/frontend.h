// Front-end state: which screen owns the frame. Shared by the front end and the game tick.
#pragma once
#include <cstdint>
#include <string>

extern bool menuActive;
extern bool introActive;
extern bool briefingActive;
extern bool creditsActive;
extern bool endTextActive;
extern bool nameEntryActive;
extern int32_t nameEntryPlayer;
extern std::string nameText;
// Screens of the main menu.
extern bool setupScreen, levelScreen, controlsScreen, scoresScreen, optionsScreen;
// The comfort screen, opened from the options screen.
extern bool comfortScreen;
extern bool replaysScreen;
// The network game's screen.
extern bool netScreen;
extern double introPos;
extern double creditsPos;
extern double briefTimer;
extern double endFade;
extern int32_t captureRow;
