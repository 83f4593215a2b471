// skorvane-sim: the game's start-up, frames and shutdown with a fixed clock, a seeded random
// generator and scripted input; writes state dumps, draw logs and screenshots for tests.
#include "sim/harness.h"

int main(int argc, char** argv) { return RunHarness(argc, argv); }
