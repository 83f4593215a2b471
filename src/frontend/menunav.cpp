// Keyboard and pad navigation of the menu. It only ever places the cursor and raises the click the
// left mouse button raises, so every control keeps acting by its own hover and click rules.
#include "frontend/menunav.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "frontend/comfort.h"
#include "frontend/keys.h"
#include "frontend/menu.h"
#include "frontend/netscreen.h"
#include "frontend/replayscreen.h"
#include "frontend/screens.h"
#include "gameplay/levelfiles.h"
#include "input/input.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "world/frontend.h"

namespace {
constexpr int32_t kEnterKey = 28, kPadEnterKey = 156, kSpaceKey = 57;
constexpr uint8_t kEnterChar = 13, kSpaceChar = 32;
// Keyboard code and pad axis code of up, down, left, right.
constexpr int32_t kDirectionKey[4] = {200, 208, 203, 205};
constexpr int32_t kDirectionAxis[4] = {130, 131, 128, 129};
constexpr uint8_t kDirectionHat[4] = {plat::kHatUp, plat::kHatDown, plat::kHatLeft, plat::kHatRight};
constexpr int32_t kDx[4] = {0, 0, -1, 1}, kDy[4] = {-1, 1, 0, 0};
constexpr int32_t kLeft = 2, kRight = 3;
// As a held key repeats: a pause, then a steady beat.
constexpr uint32_t kRepeatDelayMs = 400, kRepeatMs = 120;
constexpr int32_t kClickKeys[3] = {kEnterKey, kPadEnterKey, kSpaceKey};

struct Held {
  bool down = false;
  // Only a press seen while navigating repeats: one held into the menu or through a capture does not.
  bool armed = false;
  uint32_t next = 0;
};

struct Control {
  int32_t cx = 0, cy = 0;                  // where the cursor lands
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // where the cursor counts as standing on it
  tslider* slider = nullptr;
};

Held held[4];
bool keyWasDown[3] = {};
std::vector<bool> padButtonWasDown, padBackWasDown, padStartWasDown;
bool owned = false;
int32_t cursorX = 0, cursorY = 0;
int32_t lastPointerX = 0, lastPointerY = 0;
int32_t clickDevice = -1, clickCode = -1;

bool AnyScreenOpen() {
  return setupScreen || levelScreen || controlsScreen || scoresScreen || optionsScreen || comfortScreen ||
         replaysScreen || netScreen;
}

Control Box(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cx, int32_t cy) {
  Control c;
  c.x1 = x1;
  c.y1 = y1;
  c.x2 = x2;
  c.y2 = y2;
  c.cx = cx;
  c.cy = cy;
  return c;
}

// The controls as the menu drew them last frame, each with the hit box its own code tests.
std::vector<Control> VisibleControls() {
  std::vector<Control> out;
  for (int32_t i = 0; i < menuItemCount; ++i) {
    const tmenuitem& m = menuItems[i];
    if (m.style != 0 || !m.visible || m.text.empty()) continue;
    // The menu hides "Zurueck" only when it runs; it is not there without a screen.
    if (i == menuitem::back && !AnyScreenOpen()) continue;
    out.push_back(Box(m.x, m.y, m.x + 219, m.y + 42, m.x + 109, m.y + 21));
  }
  for (int32_t i = 0; i < menuSliderCount; ++i) {
    const tslider& s = menuSliders[i];
    if (!s.visible) continue;
    Control c = Box(s.x - 10, s.y - 14, s.x + 310, s.y + 23, s.x + 150, s.y + 5);
    c.slider = &menuSliders[i];
    out.push_back(c);
  }
  for (const tcomfortcontrol& k : ComfortControls()) {
    Control c = Box(k.x1, k.y1, k.x2, k.y2, (k.x1 + k.x2) / 2, (k.y1 + k.y2) / 2);
    c.slider = k.slider;
    out.push_back(c);
  }
  if (optionsScreen) {
    for (int32_t j = 0; j < static_cast<int32_t>(optionBoxes.size()); ++j) {
      const int32_t t = 100 + 30 * j;
      out.push_back(Box(900, t, 920, t + 20, 910, t + 10));
    }
  }
  if (controlsScreen) {
    for (const tkeyrow& row : keyRows) out.push_back(Box(800, row.y, 956, row.y + 30, 878, row.y + 15));
  }
  if (replaysScreen || scoresScreen) {
    for (const treplaybox& b : replaysScreen ? ReplayScreenBoxes() : ScoreReplayBoxes())
      out.push_back(Box(b.x1, b.y1, b.x2, b.y2, (b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2));
  }
  for (const tnetcontrol& k : NetScreenControls())
    out.push_back(Box(k.x1, k.y1, k.x2, k.y2, (k.x1 + k.x2) / 2, (k.y1 + k.y2) / 2));
  if (levelScreen) {
    const int32_t count = static_cast<int32_t>(std::min(levelFiles.size(), levelPreviews.size()));
    for (int32_t j = 0; j < count; ++j) {
      const int32_t c = j % 4, r = j / 4;
      out.push_back(
          Box(270 + 180 * c, 30 + 150 * r, 430 + 180 * c, 150 + 150 * r, 350 + 180 * c, 90 + 150 * r));
    }
  }
  return out;
}

bool Inside(const Control& c, int32_t x, int32_t y) {
  return c.x1 < x && x < c.x2 && c.y1 < y && y < c.y2;
}

// One step in direction d from where the cursor stands.
void Step(int32_t d, int32_t x, int32_t y) {
  // Past the first or last entry shown, the replay list moves under the cursor.
  if (replaysScreen && kDy[d] != 0 && ReplayScreenScrollFrom(x, y, kDy[d])) return;
  const std::vector<Control> controls = VisibleControls();
  bool onControl = false;
  for (const Control& c : controls) {
    if (!Inside(c, x, y)) continue;
    onControl = true;
    if (c.slider && (d == kLeft || d == kRight)) {
      tslider& s = *c.slider;
      // About eighteen steps over any range: the difficulty goes one by one, a colour by fifteen.
      const double step = std::max(1, s.maxValue / 17);
      s.value = std::clamp(s.value + (d == kRight ? step : -step), 0.0, static_cast<double>(s.maxValue));
      return;
    }
  }
  // The nearest centre within 45 degrees of the direction; a cursor off every control takes the
  // nearest one ahead at all, so the first press always finds the menu.
  const Control* best = nullptr;
  const Control* bestAhead = nullptr;
  double bestDistance = 0, bestAheadDistance = 0;
  for (const Control& c : controls) {
    // The control the cursor stands on is left, even when the cursor is off its centre.
    if (Inside(c, x, y)) continue;
    const double dx = c.cx - x, dy = c.cy - y;
    const double along = dx * kDx[d] + dy * kDy[d];
    const double across = std::abs(dx * kDy[d] - dy * kDx[d]);
    if (along <= 0) continue;
    const double distance = std::hypot(dx, dy);
    // Within the cone, a step aside counts double: a control straight ahead beats a nearer one
    // off to the side.
    const double weighted = along + 2 * across;
    if (across <= along && (!best || weighted < bestDistance)) {
      best = &c;
      bestDistance = weighted;
    }
    if (!bestAhead || distance < bestAheadDistance) {
      bestAhead = &c;
      bestAheadDistance = distance;
    }
  }
  if (!best && !onControl) best = bestAhead;
  if (!best) return;
  owned = true;
  cursorX = best->cx;
  cursorY = best->cy;
}

bool EnterTypes(int32_t x, int32_t y) {
  if (!NetScreenTyping()) return false;
  // A pointer the mouse left somewhere is no choice of the player's: Enter submits the field.
  if (!owned) return true;
  for (const tnetcontrol& k : NetScreenControls())
    if (k.x1 < x && x < k.x2 && k.y1 < y && y < k.y2) return k.field;
  for (const Control& c : VisibleControls())
    if (Inside(c, x, y)) return false;
  return true;
}

bool DirectionDown(int32_t d) {
  if (InputDown(0, kDirectionKey[d])) return true;
  for (int32_t dev = 1; dev < static_cast<int32_t>(inputDevices.size()); ++dev) {
    if (IsMappedPad(dev) ? PadPointsTo(dev, kDirectionHat[d])
                         : InputDown(dev, kDirectionAxis[d]) || PadHatDown(dev, kDirectionHat[d]))
      return true;
  }
  return false;
}

// The screens that wait for any key take a pad's button as one, so a pad alone gets through them.
bool WaitsForAnyKey() {
  if (nameEntryActive) return false;
  return endTextActive || (menuActive && (briefingActive || introActive || creditsActive));
}
}  // namespace

void RunMenuNavigation() {
  const bool inMenu =
      menuActive && !introActive && !briefingActive && !creditsActive && !endTextActive && !nameEntryActive;
  // A binding being captured takes the next key or button itself.
  const bool navigating = inMenu && !(controlsScreen && captureRow >= 0);

  // The pointer moved: the mouse has the cursor again.
  if (owned && (mouseX != lastPointerX || mouseY != lastPointerY)) owned = false;
  lastPointerX = mouseX;
  lastPointerY = mouseY;
  if (!inMenu) owned = false;
  const int32_t x = owned ? cursorX : mouseX;
  const int32_t y = owned ? cursorY : mouseY;

  if (clickDevice >= 0 && !InputDown(clickDevice, clickCode)) clickDevice = clickCode = -1;

  const uint32_t now = plat::CurrentClock().TickMs();
  bool stepped = false;
  for (int32_t d = 0; d < 4; ++d) {
    Held& h = held[d];
    const bool down = DirectionDown(d);
    bool fire = false;
    if (down && !h.down) {
      h.armed = navigating;
      h.next = now + kRepeatDelayMs;
      fire = navigating;
    } else if (down && h.armed && navigating && now >= h.next) {
      h.next = now + kRepeatMs;
      fire = true;
    }
    if (!down || !navigating) h.armed = false;
    h.down = down;
    // One step per frame: the first direction in the list wins.
    if (fire && !stepped) {
      stepped = true;
      Step(d, x, y);
    }
  }

  // A fresh press clicks; the press that clicked stays the click's until it is let go.
  bool clicked = false;
  const bool enterTypes = MenuEnterTypes();
  for (int32_t k = 0; k < 3; ++k) {
    const bool down = InputDown(0, kClickKeys[k]);
    const bool typed = enterTypes && kClickKeys[k] != kSpaceKey;
    if (down && !keyWasDown[k] && navigating && !clicked && !typed) {
      clicked = true;
      clickDevice = 0;
      clickCode = kClickKeys[k];
    }
    keyWasDown[k] = down;
  }
  padButtonWasDown.resize(inputDevices.size(), false);
  padBackWasDown.resize(inputDevices.size(), false);
  padStartWasDown.resize(inputDevices.size(), false);
  bool padAnyKey = false;
  int32_t padAction = -1;
  for (size_t dev = 1; dev < inputDevices.size(); ++dev) {
    const int32_t d = static_cast<int32_t>(dev);
    const bool down = PadClickDown(d);
    // A mapped pad's east button goes back one screen, its Start starts a game, as a player of
    // today expects; Start also passes the screens that wait for any key.
    const bool back = PadButtonDown(d, plat::kPadB);
    const bool start = PadButtonDown(d, plat::kPadStart);
    if (down && !padButtonWasDown[dev]) {
      if (navigating && !clicked) {
        clicked = true;
        clickDevice = d;
        clickCode = IsMappedPad(d) ? kPadButtonCode + plat::kPadA : 0;
      } else if (!inMenu && WaitsForAnyKey()) {
        padAnyKey = true;
      }
    }
    if (start && !padStartWasDown[dev]) {
      if (navigating && padAction < 0)
        padAction = menuitem::newGame;
      else if (!inMenu && WaitsForAnyKey())
        padAnyKey = true;
    }
    if (back && !padBackWasDown[dev] && navigating && padAction < 0 && AnyScreenOpen())
      padAction = menuitem::back;
    padButtonWasDown[dev] = down;
    padBackWasDown[dev] = back;
    padStartWasDown[dev] = start;
  }

  if (owned) {
    mouseX = cursorX;
    mouseY = cursorY;
  }
  if (clicked) mouseClicked = true;
  if (padAnyKey) FormKeyPress(kEnterChar);
  if (padAction >= 0 && !clicked) PerformMenuAction(padAction);
}

bool MenuNavigationSwallowsChar(uint8_t ch) {
  if (clickDevice != 0) return false;
  if (ch == kEnterChar) return clickCode == kEnterKey || clickCode == kPadEnterKey;
  return ch == kSpaceChar && clickCode == kSpaceKey;
}

bool MenuNavigationClickHeld(int32_t device, int32_t code) {
  return device == clickDevice && code == clickCode;
}

bool MenuEnterTypes() {
  return EnterTypes(owned ? cursorX : mouseX, owned ? cursorY : mouseY);
}

bool MenuCursorOwned() {
  return owned;
}

void ResetMenuNavigation() {
  for (Held& h : held) h = Held{};
  for (bool& k : keyWasDown) k = false;
  padButtonWasDown.clear();
  padBackWasDown.clear();
  padStartWasDown.clear();
  owned = false;
  cursorX = cursorY = lastPointerX = lastPointerY = 0;
  clickDevice = clickCode = -1;
}
