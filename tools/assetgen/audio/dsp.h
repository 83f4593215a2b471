// Small signal-processing kit for the generated sounds: a seeded noise source, filters, fades
// and the 16-bit conversion. Everything here is deterministic: no std distributions, no clock.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

constexpr double kPi = 3.14159265358979323846;
constexpr int kRate = 44100;

// xorshift64*: the same numbers on every platform and library, unlike std::uniform_*.
struct tnoise {
  uint64_t state;
  explicit tnoise(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint64_t Next() {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * 0x2545F4914F6CDD1Dull;
  }
  // Uniform in [-1, 1).
  double White() { return (double)(Next() >> 11) / 4503599627370496.0 - 1.0; }
  // Uniform in [0, 1).
  double Unit() { return (double)(Next() >> 11) / 9007199254740992.0; }
  int Below(int k) { return (int)(Unit() * k); }
};

// RBJ biquad; coefficients may be set every sample for sweeps.
struct tbiquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  void LowPass(double freq, double q);
  void HighPass(double freq, double q);
  void BandPass(double freq, double q);
  double Run(double x) {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// Linear fades at both ends so nothing clicks when a playback starts or is cut.
void FadeEnds(std::vector<double>& s, int fadeIn, int fadeOut);
// Scales so the largest magnitude is peak (0..1); silent input stays silent.
void Normalize(std::vector<double>& s, double peak);
void Normalize(std::vector<double>& left, std::vector<double>& right, double peak);
std::vector<int16_t> ToPcm16(const std::vector<double>& s);
double NoteFrequency(double note);  // note 60 = middle C, 261.63 Hz

// Writes a 16-bit PCM WAV (mono when right is empty). False on a write failure.
bool WriteWav(const std::string& path, const std::vector<double>& left, const std::vector<double>& right);
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// Little-endian byte builder for the module writers.
struct tbytes {
  std::vector<uint8_t> data;
  void U8(uint32_t v) { data.push_back((uint8_t)v); }
  void U16(uint32_t v) {
    U8(v & 0xFF);
    U8((v >> 8) & 0xFF);
  }
  void U32(uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }
  void Text(const std::string& s, size_t width) {
    for (size_t i = 0; i < width; i++) U8(i < s.size() ? (uint8_t)s[i] : 0);
  }
  void Zeros(size_t n) { data.insert(data.end(), n, 0); }
  size_t Size() const { return data.size(); }
  void Put16(size_t at, uint32_t v) {
    data[at] = v & 0xFF;
    data[at + 1] = (v >> 8) & 0xFF;
  }
  void Put32(size_t at, uint32_t v) {
    Put16(at, v & 0xFFFF);
    Put16(at + 2, v >> 16);
  }
};
