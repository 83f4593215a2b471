// PNG output for screenshots and contact sheets.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {
// pixels: ARGB, row-major, top row first.
bool WritePng(const std::string& path, int w, int h, const std::vector<uint32_t>& pixels);
}
