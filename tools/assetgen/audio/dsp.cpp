// Filters, fades, conversion and file output of the sound generator.
#include "audio/dsp.h"

#include <algorithm>
#include <cstdio>

// Shapes sample buffers held as doubles and writes them out as 16-bit files. The filter setters
// change coefficients only, leaving the running history alone, so a sweep can continue through
// them. Buffers are faded and scaled in place, then clipped and rounded on conversion. WriteWav
// converts both sides, builds the whole file in memory and passes it to WriteBytes, which reports
// failures.
void tbiquad::LowPass(double freq, double q) {
  // The cap of 19845 Hz stays below half the sample rate, so the sine remains positive and the
  // filter stable.
  double w = 2 * kPi * std::min(freq, kRate * 0.45) / kRate;
  double alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
  b0 = (1 - c) / 2 / a0;
  b1 = (1 - c) / a0;
  b2 = b0;
  a1 = -2 * c / a0;
  a2 = (1 - alpha) / a0;
}

void tbiquad::HighPass(double freq, double q) {
  double w = 2 * kPi * std::min(freq, kRate * 0.45) / kRate;
  double alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
  b0 = (1 + c) / 2 / a0;
  b1 = -(1 + c) / a0;
  b2 = b0;
  a1 = -2 * c / a0;
  a2 = (1 - alpha) / a0;
}

void tbiquad::BandPass(double freq, double q) {
  double w = 2 * kPi * std::min(freq, kRate * 0.45) / kRate;
  double alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
  b0 = alpha / a0;
  b1 = 0;
  b2 = -alpha / a0;
  a1 = -2 * c / a0;
  a2 = (1 - alpha) / a0;
}

// The outermost samples become exactly zero. A length of 0 skips its loop, and in a short buffer
// the two fades overlap and multiply.
void FadeEnds(std::vector<double>& s, int fadeIn, int fadeOut) {
  int n = (int)s.size();
  for (int i = 0; i < fadeIn && i < n; i++) s[i] *= (double)i / fadeIn;
  for (int i = 0; i < fadeOut && i < n; i++) s[n - 1 - i] *= (double)i / fadeOut;
}

void Normalize(std::vector<double>& s, double peak) {
  double m = 0;
  for (double v : s) m = std::max(m, std::fabs(v));
  if (m <= 0) return;
  for (double& v : s) v *= peak / m;
}

void Normalize(std::vector<double>& left, std::vector<double>& right, double peak) {
  double m = 0;
  for (double v : left) m = std::max(m, std::fabs(v));
  for (double v : right) m = std::max(m, std::fabs(v));
  if (m <= 0) return;
  for (double& v : left) v *= peak / m;
  for (double& v : right) v *= peak / m;
}

std::vector<int16_t> ToPcm16(const std::vector<double>& s) {
  std::vector<int16_t> out(s.size());
  for (size_t i = 0; i < s.size(); i++) {
    double v = std::clamp(s[i], -1.0, 1.0) * 32767.0;
    out[i] = (int16_t)std::lround(v);
  }
  return out;
}

double NoteFrequency(double note) {
  return 261.6255653 * std::pow(2.0, (note - 60) / 12.0);
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "assetgen: can't write %s\n", path.c_str());
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first in the expression so the file is closed even after a short write, and
  // errors from the final flush count too.
  ok = std::fclose(f) == 0 && ok;
  if (!ok) std::fprintf(stderr, "assetgen: write failed for %s\n", path.c_str());
  return ok;
}

bool WriteWav(const std::string& path, const std::vector<double>& left, const std::vector<double>& right) {
  int channels = right.empty() ? 1 : 2;
  std::vector<int16_t> l = ToPcm16(left), r = ToPcm16(right);
  // The left side sets the length, so a non-empty right side must be at least as long.
  uint32_t frames = (uint32_t)l.size();
  uint32_t dataBytes = frames * channels * 2;
  tbytes b;
  b.Text("RIFF", 4);
  // The 36 bytes are "WAVE" (4), the format chunk (24) and the data chunk's header (8).
  b.U32(36 + dataBytes);
  b.Text("WAVE", 4);
  b.Text("fmt ", 4);
  b.U32(16);
  b.U16(1);
  b.U16(channels);
  b.U32(kRate);
  b.U32(kRate * channels * 2);
  b.U16(channels * 2);
  b.U16(16);
  b.Text("data", 4);
  b.U32(dataBytes);
  for (uint32_t i = 0; i < frames; i++) {
    b.U16((uint16_t)l[i]);
    if (channels == 2) b.U16((uint16_t)r[i]);
  }
  return WriteBytes(path, b.data);
}
