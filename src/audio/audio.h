// Samples and music.
#pragma once

bool InitAudio();
void ReleaseAudio();
