// HUD and mission outcome.
#include "gameplay/hud.h"

std::vector<std::string> messageQueue;
std::vector<std::string> messageLines;
double msgTypeTimer = 0;
double msgEraseTimer = 0;
double msgLineAge = 0;
double msgOffset = 0;
bool outcomeDone = false;

void AddMessage(const std::string& text) {
  messageQueue.push_back(text);
}
void DrawMessages() {}
void DrawHud() {}
void CheckLevelEnd() {}
