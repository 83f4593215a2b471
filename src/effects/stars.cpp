// Star field.
#include "effects/stars.h"

std::vector<tstar> stars;
int32_t starCount = -1;
double starSpeed = 1.0;
double starBaseSpeed = 0;
uint32_t starColour = 0;

void InitStars(int32_t) {}
void UpdateStars() {}
void MenuStarSettings() {}
