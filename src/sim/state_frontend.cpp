// State keys of the frontend unit.
#include "sim/state.h"

void WriteFrontendState(JsonWriter&) {}
