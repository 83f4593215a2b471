// The frame timer and the game's clock: the step of the current frame in time units, the game
// speed, slow motion and the 0.2 tick that frame-rate independent effects spawn on.
#pragma once
#include <cstdint>

extern double GameSpeed;
extern double FrameTime;
extern double rawFrameTime;
extern double slowTimer;
extern double tickAccumulator;
extern bool tickFlag;

extern bool timerHasCounter;
extern int64_t timerFrequency;
extern int64_t timerLast;
void TimerInit();
void TimerReset();
void TimerUpdate();
