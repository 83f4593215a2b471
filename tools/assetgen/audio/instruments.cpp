// Tracker instruments. Tonal voices are sums of sines whose frequencies are whole numbers of
// cycles per loop block, so a loop of one block repeats seamlessly; the attack (time-varying
// spectrum and level) lies before the loop and is constant from the loop start on.
#include "audio/instruments.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "audio/dsp.h"

namespace {

constexpr double kC5Hz = 261.6255653;

// amp(h, hz, t): amplitude of harmonic h (1-based) of a voice at hz native frequency, at time t
// (t never passes attack, so the held part is periodic).
using tharmonic = std::function<double(int h, double hz, double t)>;

struct tadditive {
  int period = 128;            // samples per cycle at the native 44.1 kHz rate
  int block = 1;               // cycles of the base voice in one loop block
  std::vector<int> detune{0};  // voice j runs block + detune[j] cycles per block
  double attack = 0.01;        // seconds to full level (linear), spectrum settles at the same time
  double length = 0;           // one-shot length in seconds; 0: attack + one loop block, looped
  double decay = 0;            // one-shot exponential decay time constant
  double maxHz = 19000;        // highest partial at the native rate; lower it for voices played above it
};

tinstrument Additive(const std::string& name, const tadditive& a, const tharmonic& amp) {
  int loopLength = a.period * a.block;
  int attackSamples = (int)std::ceil(a.attack * kRate);
  bool looped = a.length <= 0;
  int n = looped ? attackSamples + loopLength : (int)(a.length * kRate);
  std::vector<double> out(n, 0.0);
  std::vector<double> amps;
  for (size_t j = 0; j < a.detune.size(); j++) {
    double cyclesPerSample = (double)(a.block + a.detune[j]) / loopLength;
    double hz = cyclesPerSample * kRate;
    int harmonics = std::max(1, (int)(a.maxHz / hz));
    // Amplitudes change slowly: refresh them every 32 samples during the attack only.
    amps.assign(harmonics + 1, 0.0);
    for (int i = 0; i < n; i++) {
      double t = std::min((double)i / kRate, a.attack);
      if ((i % 32 == 0 && i < attackSamples) || i == attackSamples)
        for (int h = 1; h <= harmonics; h++) amps[h] = amp(h, hz, t);
      double v = 0;
      double base = 2 * kPi * cyclesPerSample * (double)(i % loopLength);
      for (int h = 1; h <= harmonics; h++) {
        if (amps[h] == 0) continue;
        // Phase offsets per voice and harmonic keep the voices from lining up into a spike.
        v += amps[h] * std::sin(base * h + 1.7 * j * h + 0.3 * h * h);
      }
      out[i] += v;
    }
  }
  for (int i = 0; i < n; i++) {
    double t = (double)i / kRate;
    double env = std::min(1.0, t / std::max(a.attack, 1e-4));
    if (!looped) env *= std::exp(-t / a.decay);
    out[i] *= env;
  }
  if (!looped) FadeEnds(out, 0, std::min(n / 4, 2000));
  Normalize(out, 0.9);
  tinstrument ins;
  ins.name = name;
  ins.pcm = ToPcm16(out);
  if (looped) {
    ins.loopStart = attackSamples;
    ins.loopEnd = attackSamples + loopLength;
  }
  ins.c5Speed = kC5Hz * a.period;
  return ins;
}

double LowPassGain(double hz, double cutoff) {
  double r = hz / cutoff;
  return 1.0 / std::sqrt(1.0 + r * r * r * r);
}

tinstrument OneShot(const std::string& name, std::vector<double> s) {
  FadeEnds(s, 8, std::min((int)s.size() / 4, 1500));
  Normalize(s, 0.9);
  tinstrument ins;
  ins.name = name;
  ins.pcm = ToPcm16(s);
  ins.c5Speed = kRate;
  return ins;
}

}  // namespace

tinstrument MakeKick(double punch) {
  int n = (int)(0.45 * kRate);
  std::vector<double> s(n);
  tnoise rng(5);
  double phase = 0;
  for (int i = 0; i < n; i++) {
    double t = (double)i / kRate;
    double f = 46 + (110 + 80 * punch) * std::exp(-t * 30.0);
    phase += 2 * kPi * f / kRate;
    double body = std::sin(phase) * std::exp(-t * 7.5);
    double click = rng.White() * std::exp(-t * 900.0) * 0.5 * punch;
    s[i] = std::tanh((body + click) * 1.6);
  }
  return OneShot("kick", s);
}

tinstrument MakeSnare(double tone) {
  int n = (int)(0.32 * kRate);
  std::vector<double> s(n);
  tnoise rng(7);
  tbiquad bp, hp;
  bp.BandPass(3200, 0.6);
  hp.HighPass(900, 0.7);
  double p1 = 0, p2 = 0;
  for (int i = 0; i < n; i++) {
    double t = (double)i / kRate;
    p1 += 2 * kPi * 185 * (1 + 0.3 * std::exp(-t * 40)) / kRate;
    p2 += 2 * kPi * 330 / kRate;
    double body = (std::sin(p1) + 0.5 * std::sin(p2)) * std::exp(-t * 28.0) * tone;
    double w = rng.White();
    double noise = (bp.Run(w) * 1.5 + hp.Run(w) * 0.6) * std::exp(-t * 13.0);
    s[i] = body + noise;
  }
  return OneShot("snare", s);
}

