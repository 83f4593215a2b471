// State keys of the level unit.
#include "sim/state.h"

void WriteLevelState(JsonWriter&) {}
