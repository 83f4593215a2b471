// Geometry helpers.
#include "effects/geometry.h"

void BuildSineTable() {}
