// A tracker song as the generator composes it, before it is written as IT or XM or rendered to
// PCM. Only what all three outputs agree on: notes, sample per note, set-volume, note cut and
// the one position jump that closes the loop.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int kNoteCut = 254;  // ends the channel's note
constexpr int kMiddleC = 60;   // note 60 sounds at 261.63 Hz; IT calls it C-5, XM C-4

struct tinstrument {
  std::string name;
  std::vector<int16_t> pcm;
  int loopStart = 0;
  int loopEnd = 0;         // one past the loop; 0: no loop
  double c5Speed = 44100;  // playback rate of note 60
  int volume = 64;         // default volume 0..64
};

struct tcell {
  int16_t note = -1;       // 0..119, kNoteCut, -1 none
  uint8_t instrument = 0;  // 1-based, 0 none
  int8_t volume = -1;      // 0..64, -1 none
  int16_t jump = -1;       // position jump to this order, -1 none
};

struct tpattern {
  int rows = 64;
  std::vector<tcell> cells;  // rows * channels, row-major
};

struct tsong {
  std::string title;
  int channels = 10;
  int speed = 6;                    // ticks per row
  int tempo = 125;                  // BPM: with speed 6 a row is a 16th note
  int globalVolume = 128;           // 0..128
  int mixVolume = 48;               // 0..128
  std::vector<int> pans;            // per channel 0..64
  std::vector<int> channelVolumes;  // per channel 0..64
  std::vector<tinstrument> instruments;
  std::vector<tpattern> patterns;
  std::vector<int> orders;
  int loopOrder = 0;  // where the jump at the end leads

  tcell& Cell(int pattern, int row, int channel) {
    return patterns[pattern].cells[(size_t)row * channels + channel];
  }
  double RowSeconds() const { return speed * 2.5 / tempo; }
};
