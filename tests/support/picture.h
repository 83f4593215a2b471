// Pictures for comparing screenshots: PNG files read back as ARGB pixels.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, top row first
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

bool LoadPng(const std::string& path, Picture& out);

// The largest difference of one colour channel over all pixels (255 for pictures of different
// sizes), and how many pixels differ at all.
struct PictureDiff {
  int maxChannel = 0;
  size_t pixelsDiffering = 0;
};
PictureDiff Compare(const Picture& a, const Picture& b);

// Pixels of the rectangle whose red, green or blue exceeds `above`.
size_t CountLit(const Picture& p, int x0, int y0, int x1, int y1, int above = 16);

// The picture lies in [x0, x1) x [y0, y1) of the screen: everything outside is black, and the
// picture reaches every edge of that rectangle (its outer bands all carry lit pixels).
bool PictureExactlyIn(const Picture& p, int x0, int y0, int x1, int y1);

// Captures a display server's screen (anything with CaptureScreen(Picture&, std::string&)) every
// quarter second until `ok` holds for it or `limit` passes: the game draws on, so the picture
// settles within a few frames. The last capture; held says whether `ok` held.
template <class Server>
Picture ScreenWhen(const Server& server, const std::function<bool(const Picture&)>& ok, bool& held,
                   std::chrono::seconds limit) {
  Picture screen;
  held = false;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!held && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    std::string why;
    if (!server.CaptureScreen(screen, why)) {
      ADD_FAILURE() << why;
      return screen;
    }
    held = ok(screen);
  }
  return screen;
}
