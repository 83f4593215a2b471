// HUD, typed messages and the mission outcome.
#include "gameplay/hud.h"

#include <string>

#include "base/language.h"
#include "base/numeric.h"
#include "base/savestate.h"
#include "base/timer.h"
#include "gameplay/players.h"
#include "graphics/display.h"
#include "graphics/font.h"
#include "graphics/textures.h"
#include "world/level.h"

// Draws the panels, boss bar, kill percentage and messages over the running level, and decides how
// the level ends. A message passes from messageQueue, letter by letter, into the last entry of
// messageLines, and is erased again from the top line. CheckLevelEnd queues its verdict through
// the same path and holds the fly-off until messageLines is empty, so message timing also controls
// when a level finishes. The timers count in FrameTime units.
std::vector<std::string> messageQueue;
std::vector<std::string> messageLines;
double msgTypeTimer = 0;
double msgEraseTimer = 0;
double msgLineAge = 0;
double msgOffset = 0;
bool outcomeDone = false;
// Exists for its initialiser, which registers the variables at start-up. It must stay below them,
// since variables of one file are initialised from top to bottom.
[[maybe_unused]] const int savedHud[] = {
    SaveWithGame("messageQueue", messageQueue), SaveWithGame("messageLines", messageLines),
    SaveWithGame("msgTypeTimer", msgTypeTimer), SaveWithGame("msgEraseTimer", msgEraseTimer),
    SaveWithGame("msgLineAge", msgLineAge),     SaveWithGame("msgOffset", msgOffset),
    SaveWithGame("outcomeDone", outcomeDone)};

namespace {

constexpr int32_t kDepth = 10;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kRed = 0xFFFF0000u;

uint32_t MenuBlue() {
  return ColorRGB(102, 204, 255);
}

void HudText(const std::string& text, int32_t x, int32_t y, uint32_t colour) {
  DrawFontText(text, x, y, colour, 200, kDepth, FixedTexture(fixedtex::font), 20);
}

// Additive HUD sprite, top-left corner unless a pivot is given.
void HudSprite(int32_t k, int32_t frame, double x, double y, double w, double h, uint32_t colour,
               int32_t intensity, double pivotX = 0, double pivotY = 0) {
  DrawSprite(FixedTexture(k), kDepth, frame, x, y, w, h, 0, colour, 1, 0, intensity, pivotX, pivotY);
}

void DrawBossBar() {
  HudSprite(fixedtex::bar0, 0, 409, 0, 206, 20, kRed, 255);
  for (int32_t i = 0; i < level.bossBar; ++i) HudSprite(fixedtex::bar1, 0, 416 + 6 * i, 4, 15, 12, kRed, 50);
}

void DrawKillPercentage() {
  // Without scheduled enemies there is nothing to count.
  if (level.enemyTotal <= 0) return;
  // Share of the schedule still in level.enemies: 10 left of 40 is 0.25, shown as 75.
  double left = static_cast<double>(level.enemies.size()) / level.enemyTotal;
  std::string text = Tr("Prozent zerstoert: ") + std::to_string(RoundHalfEven((1 - left) * 100));
  HudText(text, 512 - 10 * static_cast<int32_t>(text.size()), 748, MenuBlue());
}

// Player 1's panel mirrors player 0's at the right edge.
void DrawPanel(int32_t k) {
  const tplayer& p = playerStates[k];
  const uint32_t c = p.colour;
  const bool mirrored = k == 1;
  // One segment per 10 health: 300 gives 30 segments, the last ending at x 196 inside the 206 wide
  // frame. Negative health draws none.
  const int32_t health = RoundHalfEven(p.health / 10);
  const std::string score = std::to_string(RoundHalfEven(p.scoreShown));
  if (!mirrored) {
    HudSprite(fixedtex::bar0, 0, 0, 0, 206, 20, c, 255);
    for (int32_t i = 0; i < health; ++i) HudSprite(fixedtex::bar1, 0, 7 + 6 * i, 4, 15, 12, kWhite, 50);
    HudText(score, 0, 24, c);
    for (int32_t i = 0; i <= maxWeaponLevel; ++i) {
      HudSprite(fixedtex::weapicon, i, 20 * i, 50, 20, 20, c, i <= p.maxWeapon ? 255 : 50);
      if (i == p.weapon) HudSprite(fixedtex::weapglow, 0, 20 * i + 10, 60, 30, 30, c, 255, 0.5, 0.5);
    }
    for (int32_t i = 0; i < p.rockets; ++i) HudSprite(fixedtex::rocketsw, 0, 10 * i, 70, 10, 32, c, 255);
  } else {
    HudSprite(fixedtex::bar0, 0, 1024, 0, -206, 20, c, 255);
    for (int32_t i = 0; i < health; ++i) HudSprite(fixedtex::bar1, 0, 1017 - 6 * i, 4, -15, 12, kWhite, 50);
    HudText(score, 1024 - 20 * static_cast<int32_t>(score.size()), 24, c);
    for (int32_t i = 0; i <= maxWeaponLevel; ++i) {
      // Pivot 1, 0 hangs the icon by its top-right corner, so icon 0 covers x 1004 to 1024.
      HudSprite(fixedtex::weapicon, i, 1024 - 20 * i, 50, 20, 20, c, i <= p.maxWeapon ? 255 : 50, 1, 0);
      if (i == p.weapon) HudSprite(fixedtex::weapglow, 0, 1024 - 20 * i - 10, 60, 30, 30, c, 255, 0.5, 0.5);
    }
    for (int32_t i = 0; i < p.rockets; ++i)
      HudSprite(fixedtex::rocketsw, 0, 1024 - 10 * i - 10, 70, 10, 32, c, 255);
  }
}

// Must run once per level, or the messages would be queued again each frame; outcomeDone in
// CheckLevelEnd sees to that.
void FailMission(const std::string& reason) {
  AddMessage(Tr("Mission gescheitert"));
  AddMessage(reason);
  // The ships explode; the game over that follows reloads the level.
  for (int32_t k = 0; k <= lastPlayer; ++k) playerStates[k].health = -100;
}

}  // namespace

