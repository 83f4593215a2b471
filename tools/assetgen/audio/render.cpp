// Software tracker player for the generator. Voices are linearly interpolated; every start,
// cut and volume change is ramped over a few milliseconds, the way trackers avoid clicks.
#include "audio/render.h"

#include <cmath>

#include "audio/dsp.h"

namespace {

// Measured for a full 0 to 1 change: the slope is fixed at 1/96 per sample, so going from 0.5 to 1
// takes 48 samples.
constexpr int kRamp = 96;  // samples of a volume ramp (about 2 ms)

// One sounding note. pos counts source samples, step how many of them pass per output frame, and
// gain chases target. ins points into the song, which must stay unchanged during the render.
struct tplay {
  const tinstrument* ins = nullptr;
  double pos = 0, step = 0;
  double gain = 0, target = 0;  // 0..1
  double panL = 0.707, panR = 0.707;
  bool dying = false;  // fading out, then dropped
};

void Mix(tplay& v, double* left, double* right, int frames) {
  const std::vector<int16_t>& pcm = v.ins->pcm;
  bool loop = v.ins->loopEnd > v.ins->loopStart;
  double loopLength = v.ins->loopEnd - v.ins->loopStart;
  int n = (int)pcm.size();
  double delta = 1.0 / kRamp;
  for (int i = 0; i < frames; i++) {
    if (v.gain < v.target) v.gain = std::min(v.target, v.gain + delta);
    if (v.gain > v.target) v.gain = std::max(v.target, v.gain - delta);
    // Subtracting the length instead of resetting to loopStart keeps the fraction of pos, so the
    // wrap does not disturb the pitch.
    if (loop)
      while (v.pos >= v.ins->loopEnd) v.pos -= loopLength;
    int i0 = (int)v.pos;
    // Interpolation needs a following sample, so a one-shot ends at its last one. Zero gain lets
    // RenderSong drop it from fading.
    if (i0 >= n - 1 && !loop) {
      v.gain = v.target = 0;
      v.dying = true;
      return;
    }
    int i1 = i0 + 1;
    if (loop && i1 >= v.ins->loopEnd) i1 = v.ins->loopStart;
    if (i1 >= n) i1 = n - 1;
    double f = v.pos - i0;
    double s = (pcm[i0] + (pcm[i1] - pcm[i0]) * f) / 32768.0 * v.gain;
    left[i] += s * v.panL;
    right[i] += s * v.panR;
    v.pos += v.step;
  }
}

}  // namespace

tstereo RenderSong(const tsong& song, int passes) {
  tstereo out;
  std::vector<tplay> voices(song.channels);
  std::vector<tplay> fading;
  double samplesPerRow = song.RowSeconds() * kRate, clock = 0;
  int order = 0, pass = 0;
  std::vector<double> l, r;
  while (pass < passes) {
    const tpattern& p = song.patterns[song.orders[order]];
    int next = order + 1;
    for (int row = 0; row < p.rows; row++) {
      for (int ch = 0; ch < song.channels; ch++) {
        const tcell& c = p.cells[(size_t)row * song.channels + ch];
        tplay& v = voices[ch];
        double chanVol = ch < (int)song.channelVolumes.size() ? song.channelVolumes[ch] / 64.0 : 1.0;
        if (c.note >= 0) {
          // A copy fades out while the new note takes over the slot, so the two overlap. A note
          // cut leaves the slot without an instrument.
          if (v.ins && v.target > 0) {
            v.target = 0;
            v.dying = true;
            fading.push_back(v);
          }
          v = tplay{};
          if (c.note != kNoteCut && c.instrument > 0 && c.instrument <= (int)song.instruments.size()) {
            v.ins = &song.instruments[c.instrument - 1];
            // Twelve notes double the speed: with c5Speed equal to kRate, note 72 steps 2 samples
            // per frame.
            v.step = v.ins->c5Speed * std::pow(2.0, (c.note - kMiddleC) / 12.0) / kRate;
            int vol = c.volume >= 0 ? c.volume : v.ins->volume;
            v.target = vol / 64.0 * chanVol;
            double pan = (ch < (int)song.pans.size() ? song.pans[ch] : 32) / 64.0;
            v.panL = std::cos(pan * kPi / 2);
            v.panR = std::sin(pan * kPi / 2);
          }
        } else if (c.volume >= 0 && v.ins) {
          v.target = c.volume / 64.0 * chanVol;
        }
        // next is read only after the last row, so a jump does not shorten its pattern. Jumping to
        // this order or an earlier one ends a pass.
        if (c.jump >= 0) next = c.jump, pass += (c.jump <= order) ? 1 : 0;
      }
      clock += samplesPerRow;
      // Rounding the running clock, not each row, prevents drift: at tempo 118, speed 6 and 44100
      // Hz a row is 5605.93 frames, so seven rows get 5606 and the eighth 5605.
      int frames = (int)std::llround(clock) - (int)out.left.size();
      l.assign(frames, 0.0);
      r.assign(frames, 0.0);
      for (tplay& v : voices)
        if (v.ins && !v.dying) Mix(v, l.data(), r.data(), frames);
      for (tplay& v : fading) Mix(v, l.data(), r.data(), frames);
      std::erase_if(fading, [](const tplay& v) { return v.gain <= 0; });
      double g = song.globalVolume / 128.0;
      for (int i = 0; i < frames; i++) {
        out.left.push_back(l[i] * g);
        out.right.push_back(r[i] * g);
      }
    }
    if (next >= (int)song.orders.size()) next = 0, pass++;
    order = next;
  }
  return out;
}

// Halving finds the seam only because a loop to order 0 makes both passes equally long.
tstereo RenderSeamlessLoop(const tsong& song) {
  tstereo two = RenderSong(song, 2);
  size_t half = two.left.size() / 2;
  tstereo loop;
  loop.left.assign(two.left.begin() + half, two.left.end());
  loop.right.assign(two.right.begin() + half, two.right.end());
  return loop;
}
