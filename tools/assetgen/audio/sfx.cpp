// Sound effects. Each starts at a transient (punch) and ends in a short fade (no click), and is
// normalised to the same peak just below full scale so no playback clips on its own.
#include "audio/sfx.h"

#include <algorithm>
#include <cmath>

#include "audio/dsp.h"

namespace {

int Samples(double seconds) {
  return (int)(seconds * kRate);
}

// Explosion: a noise burst through a closing low-pass, a pitched-down thump under it and
// crackle on top. size scales the length and the depth.
std::vector<double> Explosion(uint64_t seed, double length, double thumpFreq, double brightness,
                              double crackle) {
  tnoise rng(seed);
  int n = Samples(length);
  std::vector<double> out(n);
  tbiquad lp1, lp2, hp;
  hp.HighPass(25, 0.7);
  double phase = 0, brown = 0;
  for (int i = 0; i < n; i++) {
    double t = (double)i / kRate, u = t / length;
    double cutoff = 120 + brightness * std::exp(-t * 5.0 / length);
    lp1.LowPass(cutoff, 0.9);
    lp2.LowPass(cutoff * 1.3, 0.7);
    double white = rng.White();
    brown = brown * 0.995 + white * 0.05;
    double body = lp2.Run(lp1.Run(white * 0.7 + brown * 2.0));
    double env = std::exp(-u * 4.2) * std::min(1.0, t / 0.004);
    double f = thumpFreq * (0.45 + 0.55 * std::exp(-t * 9.0));
    phase += 2 * kPi * f / kRate;
    double thump = std::sin(phase) * std::exp(-t * 6.0 / std::sqrt(length));
    double crack = 0;
    if (rng.Unit() < crackle * std::exp(-u * 3.0) * 0.004) crack = rng.White() * 0.9;
    out[i] = hp.Run(body * env * 1.6 + thump * 0.9 + crack);
  }
  // Crackles are single-sample spikes: soften them so they read as grit, not clicks.
  tbiquad soft;
  soft.LowPass(6000, 0.7);
  for (double& v : out) v = soft.Run(v);
  FadeEnds(out, 40, Samples(0.08));
  Normalize(out, 0.89);
  return out;
}

std::vector<double> Nuke() {
  tnoise rng(77);
  double length = 4.5;
  int n = Samples(length);
  std::vector<double> out(n);
  tbiquad lp1, lp2, rumble, hp;
  hp.HighPass(20, 0.7);
  rumble.LowPass(90, 1.2);
  double phase = 0, phase2 = 0;
  for (int i = 0; i < n; i++) {
    double t = (double)i / kRate, u = t / length;
    double cutoff = 150 + 2600 * std::exp(-t * 2.2);
    lp1.LowPass(cutoff, 0.8);
    lp2.LowPass(cutoff, 0.8);
    double white = rng.White();
    double roar = lp2.Run(lp1.Run(white)) * (std::exp(-u * 2.5) * 1.4 + 0.15 * std::sin(kPi * u));
    double f = 55 * (0.5 + 0.5 * std::exp(-t * 1.5));
    phase += 2 * kPi * f / kRate;
    phase2 += 2 * kPi * f * 0.5 / kRate;
    double sub = (std::sin(phase) * 0.8 + std::sin(phase2) * 0.6) * std::exp(-u * 2.0);
    double swell = rumble.Run(white) * 6.0 * std::exp(-u * 1.5) * std::min(1.0, t / 0.3);
    double attack = std::min(1.0, t / 0.006);
    out[i] = hp.Run((roar * 1.8 + sub + swell) * attack);
  }
  FadeEnds(out, 40, Samples(0.6));
  Normalize(out, 0.89);
  return out;
}

// Laser: square wave sweeping down fast, with a second voice a fifth up for bite.
std::vector<double> Laser1() {
  double length = 0.22;
  int n = Samples(length);
  std::vector<double> out(n);
  double p1 = 0, p2 = 0;
  tbiquad lp;
  for (int i = 0; i < n; i++) {
    double t = (double)i / kRate, u = t / length;
    double f = 280 + 2200 * std::exp(-t * 28.0);
    p1 += f / kRate;
    p2 += f * 1.498 / kRate;
    double sq = (std::fmod(p1, 1.0) < 0.5 ? 1 : -1) * 0.6 + (std::fmod(p2, 1.0) < 0.3 ? 1 : -1) * 0.35;
    lp.LowPass(1500 + 9000 * std::exp(-t * 15.0), 0.9);
    out[i] = lp.Run(sq) * std::pow(1 - u, 1.6);
  }
  FadeEnds(out, 30, Samples(0.02));
  Normalize(out, 0.89);
  return out;
}

// Second laser: FM zap, rising then falling, brighter and shorter tail than the first.
std::vector<double> Laser2() {
  double length = 0.3;
  int n = Samples(length);
  std::vector<double> out(n);
  double pc = 0, pm = 0;
  for (int i = 0; i < n; i++) {
    double t = (double)i / kRate, u = t / length;
    double f = 900 + 700 * std::sin(kPi * std::min(1.0, t / 0.06)) - 600 * u;
    pm += 2 * kPi * f * 2.01 / kRate;
    double index = 3.0 * std::exp(-t * 10.0) + 0.5;
    pc += 2 * kPi * f / kRate;
    out[i] = std::sin(pc + index * std::sin(pm)) * std::exp(-u * 3.5);
  }
  FadeEnds(out, 30, Samples(0.03));
  Normalize(out, 0.89);
  return out;
}

// Shock wave: a low thump and a band-passed noise whoosh sweeping down.
std::vector<double> Shock() {
  tnoise rng(31);
  double length = 0.9;
  int n = Samples(length);
  std::vector<double> out(n);
  tbiquad bp, bp2;
  double phase = 0;
  for (int i = 0; i < n; i++) {
    double t = (double)i / kRate, u = t / length;
    bp.BandPass(300 + 3500 * std::exp(-t * 4.0), 1.5);
    bp2.BandPass(200 + 2000 * std::exp(-t * 3.0), 2.0);
    double w = rng.White();
    double whoosh = (bp.Run(w) + bp2.Run(w)) * std::sin(kPi * std::min(1.0, u * 1.1)) * 2.0;
    double f = 40 + 110 * std::exp(-t * 14.0);
    phase += 2 * kPi * f / kRate;
    double thump = std::sin(phase) * std::exp(-t * 7.0);
    out[i] = whoosh + thump * 1.1;
  }
  FadeEnds(out, 30, Samples(0.05));
  Normalize(out, 0.89);
  return out;
}

// Railgun: a charged metallic crack: noise burst into a ringing resonator bank, inharmonic
// partials, and a fast high sweep.
std::vector<double> Railgun() {
  tnoise rng(53);
  double length = 0.85;
  int n = Samples(length);
  std::vector<double> out(n);
  const double partials[] = {1180, 1865, 2730, 3920, 5310};
  double phases[5] = {0, 0, 0, 0, 0};
  double sweep = 0;
  tbiquad hp;
  hp.HighPass(150, 0.7);
  for (int i = 0; i < n; i++) {
    double t = (double)i / kRate, u = t / length;
    double ring = 0;
    for (int k = 0; k < 5; k++) {
      phases[k] += 2 * kPi * partials[k] * (1 - 0.04 * u) / kRate;
      ring += std::sin(phases[k]) * std::exp(-t * (3.0 + k * 1.6)) / (1 + k * 0.4);
    }
    double burst = rng.White() * std::exp(-t * 40.0);
    double f = 6000 * std::exp(-t * 12.0) + 200;
    sweep += 2 * kPi * f / kRate;
    double zap = std::sin(sweep) * std::exp(-t * 9.0);
    out[i] = hp.Run(ring * 0.6 + burst * 0.8 + zap * 0.5) * std::min(1.0, t / 0.001);
  }
  FadeEnds(out, 30, Samples(0.06));
  Normalize(out, 0.89);
  return out;
}

}  // namespace

std::vector<tsfx> MakeSoundEffects() {
  std::vector<tsfx> all;
  all.push_back({"explo.wav", Explosion(11, 1.7, 70, 3200, 1.0)});
  all.push_back({"explo1.wav", Explosion(12, 0.6, 120, 5200, 0.6)});
  all.push_back({"nuke.wav", Nuke()});
  all.push_back({"laser1.wav", Laser1()});
  all.push_back({"shock1.wav", Shock()});
  all.push_back({"laser2.wav", Laser2()});
  all.push_back({"railgun.wav", Railgun()});
  return all;
}
