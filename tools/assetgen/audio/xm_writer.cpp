// FastTracker 2 writer (format 1.04, linear frequencies). Each instrument holds one sample and
// no envelope; pitch is carried by relative note and finetune so that note 60 plays at the
// sample's c5Speed as in the IT file.
#include <cmath>

#include "audio/dsp.h"
#include "audio/module_writer.h"

namespace {

// Our note 60 (middle C) is XM note 49 (C-4), which plays a sample at 8363 Hz unshifted.
int XmNote(int note) {
  return note - 11;
}

std::vector<uint8_t> PackPattern(const tsong& song, const tpattern& p) {
  tbytes b;
  for (int row = 0; row < p.rows; row++) {
    for (int ch = 0; ch < song.channels; ch++) {
      const tcell& c = p.cells[(size_t)row * song.channels + ch];
      uint8_t flags = 0x80;
      int volume = c.volume;
      // A cut is volume 0: one meaning in every player, unlike key-off without an envelope.
      if (c.note == kNoteCut) volume = 0;
      bool note = c.note >= 0 && c.note != kNoteCut;
      if (note) flags |= 1;
      if (c.instrument > 0) flags |= 2;
      if (volume >= 0) flags |= 4;
      if (c.jump >= 0) flags |= 8 | 16;
      b.U8(flags);
      if (flags & 1) b.U8(XmNote(c.note));
      if (flags & 2) b.U8(c.instrument);
      if (flags & 4) b.U8(0x10 + volume);
      if (flags & 8) {
        b.U8(0x0B);
        b.U8(c.jump);
      }
    }
  }
  return b.data;
}

}  // namespace

std::vector<uint8_t> WriteXm(const tsong& song) {
  tbytes b;
  int channels = song.channels + (song.channels & 1);
  b.Text("Extended Module: ", 17);
  b.Text(song.title, 20);
  b.U8(0x1A);
  b.Text("Kalvendrith assetgen", 20);
  b.U16(0x0104);
  b.U32(276);
  b.U16((uint32_t)song.orders.size());
  b.U16(song.loopOrder);
  b.U16(channels);
  b.U16((uint32_t)song.patterns.size());
  b.U16((uint32_t)song.instruments.size());
  b.U16(1);  // linear frequency table
  b.U16(song.speed);
  b.U16(song.tempo);
  for (int i = 0; i < 256; i++) b.U8(i < (int)song.orders.size() ? song.orders[i] : 0);

  tsong padded = song;
  if (channels != song.channels) {
    // An odd channel count is padded with a silent channel.
    padded.channels = channels;
    for (tpattern& p : padded.patterns) {
      std::vector<tcell> cells;
      for (int r = 0; r < p.rows; r++) {
        for (int c = 0; c < song.channels; c++) cells.push_back(p.cells[(size_t)r * song.channels + c]);
        cells.push_back(tcell{});
      }
      p.cells = cells;
    }
  }
  for (const tpattern& p : padded.patterns) {
    std::vector<uint8_t> packed = PackPattern(padded, p);
    b.U32(9);
    b.U8(0);
    b.U16(p.rows);
    b.U16((uint32_t)packed.size());
    b.data.insert(b.data.end(), packed.begin(), packed.end());
  }
  for (const tinstrument& ins : song.instruments) {
    b.U32(263);
    b.Text(ins.name, 22);
    b.U8(0);
    b.U16(1);
    b.U32(40);
    b.Zeros(96);       // every note plays sample 0
    b.Zeros(48 + 48);  // no envelopes
    b.Zeros(14);       // point counts, sustain/loop points, types, auto-vibrato
    b.U16(0);          // fadeout
    b.Zeros(22);       // reserved word and the padding to the usual 263-byte header
    double semis = 12.0 * std::log2(ins.c5Speed / 8363.0);
    int relative = (int)std::lround(semis);
    int finetune = (int)std::lround((semis - relative) * 128.0);
    if (finetune > 127) finetune = 127;
    bool loop = ins.loopEnd > ins.loopStart;
    b.U32((uint32_t)ins.pcm.size() * 2);
    b.U32(loop ? ins.loopStart * 2 : 0);
    b.U32(loop ? (ins.loopEnd - ins.loopStart) * 2 : 0);
    b.U8(ins.volume);
    b.U8((uint8_t)(int8_t)finetune);
    b.U8((loop ? 1 : 0) | 16);
    b.U8(128);
    b.U8((uint8_t)(int8_t)relative);
    b.U8(0);
    b.Text(ins.name, 22);
    int16_t previous = 0;
    for (int16_t v : ins.pcm) {
      b.U16((uint16_t)(int16_t)(v - previous));
      previous = v;
    }
  }
  return b.data;
}
