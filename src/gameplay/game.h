// The game tick and level progression: briefing -> running level -> next level, game over or
// the end of the game.
#pragma once

// Every frame after the front end: runs the level while no front-end screen owns the frame.
void GameTick();
// Leaves the briefing: star field, music, and the level runs from the next frame.
void StartLevel();
// After the fly-off: the next level's briefing, or the end of the game after the last one.
void FinishLevel();
// A ship has finished exploding: reload the same level (scores reset unless a name is due).
void GameOver();