void AddMessage(const std::string& text) {
  messageQueue.push_back(text);
}

void ShowMessageNow(const std::string& text) {
  // The last line is where typing goes on (or an empty one waiting for it): keep it last.
  if (messageLines.empty()) {
    messageLines.push_back(text);
    // Without this empty line the next typed letter would be appended to the finished text.
    messageLines.emplace_back();
  } else {
    messageLines.insert(messageLines.end() - 1, text);
  }
}

// Draws before it types and erases, so changes made here show in the next frame.
void DrawMessages() {
  const double t = FrameTime;
  msgTypeTimer -= t;
  msgEraseTimer -= t;

  const int32_t offset = RoundHalfEven(msgOffset);
  for (size_t i = 0; i < messageLines.size(); ++i) {
    const std::string& line = messageLines[i];
    HudText(line, 512 - 10 * static_cast<int32_t>(line.size()), offset + 20 * static_cast<int32_t>(i) + 20,
            MenuBlue());
  }

  // At most one step per frame, however long the frame was. A text of n characters takes n + 1
  // steps, the last one opening the next line.
  if (msgTypeTimer <= 0) {
    msgTypeTimer = 1.0;
    if (!messageQueue.empty()) {
      // Ageing below also removes the blank line left after a message, so there may be no line to
      // type into.
      if (messageLines.empty()) messageLines.emplace_back();
      std::string& next = messageQueue.front();
      if (!next.empty()) {
        messageLines.back().push_back(next.front());
        next.erase(0, 1);
      } else {
        // Typed out: the next message gets a line of its own.
        messageLines.emplace_back();
        messageQueue.erase(messageQueue.begin());
      }
    }
  }

  if (msgOffset > 0) msgOffset -= 2 * t;

  if (!messageLines.empty()) {
    msgLineAge += t;
    std::string& top = messageLines.front();
    // Longer lines stay longer: 20 characters wait 60 units. Erasing shortens the line and lowers
    // the threshold, so once begun it runs on to the end.
    if (msgLineAge > 40 + static_cast<double>(top.size())) {
      if (msgEraseTimer <= 0) {
        if (!top.empty()) top.pop_back();
        msgEraseTimer = 0.8;
      }
      if (top.size() <= 1) {
        msgLineAge = 0;
        // The remaining lines move up one index, which is 20 pixels; the same amount added here
        // keeps them in place, and the offset then slides them up over about 10 units.
        msgOffset += 20;
        // Has to come last, as top refers to the line erased here.
        messageLines.erase(messageLines.begin());
      }
    }
  }
}

void DrawHud() {
  if (level.bossVisible) DrawBossBar();
  if (level.killLimit != 0) DrawKillPercentage();
  DrawMessages();
  DrawPanel(0);
  if (lastPlayer == 1) DrawPanel(1);
}

bool CheckLevelEnd() {
  if (level.levelPos <= level.levelLength || level.bossAlive) return false;
  if (!outcomeDone) {
    // Set before the verdict so that it is reached once, though this function runs on every frame
    // of the ending.
    outcomeDone = true;
    if (level.hasBoss) {
      FailMission(Tr("Ziel wurde nicht zerstoert"));
    } else if (static_cast<double>(level.enemies.size()) > (1 - level.killLimit) * level.enemyTotal) {
      // With killLimit 0.75 and 40 enemies the mission fails when more than 10 are left; exactly
      // 10 still passes.
      FailMission(Tr("Zuwenig Gegner zerstoert"));
    } else {
      AddMessage(Tr("Mission erfolgreich"));
    }
  }
  // The fly-off waits while messages are on screen.
  if (!messageLines.empty()) return false;
  bool onTheWay = false;
  for (int32_t k = 0; k <= lastPlayer; ++k) {
    tplayer& p = playerStates[k];
    p.posY -= ShipSpeed * FrameTime * 6;
    if (p.posY > -61) onTheWay = true;
  }
  // One ship at or below the top edge is enough to keep the level going, so with two players the
  // slower one decides.
  return !onTheWay;
}
