// State keys of the input unit.
#include "sim/state.h"

void WriteInputState(JsonWriter&) {}
