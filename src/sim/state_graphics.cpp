// State keys of the graphics unit.
#include "sim/state.h"

void WriteGraphicsState(JsonWriter&) {}
