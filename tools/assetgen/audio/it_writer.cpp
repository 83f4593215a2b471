// Impulse Tracker writer. Sample mode (no instrument headers): the instrument column of a
// pattern names the sample directly.
#include <cmath>

#include "audio/dsp.h"
#include "audio/module_writer.h"

namespace {

std::vector<uint8_t> PackPattern(const tsong& song, const tpattern& p) {
  tbytes b;
  for (int row = 0; row < p.rows; row++) {
    for (int ch = 0; ch < song.channels; ch++) {
      const tcell& c = p.cells[(size_t)row * song.channels + ch];
      uint8_t mask = 0;
      if (c.note >= 0) mask |= 1;
      if (c.instrument > 0) mask |= 2;
      if (c.volume >= 0) mask |= 4;
      if (c.jump >= 0) mask |= 8;
      if (!mask) continue;
      // Always give the mask: the "previous mask" shortcut saves little and is easy to get wrong.
      b.U8((ch + 1) | 128);
      b.U8(mask);
      if (mask & 1) b.U8(c.note);
      if (mask & 2) b.U8(c.instrument);
      if (mask & 4) b.U8(c.volume);
      if (mask & 8) {
        b.U8(2);  // B: position jump
        b.U8(c.jump);
      }
    }
    b.U8(0);
  }
  return b.data;
}

}  // namespace

std::vector<uint8_t> WriteIt(const tsong& song) {
  tbytes b;
  int ordNum = (int)song.orders.size() + 1;  // closed by the end marker 255
  int smpNum = (int)song.instruments.size();
  int patNum = (int)song.patterns.size();
  b.Text("IMPM", 4);
  b.Text(song.title, 26);
  b.U8(4);   // row highlight: beat
  b.U8(16);  // bar
  b.U16(ordNum);
  b.U16(0);
  b.U16(smpNum);
  b.U16(patNum);
  b.U16(0x0214);  // written as by version 2.14
  b.U16(0x0214);
  b.U16(1 | 8);  // stereo, linear slides, sample mode
  b.U16(0);
  b.U8(song.globalVolume);
  b.U8(song.mixVolume);
  b.U8(song.speed);
  b.U8(song.tempo);
  b.U8(128);  // full stereo separation
  b.U8(0);
  b.U16(0);
  b.U32(0);
  b.U32(0);
  for (int ch = 0; ch < 64; ch++)
    b.U8(ch < song.channels ? (ch < (int)song.pans.size() ? song.pans[ch] : 32) : 32 | 128);
  for (int ch = 0; ch < 64; ch++) b.U8(ch < (int)song.channelVolumes.size() ? song.channelVolumes[ch] : 64);
  for (int o : song.orders) b.U8(o);
  b.U8(255);
  size_t sampleOffsets = b.Size();
  b.Zeros(smpNum * 4);
  size_t patternOffsets = b.Size();
  b.Zeros(patNum * 4);

  std::vector<size_t> pointerFields;
  for (int i = 0; i < smpNum; i++) {
    const tinstrument& ins = song.instruments[i];
    b.Put32(sampleOffsets + i * 4, (uint32_t)b.Size());
    b.Text("IMPS", 4);
    b.Text("", 12);
    b.U8(0);
    b.U8(64);  // sample global volume
    bool loop = ins.loopEnd > ins.loopStart;
    b.U8(1 | 2 | (loop ? 16 : 0));  // has data, 16-bit, loop
    b.U8(ins.volume);
    b.Text(ins.name, 26);
    b.U8(1);  // signed samples
    b.U8(0);  // no default pan
    b.U32((uint32_t)ins.pcm.size());
    b.U32(loop ? ins.loopStart : 0);
    b.U32(loop ? ins.loopEnd : 0);
    b.U32((uint32_t)std::lround(ins.c5Speed));
    b.U32(0);
    b.U32(0);
    pointerFields.push_back(b.Size());
    b.U32(0);
    b.U32(0);  // no auto-vibrato
  }
  for (int i = 0; i < patNum; i++) {
    const tpattern& p = song.patterns[i];
    b.Put32(patternOffsets + i * 4, (uint32_t)b.Size());
    std::vector<uint8_t> packed = PackPattern(song, p);
    b.U16((uint32_t)packed.size());
    b.U16(p.rows);
    b.U32(0);
    b.data.insert(b.data.end(), packed.begin(), packed.end());
  }
  for (int i = 0; i < smpNum; i++) {
    b.Put32(pointerFields[i], (uint32_t)b.Size());
    for (int16_t v : song.instruments[i].pcm) b.U16((uint16_t)v);
  }
  return b.data;
}
