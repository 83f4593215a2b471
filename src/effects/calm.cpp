// Calmer flashes: one allowance of brightening per screen cell and frame, shared by every large
// effect that covers the cell, in draw order.
#include "effects/calm.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/config.h"
#include "base/numeric.h"
#include "base/timer.h"

namespace {
// Cells of 64 x 64 units: smaller than the 148-pixel blocks a flash is judged on, so a block's
// change is at most that of the cells it touches.
constexpr int32_t kCell = 64;
constexpr int32_t kColumns = 1024 / kCell, kRows = 768 / kCell;
// Below this area an effect is a spark or a hit; it shows at once, as it always did.
constexpr double kSmallArea = 48.0 * 48.0;
// Effects wider than a block are held to this share of their brightness per block of width:
// a glow as wide as the screen shows at a fifth.
constexpr double kBlock = 148;
constexpr double kLeastShare = 0.2;

std::array<double, kColumns * kRows> allowance{};

double Tint(uint32_t colour) {
  const uint32_t r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
  return std::max({r, g, b}) / 255.0;
}
}  // namespace

void CalmFrameBegins() {
  allowance.fill(calmRisePerTimeUnit * std::max(0.0, FrameTime));
}

int32_t CalmIntensity(double& shown, double target, double x, double y, double w, double h, uint32_t colour) {
  w = std::abs(w), h = std::abs(h);
  if (gameConfig.calmFlashes == 0 || target <= 0 || w * h < kSmallArea) {
    shown = target;
    return RoundHalfEven(target);
  }
  target *= std::clamp(kBlock / std::max(w, h), kLeastShare, 1.0);
  // Dimming is free; brightening takes from the allowance of every cell the effect covers.
  if (target <= shown) {
    shown = target;
    return RoundHalfEven(shown);
  }
  const double tint = std::max(Tint(colour), 1.0 / 255);
  const double x1 = x - w / 2, x2 = x + w / 2, y1 = y - h / 2, y2 = y + h / 2;
  const int32_t c1 = std::clamp(static_cast<int32_t>(std::floor(x1 / kCell)), 0, kColumns - 1);
  const int32_t c2 = std::clamp(static_cast<int32_t>(std::floor(x2 / kCell)), 0, kColumns - 1);
  const int32_t r1 = std::clamp(static_cast<int32_t>(std::floor(y1 / kCell)), 0, kRows - 1);
  const int32_t r2 = std::clamp(static_cast<int32_t>(std::floor(y2 / kCell)), 0, kRows - 1);
  // Off screen altogether: nothing to see, nothing to spend.
  if (x2 < 0 || y2 < 0 || x1 > 1024 || y1 > 768) {
    shown = target;
    return RoundHalfEven(shown);
  }
  // What one unit of intensity costs each cell: the share of the cell covered, as if the effect
  // were full white all over its box (a glow is brightest at its centre only, so this is the most).
  auto cost = [&](int32_t c, int32_t r) {
    const double ox = std::min(x2, (c + 1.0) * kCell) - std::max(x1, c * 1.0 * kCell);
    const double oy = std::min(y2, (r + 1.0) * kCell) - std::max(y1, r * 1.0 * kCell);
    if (ox <= 0 || oy <= 0) return 0.0;
    return ox * oy / (kCell * kCell) * tint / 255;
  };
  double rise = target - shown;
  for (int32_t r = r1; r <= r2; ++r)
    for (int32_t c = c1; c <= c2; ++c) {
      const double k = cost(c, r);
      if (k > 0) rise = std::min(rise, allowance[static_cast<size_t>(r * kColumns + c)] / k);
    }
  rise = std::max(rise, 0.0);
  for (int32_t r = r1; r <= r2; ++r)
    for (int32_t c = c1; c <= c2; ++c) allowance[static_cast<size_t>(r * kColumns + c)] -= rise * cost(c, r);
  shown += rise;
  return RoundHalfEven(shown);
}
