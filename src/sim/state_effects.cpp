// State keys of the effects unit.
#include "sim/state.h"

void WriteEffectState(JsonWriter&) {}
