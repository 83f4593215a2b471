// The flash meter: reads a run of pictures and finds what could set off a photosensitive seizure,
// after WCAG 2.3.1's general flash threshold. A flash is a pair of opposing changes of relative
// luminance by 0.1 or more where the darker side is below 0.8; more than three in any second over a
// block of the size counted (148 x 148 at 1024 x 768: a quarter of a 10 degree field at the usual
// viewing distance) fails. It also reports the largest change of one block from one frame to the
// next and the largest rise of the whole picture's mean.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct tflashreport {
  int frames = 0;
  int blocks = 0;
  // The largest change of a block's mean relative luminance between two frames, the frame it
  // happened in (counted from 0: the change from frame-1 to frame) and the block's top-left corner.
  double maxBlockChange = 0;
  int maxBlockChangeFrame = -1;
  int maxBlockX = 0, maxBlockY = 0;
  // The largest rise of the whole picture's mean between two frames, and its frame.
  double maxMeanRise = 0;
  int maxMeanRiseFrame = -1;
  double meanLowest = 1, meanHighest = 0;
  // Most general flashes (pairs of opposing transitions) in any one second window, over the
  // blocks, and the number of blocks that had more than three.
  int flashesPerSecond = 0;
  int blocksFailing = 0;
};

class FlashMeter {
 public:
  // Blocks of block x block pixels, placed every stride pixels (the last one flush with the edge).
  explicit FlashMeter(int block = 148, int stride = 74, double framesPerSecond = 60);
  // One picture, 0xAARRGGBB pixels, top row first. Every picture must have the first one's size;
  // false (and nothing taken) otherwise.
  bool AddFrame(const uint32_t* pixels, int width, int height);
  tflashreport Report() const;

 private:
  struct Transition {
    int frame;
  };
  struct BlockTrack {
    int direction = 0;  // +1 rising, -1 falling, 0 before the first transition
    double extreme = 0, lowest = 0, highest = 0;
    std::vector<int> transitions;  // frames at which a transition completed
  };
  void Track(BlockTrack& b, double v, int frame);

  int block_, stride_;
  double fps_;
  int width_ = 0, height_ = 0;
  std::vector<int> xs_, ys_;
  std::vector<double> lastBlockMean_;
  double lastMean_ = 0;
  std::vector<BlockTrack> tracks_;
  tflashreport report_;
};

// Relative luminance of an sRGB colour, 0..1.
double RelativeLuminance(uint32_t argb);
// The report as lines of text.
std::string FormatFlashReport(const tflashreport& r, double framesPerSecond);
