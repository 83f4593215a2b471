// The harness's run: options, the scripted frames, dumps. main() of skorvane-sim calls it.
#pragma once

int RunHarness(int argc, char** argv);

// Per-call audio log hook target: the harness adds the frame number to each JSON line.
void HarnessAudioLine(const char* jsonObjectWithoutFrame);
