// SDL clock and the harness's fixed clock.
#include "platform/clock.h"

#include <SDL.h>

#include <cmath>

namespace plat {

namespace {
class SdlClock : public Clock {
 public:
  bool HasCounter() const override { return SDL_GetPerformanceFrequency() > 0; }
  int64_t Frequency() const override { return static_cast<int64_t>(SDL_GetPerformanceFrequency()); }
  int64_t Counter() const override { return static_cast<int64_t>(SDL_GetPerformanceCounter()); }
  uint32_t TickMs() const override { return SDL_GetTicks(); }
};
SdlClock sdlClock;
// Null selects the SDL clock. The pointer is not owned, so an installed clock must outlive its use
// or be replaced through SetClock first.
Clock* current = nullptr;
}  // namespace

Clock& RealClock() {
  return sdlClock;
}

void FixedClock::Advance(double frameTime) {
  // A frameTime of 1 is 100000 counts. The fraction cut off last time is added back, so rounding
  // doesn't pile up into drift over many frames.
  double counts = frameTime / 30.0 * static_cast<double>(kFrequency) + remainder_;
  double whole = std::floor(counts);
  remainder_ = counts - whole;
  counter_ += static_cast<int64_t>(whole);
}

Clock& CurrentClock() {
  return current ? *current : sdlClock;
}
void SetClock(Clock* clock) {
  current = clock;
}

}  // namespace plat
