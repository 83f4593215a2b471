// Contact sheets: every written texture, frame by frame, on a checkerboard, one PNG per group.
#pragma once
#include <string>

bool WriteContactSheets(const std::string& folder);
