// The main menu and the front end's per-frame dispatcher: buttons, sliders, the animated cursor
// with its arrow rings, the black fade-in and the title logo.
#pragma once
#include <cstdint>
#include <string>

#include "frontend/widgets.h"

struct tmenuitem {
  double glow = 0;  // hover glow, 0 to about 230
  int32_t x = 0, y = 0;
  int32_t style = 0;  // only style 0 is shown
  std::string text;
  int32_t glyphSize = 0;  // about 150 units of label, fixed at build time
  bool visible = false;
};

namespace menuitem {
constexpr int32_t newGame = 0;
constexpr int32_t levelSelect = 1;
constexpr int32_t credits = 2;
constexpr int32_t setup = 3;
constexpr int32_t back = 4;
constexpr int32_t controls = 5;
constexpr int32_t scores = 6;
constexpr int32_t players = 7;
constexpr int32_t ship1 = 8;
constexpr int32_t ship2 = 9;
constexpr int32_t options = 10;
constexpr int32_t replays = 11;
constexpr int32_t network = 12;
}  // namespace menuitem

constexpr int32_t menuItemCount = 13;
constexpr int32_t menuSliderCount = 8;

extern tmenuitem menuItems[menuItemCount];
// Player 1's red, green, blue, difficulty, then the same four of player 2.
extern tslider menuSliders[menuSliderCount];

// Never reset: the fade-in and the logo play once per run, the first time the menu shows.
extern double cursorFrame;
extern double blackFade;
extern double logoTimer;
extern double backgroundScroll;

// Start-up, after the configuration, the players and the scores are read.
void BuildMenu();
// Every frame, between clearing the scene and the game tick.
void RunMenu();
// One ring of count arrows spinning around the pointer.
void DrawArrowRing(int32_t count, double scale);

// What a click on menu item i does (menuitem::*); the pad's shortcuts take the same way.
void PerformMenuAction(int32_t i);
// Closes every menu screen and opens the one flag names.
void OpenMenuScreen(bool& flag);
// The buttons' labels in the language now shown (positions, glows and visibility stay).
void RefreshMenuTexts();

// Hides the player setup's widgets: the two "Wechseln" buttons and every slider.
void HideSetupWidgets();
