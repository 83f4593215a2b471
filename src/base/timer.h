// The frame timer and the game's clock: the step of the current frame in time units, the game
// speed, slow motion, the 0.2 tick that frame-rate independent effects spawn on, and the state of
// the frame-rate counter (the frame loop draws it; the f key turns it on).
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
// After FrameTime is measured (or given): keeps it as rawFrameTime, applies the slow motion and
// steps the 0.2 tick. Part of play: a re-run frame steps it again from the saved values.
void StepFrameTimer();

extern bool showFrameRate;
extern int32_t frameRateValue;  // shown value, renewed every 200 ms
extern double frameRateSum;
extern int64_t frameRateCount;
extern uint32_t frameRateStart;  // tick of the last renewal
