// The composer: a song is planned as sections of four bars (one 64-row pattern each) over a
// chord progression, and each section is filled in layers: drums, bass, pad chords, arpeggio and
// a written lead melody.
#pragma once
#include <string>
#include <vector>

#include "audio/song.h"

// Channels of every composed song.
enum tvoicechannel {
  kChKick,
  kChSnare,
  kChHat,
  kChBass,
  kChPad1,
  kChPad2,
  kChPad3,
  kChLead,
  kChArp,
  kChCrash,
  kChannelCount
};

// Sample numbers (1-based) of every composed song.
enum tsamplenumber {
  kInKick = 1,
  kInSnare,
  kInHat,
  kInOpenHat,
  kInCrash,
  kInBass,
  kInPad,
  kInLead,
  kInPluck,
  kInBell
};

enum tdrumstyle { kDrumsNone, kDrumsFloor, kDrumsBreak, kDrumsHalf, kDrumsPulse };
enum tbassstyle { kBassNone, kBassEighths, kBassDrive, kBassHeld, kBassSyncopated };
enum tarpstyle { kArpNone, kArpUp, kArpUpDown, kArpBroken, kArpBells };

struct tsection {
  std::vector<std::string> chords;  // four bars: "Dm", "Bb", "F#m", "E7"
  int drums = kDrumsNone;
  bool fill = false;   // snare run through the last bar
  bool crash = false;  // crash cymbal on the first row
  int bass = kBassNone;
  int padVolume = 0;  // 0: no pad
  int arp = kArpNone;
  int arpVolume = 36;
  std::string lead;  // "D6:4 A5:2 -:2 ...": note (C5 = middle C) or rest, length in rows
  int leadTranspose = 0;
  int leadVolume = 44;
};

struct tsongplan {
  std::string title;
  int tempo = 125;
  int bassOctave = 36;                   // midi note of the bass register's C
  std::vector<tsection> sections;        // played in this order
  int loopSection = 0;                   // the jump at the end returns here
  std::vector<tinstrument> instruments;  // in tsamplenumber order
  std::vector<int> volumes;              // default volume per sample, same order
};

tsong ComposeSong(const tsongplan& plan);
