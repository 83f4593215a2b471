// The game's seven sound effects, synthesized: explosions, the nuke blast and the weapons.
#pragma once
#include <string>
#include <vector>

struct tsfx {
  std::string file;             // name inside Data/
  std::vector<double> samples;  // mono, 44.1 kHz, peak below full scale
};

std::vector<tsfx> MakeSoundEffects();
