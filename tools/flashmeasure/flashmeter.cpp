// The flash meter: block means from a summed-area table, a hysteresis of 0.1 per block for the
// transitions, and a one-second window over them.
#include "flashmeter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace {
// Turns pictures into relative luminance, averages it over overlapping blocks and follows each
// block's mean through time. AddFrame does this for one picture and hands each mean to Track,
// which stores the frame numbers of large swings; Report later counts those within a sliding
// window. Frames must arrive in display order, since the block tracks, the previous means and the
// frame counter carry over from call to call.
constexpr double kChange = 0.1;  // a transition is a change of at least this much ...
constexpr double kDark = 0.8;    // ... with its darker side below this

// The sRGB decoding curve for the 256 byte values, built on the first call, so that pixels cost
// three lookups instead of three calls of pow.
const std::array<double, 256>& Linear() {
  static const std::array<double, 256> table = [] {
    std::array<double, 256> t{};
    for (int i = 0; i < 256; ++i) {
      const double c = i / 255.0;
      t[static_cast<size_t>(i)] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    return t;
  }();
  return table;
}

std::vector<int> Positions(int size, int block, int stride) {
  std::vector<int> out;
  if (size <= block) return {0};
  for (int p = 0; p + block <= size; p += stride) out.push_back(p);
  // Adds a last block flush with the edge when the stride doesn't land there. With size 1024,
  // block 148 and stride 74 the loop ends at 814, which covers up to 962, so 876 is added.
  if (out.back() + block < size) out.push_back(size - block);
  return out;
}
}  // namespace

double RelativeLuminance(uint32_t argb) {
  const auto& lin = Linear();
  // The weights sum to 1, so white gives 1 and black 0; alpha is ignored.
  return 0.2126 * lin[(argb >> 16) & 0xFF] + 0.7152 * lin[(argb >> 8) & 0xFF] + 0.0722 * lin[argb & 0xFF];
}

FlashMeter::FlashMeter(int block, int stride, double framesPerSecond)
    : block_(block), stride_(std::max(1, stride)), fps_(framesPerSecond) {}

// Measures from the last turning point, not from the previous frame, so a slow fade counts once it
// adds up to kChange. After a swing, only one in the opposite direction can be recorded next.
void FlashMeter::Track(BlockTrack& b, double v, int frame) {
  auto record = [&](double from, double to) {
    if (std::min(from, to) < kDark) b.transitions.push_back(frame);
  };
  // With no direction yet, both extremes are kept. Means of 0.30, 0.25, 0.36 give a rise of 0.11
  // from the lowest, which is recorded and sets the direction to rising.
  if (b.direction == 0) {
    b.lowest = std::min(b.lowest, v);
    b.highest = std::max(b.highest, v);
    if (v - b.lowest >= kChange) {
      record(b.lowest, v);
      b.direction = 1;
      b.extreme = v;
    } else if (b.highest - v >= kChange) {
      record(b.highest, v);
      b.direction = -1;
      b.extreme = v;
    }
    return;
  }
  if (b.direction > 0) {
    // Going further the same way only moves the extreme. After a rise to 0.36 and on to 0.40, a
    // fall has to reach about 0.30 to count.
    if (v > b.extreme) {
      b.extreme = v;
    } else if (b.extreme - v >= kChange) {
      record(b.extreme, v);
      // The direction turns even when record drops the swing as too bright, for example 0.95 to
      // 0.84.
      b.direction = -1;
      b.extreme = v;
    }
  } else {
    if (v < b.extreme) {
      b.extreme = v;
    } else if (v - b.extreme >= kChange) {
      record(b.extreme, v);
      b.direction = 1;
      b.extreme = v;
    }
  }
}

