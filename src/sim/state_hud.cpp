// State keys of the hud unit.
#include "sim/state.h"

void WriteHudState(JsonWriter&) {}
