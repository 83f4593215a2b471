// The game's music: menu and intro, credits, and the level tracks.
#pragma once
#include "audio/compose.h"

// The sound of a song's instruments.
struct tsound {
  double kickPunch = 0.7, snareTone = 1.0, bassWarmth = 0.5, bassPluck = 0.6;
  bool subBass = false;
  double padBrightness = 0.45, padAttack = 0.3;
  bool padHollow = false;
  bool leadSquare = false;
  double leadBrightness = 0.5, pluckDecay = 0.22;
};
// The ten instruments of tsamplenumber with their default volumes, made with sound s.
void Kit(tsongplan& plan, const tsound& s);

tsongplan MenuSongPlan();     // Data/lonefalc.it
tsongplan CreditsSongPlan();  // Data/champion.xm
tsongplan IonDriftPlan();     // level music 0, IT
tsongplan DeepHullPlan();     // level music 1, XM
tsongplan RedNebulaPlan();    // level music 2, MP3 (loops from its first bar)
