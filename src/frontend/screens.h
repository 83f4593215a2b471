// The five menu screens behind the main buttons: highscores, options, controls, player setup and
// level selection. Each edits live data at once; the shutdown writes it back.
#pragma once
#include <array>
#include <cstdint>
#include <string>

// One check box of the options screen.
struct tcbox {
  std::string text;
  bool ticked = false;
};

// One row of the controls screen: where it sits and the player binding it edits.
struct tkeyrow {
  int32_t y = 0;
  int32_t* code = nullptr;
  int32_t* device = nullptr;
};

extern std::array<tcbox, 11> optionBoxes;
extern std::array<tkeyrow, 14> keyRows;
// The row waiting for a new binding lives with the front-end flags (captureRow, -1 = none).

// Difficulty slider (0..18) <-> difficulty factor (0.1..10); 9 is 1.0 both ways.
double DifficultySliderValue(double diff);
double DifficultyFromSlider(double value);

// Builds the key rows and option boxes from the configuration and the players, and sets the
// setup sliders from the players' colours and difficulties. Called once by BuildMenu.
void BuildScreens();

// The option boxes' texts in the language now shown.
void RefreshScreenTexts();

// One frame of each screen; the menu calls each while its flag is set.
void RunScoresScreen();
void RunOptionsScreen();
void RunControlsScreen();
void RunSetupScreen();
void RunLevelScreen();