tinstrument MakeHat(double length) {
  int n = (int)(length * kRate);
  std::vector<double> s(n);
  tnoise rng(9);
  tbiquad hp, hp2;
  hp.HighPass(7000, 0.8);
  hp2.HighPass(9000, 0.7);
  for (int i = 0; i < n; i++) {
    double t = (double)i / kRate;
    s[i] = hp2.Run(hp.Run(rng.White())) * std::exp(-t * 4.0 / length);
  }
  return OneShot(length < 0.15 ? "closed hat" : "open hat", s);
}

tinstrument MakeCrash() {
  int n = (int)(1.8 * kRate);
  std::vector<double> s(n);
  tnoise rng(13);
  tbiquad hp, bp;
  hp.HighPass(4000, 0.7);
  bp.BandPass(6500, 3.0);
  for (int i = 0; i < n; i++) {
    double t = (double)i / kRate;
    double w = rng.White();
    s[i] = (hp.Run(w) + bp.Run(w) * 0.8) * std::exp(-t * 2.2) * std::min(1.0, t / 0.002);
  }
  return OneShot("crash", s);
}

tinstrument MakeBass(double warmth, double pluck) {
  tadditive a;
  a.period = 672;  // 65.6 Hz: the bass register plays near its native rate
  a.block = 4;
  a.attack = 0.22;
  double held = 300 + 900 * (1 - warmth);
  return Additive("bass", a, [=](int h, double hz, double t) {
    double cutoff = held + pluck * 2600 * std::exp(-t / 0.05);
    double saw = 1.0 / h;
    double square = (h % 2) ? 1.0 / h : 0.0;
    return (0.65 * saw + 0.35 * square) * LowPassGain(h * hz, cutoff);
  });
}

tinstrument MakeSubBass() {
  tadditive a;
  a.period = 672;
  a.block = 2;
  a.attack = 0.006;
  return Additive("sub bass", a, [](int h, double, double) {
    return h == 1 ? 1.0 : h == 2 ? 0.28 : h == 3 ? 0.12 : 0.0;
  });
}

tinstrument MakePad(double brightness, double attack, bool hollow) {
  tadditive a;
  a.period = 128;
  a.block = 128;  // voices a few cents apart beat once per block (about 0.37 s at C-5)
  a.detune = {0, 1, -1};
  a.attack = attack;
  double cutoff = 700 + 3800 * brightness;
  return Additive(hollow ? "glass pad" : "warm pad", a, [=](int h, double hz, double t) {
    double shape = hollow ? ((h % 2) ? 1.0 / h : 0.15 / h) : 1.0 / h;
    double open = 0.6 + 0.4 * std::min(1.0, t / attack);  // opens as it swells
    return shape * LowPassGain(h * hz, cutoff * open);
  });
}

tinstrument MakeLead(bool square, double brightness) {
  // Native pitch near F5, the middle of the melodies; partials stop at 9 kHz so an octave and a
  // half above it still stays under the output's Nyquist limit.
  tadditive a;
  a.period = 64;
  a.block = 512;
  a.detune = {0, 2};
  a.attack = 0.012;
  a.maxHz = 9000;
  double cutoff = 1800 + 6000 * brightness;
  return Additive(square ? "square lead" : "saw lead", a, [=](int h, double hz, double) {
    double shape = square ? ((h % 2) ? 1.0 / h : 0.0) : 1.0 / h;
    return shape * LowPassGain(h * hz, cutoff);
  });
}

tinstrument MakePluck(double decay) {
  tadditive a;
  a.period = 64;
  a.block = 1;
  a.attack = 0.003;
  a.length = std::max(0.4, decay * 4);
  a.decay = decay;
  // One-shot: the spectrum closes over the whole note, not only during the attack.
  tinstrument ins;
  int n = (int)(a.length * kRate);
  std::vector<double> s(n, 0.0);
  double hz = (double)kRate / a.period;
  int harmonics = (int)(9000.0 / hz);  // arpeggios run up to an octave above the native pitch
  for (int i = 0; i < n; i++) {
    double t = (double)i / kRate;
    double cutoff = 500 + 6000 * std::exp(-t / (decay * 0.35));
    double v = 0;
    for (int h = 1; h <= harmonics; h++)
      v += std::sin(2 * kPi * hz * h * t + 0.3 * h * h) / h * LowPassGain(h * hz, cutoff);
    s[i] = v * std::exp(-t / decay) * std::min(1.0, t / a.attack);
  }
  FadeEnds(s, 0, n / 4);
  Normalize(s, 0.9);
  ins.name = "pluck";
  ins.pcm = ToPcm16(s);
  ins.c5Speed = kC5Hz * a.period;
  return ins;
}

tinstrument MakeBell() {
  int n = (int)(2.6 * kRate);
  std::vector<double> s(n);
  double f = NoteFrequency(72);
  for (int i = 0; i < n; i++) {
    double t = (double)i / kRate;
    double index = 2.2 * std::exp(-t * 2.5) + 0.4;
    double mod = std::sin(2 * kPi * f * 3.5 * t);
    double v = std::sin(2 * kPi * f * t + index * mod) * std::exp(-t * 1.6);
    v += 0.25 * std::sin(2 * kPi * f * 2.0 * t) * std::exp(-t * 3.0);
    s[i] = v * std::min(1.0, t / 0.002);
  }
  tinstrument ins = OneShot("bell", s);
  ins.c5Speed = kRate / 2.0;  // recorded an octave above middle C
  return ins;
}
