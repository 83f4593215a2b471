// The frame timer on the performance counter (or the millisecond tick without one).
#include "base/timer.h"

#include "base/savestate.h"
#include "platform/clock.h"

// Turns clock readings into the step that play advances by. TimerInit picks the clock source
// first, since Now reads in its unit; TimerUpdate then measures from timerLast, and StepFrameTimer
// slows the result and feeds the tick.
double GameSpeed = 30.0;
double FrameTime = 0;
double rawFrameTime = 0;
double slowTimer = 0;
double tickAccumulator = 0;
bool tickFlag = false;
// The frame's step and the slow motion are play: a rollback puts them back with the rest.
[[maybe_unused]] const int savedTimer[] = {SaveWithGame("GameSpeed", GameSpeed),
                                           SaveWithGame("FrameTime", FrameTime),
                                           SaveWithGame("rawFrameTime", rawFrameTime),
                                           SaveWithGame("slowTimer", slowTimer),
                                           SaveWithGame("tickAccumulator", tickAccumulator),
                                           SaveWithGame("tickFlag", tickFlag)};

bool showFrameRate = false;
int32_t frameRateValue = 0;
double frameRateSum = 0;
int64_t frameRateCount = 0;
uint32_t frameRateStart = 0;

bool timerHasCounter = false;
int64_t timerFrequency = 0;
int64_t timerLast = 0;

void TimerInit() {
  plat::Clock& clock = plat::CurrentClock();
  timerHasCounter = clock.HasCounter() && clock.Frequency() > 0;
  timerFrequency = timerHasCounter ? clock.Frequency() : 0;
}

namespace {
int64_t Now() {
  plat::Clock& clock = plat::CurrentClock();
  return timerHasCounter ? clock.Counter() : static_cast<int64_t>(clock.TickMs());
}
}  // namespace

void TimerReset() {
  timerLast = Now();
}

void TimerUpdate() {
  int64_t now = Now();
  // Zero stands for no earlier reading, so the first frame gets a fixed step instead of the
  // clock's whole value.
  if (timerLast == 0) {
    FrameTime = 1.0;
  } else if (timerHasCounter) {
    // At GameSpeed 30, a sixtieth of a second gives 0.5.
    FrameTime = static_cast<double>(now - timerLast) / static_cast<double>(timerFrequency) * GameSpeed;
  } else {
    FrameTime = static_cast<double>(now - timerLast) / 1000.0 * GameSpeed;
  }
  timerLast = now;
}

void StepFrameTimer() {
  rawFrameTime = FrameTime;
  if (slowTimer > 1) {
    // With slowTimer 4, a step of 0.5 becomes 0.125 and slowTimer drops to 3: the countdown uses
    // the unslowed step. From 100 up it counts down without slowing.
    if (slowTimer < 100) FrameTime = FrameTime / slowTimer;
    slowTimer = slowTimer - 2 * rawFrameTime;
  }
  tickAccumulator += FrameTime;
  tickFlag = false;
  if (tickAccumulator > 0.2) {
    tickFlag = true;
    // The excess is dropped, not carried over, so a long frame still gives one tick.
    tickAccumulator = 0;
  }
}
