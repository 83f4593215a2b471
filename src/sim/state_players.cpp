// State keys of the players unit.
#include "sim/state.h"

void WritePlayerState(JsonWriter&) {}
