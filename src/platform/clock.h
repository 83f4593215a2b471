// The clock: the performance counter and the millisecond tick. The game uses SDL's; the harness
// installs a fixed clock that advances by a set step per frame.
#pragma once
#include <cstdint>

namespace plat {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual bool HasCounter() const = 0;
  virtual int64_t Frequency() const = 0;
  virtual int64_t Counter() const = 0;
  virtual uint32_t TickMs() const = 0;
};

// SDL_GetPerformanceCounter / SDL_GetTicks.
Clock& RealClock();

class FixedClock : public Clock {
 public:
  static constexpr int64_t kFrequency = 3000000;  // counts per second
  bool HasCounter() const override { return true; }
  int64_t Frequency() const override { return kFrequency; }
  int64_t Counter() const override { return counter_; }
  uint32_t TickMs() const override { return static_cast<uint32_t>(counter_ * 1000 / kFrequency); }
  // Moves the counter on by frameTime / 30 seconds.
  void Advance(double frameTime);

 private:
  int64_t counter_ = kFrequency;  // never 0: 0 means "no measurement yet" to the frame timer
  double remainder_ = 0;
};

Clock& CurrentClock();
void SetClock(Clock* clock);  // nullptr = the real clock

}  // namespace plat
