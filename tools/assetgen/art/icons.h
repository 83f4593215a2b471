// The desktop icons: the first ship climbing out of a nebula on a rounded tile.
#pragma once
#include <string>
#include <vector>

// The square sizes written, in pixels; the build installs each as a hicolor icon.
const std::vector<int>& IconSizes();
// Writes folder/<size>.png (RGBA) for every size; false when one can't be written.
bool WriteIcons(const std::string& folder);
