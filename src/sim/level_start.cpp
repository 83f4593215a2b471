// --level K.
#include "sim/level_start.h"

bool SimStartLevel(int, std::string& error) {
  error = "levels are not available yet";
  return false;
}