bool FlashMeter::AddFrame(const uint32_t* pixels, int width, int height) {
  if (width <= 0 || height <= 0) return false;
  // The first picture fixes the size and the block grid; the tracks are stored row by row, in the
  // order the loops below visit them.
  if (report_.frames == 0) {
    width_ = width;
    height_ = height;
    xs_ = Positions(width, block_, stride_);
    ys_ = Positions(height, block_, stride_);
    tracks_.assign(xs_.size() * ys_.size(), BlockTrack{});
    lastBlockMean_.assign(tracks_.size(), 0);
  } else if (width != width_ || height != height_) {
    return false;
  }
  // Summed-area table of the luminance, one row and column of zeros in front.
  const size_t w1 = static_cast<size_t>(width) + 1;
  std::vector<double> sum(w1 * (static_cast<size_t>(height) + 1), 0.0);
  double total = 0;
  for (int y = 0; y < height; ++y) {
    double row = 0;
    for (int x = 0; x < width; ++x) {
      const double l = RelativeLuminance(pixels[static_cast<size_t>(y) * width + x]);
      row += l;
      // Each entry holds the sum of all pixels above and to the left, so any block's sum takes
      // four lookups whatever its size.
      sum[(y + 1) * w1 + x + 1] = sum[y * w1 + x + 1] + row;
    }
    total += row;
  }
  const double mean = total / (static_cast<double>(width) * height);
  const int frame = report_.frames;
  // A picture smaller than the block has a single position at 0, and the block shrinks to fit it.
  const int bw = std::min(block_, width), bh = std::min(block_, height);
  size_t i = 0;
  for (int by : ys_) {
    for (int bx : xs_) {
      const double s = sum[(by + bh) * w1 + bx + bw] - sum[by * w1 + bx + bw] - sum[(by + bh) * w1 + bx] +
                       sum[by * w1 + bx];
      const double m = s / (static_cast<double>(bw) * bh);
      BlockTrack& t = tracks_[i];
      if (frame == 0) {
        // The first frame has nothing to be compared with and only seeds the track.
        t.extreme = t.lowest = t.highest = m;
      } else {
        const double change = std::abs(m - lastBlockMean_[i]);
        if (change > report_.maxBlockChange) {
          report_.maxBlockChange = change;
          report_.maxBlockChangeFrame = frame;
          report_.maxBlockX = bx;
          report_.maxBlockY = by;
        }
        Track(t, m, frame);
      }
      lastBlockMean_[i] = m;
      ++i;
    }
  }
  if (frame > 0 && mean - lastMean_ > report_.maxMeanRise) {
    report_.maxMeanRise = mean - lastMean_;
    report_.maxMeanRiseFrame = frame;
  }
  report_.meanLowest = std::min(report_.meanLowest, mean);
  report_.meanHighest = std::max(report_.meanHighest, mean);
  lastMean_ = mean;
  report_.frames += 1;
  report_.blocks = static_cast<int>(tracks_.size());
  return true;
}

tflashreport FlashMeter::Report() const {
  tflashreport r = report_;
  // One second in frames, at least 1. At 60 per second, transitions at frames 10 and 69 share a
  // window, while 10 and 70 don't.
  const int window = std::max(1, static_cast<int>(std::lround(fps_)));
  r.flashesPerSecond = 0;
  r.blocksFailing = 0;
  for (const BlockTrack& t : tracks_) {
    int most = 0;
    size_t first = 0;
    for (size_t k = 0; k < t.transitions.size(); ++k) {
      while (t.transitions[k] - t.transitions[first] >= window) ++first;
      most = std::max(most, static_cast<int>(k - first + 1));
    }
    // Two transitions make a flash and an odd one is dropped: 7 give 3 flashes, which passes, and
    // 8 give 4, which fails.
    const int flashes = most / 2;
    r.flashesPerSecond = std::max(r.flashesPerSecond, flashes);
    if (flashes > 3) ++r.blocksFailing;
  }
  return r;
}

std::string FormatFlashReport(const tflashreport& r, double framesPerSecond) {
  char buf[512];
  std::snprintf(buf, sizeof buf,
                "frames: %d at %.0f per second, blocks: %d\n"
                "largest block change: %.3f (frame %d, block at %d,%d)\n"
                "largest rise of the mean: %.3f (frame %d); mean %.3f .. %.3f\n"
                "general flashes in the worst second: %d (blocks over three: %d)\n",
                r.frames, framesPerSecond, r.blocks, r.maxBlockChange, r.maxBlockChangeFrame, r.maxBlockX,
                r.maxBlockY, r.maxMeanRise, r.maxMeanRiseFrame, r.meanLowest, r.meanHighest,
                r.flashesPerSecond, r.blocksFailing);
  return buf;
}
