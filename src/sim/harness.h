// The harness's run: options, the scripted frames, dumps. main() of skorvane-sim calls it.
#pragma once

int RunHarness(int argc, char** argv);

struct taudiocall;
// Per-call audio log hook target: one JSON line with the frame number.
void HarnessAudioLine(const taudiocall& call);
