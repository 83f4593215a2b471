// The game's music: menu and intro, credits, and the level tracks.
#pragma once
#include "audio/compose.h"

tsongplan MenuSongPlan();     // Data/lonefalc.it
tsongplan CreditsSongPlan();  // Data/champion.xm
tsongplan IonDriftPlan();     // level music 0, IT
tsongplan DeepHullPlan();     // level music 1, XM
tsongplan RedNebulaPlan();    // level music 2, MP3 (loops from its first bar)
