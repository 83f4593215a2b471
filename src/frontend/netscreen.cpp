// The network game's screen.
#include "frontend/netscreen.h"

#include <algorithm>
#include <ctime>

#include "base/config.h"
#include "base/language.h"
#include "base/numeric.h"
#include "frontend/menunav.h"
#include "frontend/nameentry.h"
#include "frontend/widgets.h"
#include "gameplay/levelfiles.h"
#include "graphics/display.h"
#include "graphics/font.h"
#include "graphics/textures.h"
#include "input/input.h"
#include "net/packet.h"
#include "net/session.h"
#include "platform/clock.h"
#include "world/frontend.h"
#include "world/scores.h"

tnetform netForm{std::to_string(kNetDefaultPort), "", true, 0, ""};

namespace {
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr int32_t kFieldX = 470, kFieldWidth = 320, kFieldHeight = 34;
constexpr int32_t kPortY = 120, kHostY = 180, kLevelY = 240, kAddressY = 360, kJoinY = 420;
constexpr int32_t kButtonX = 470, kCancelY = 420, kStatusY = 330;
constexpr size_t kMostTyped = 60;
constexpr uint8_t kEnter = 13, kBackspace = 8;

constexpr int32_t kButtonWidth = 219, kButtonHeight = 42;

double hostGlow = 0, joinGlow = 0, levelGlow = 0, cancelGlow = 0;
std::vector<tnetcontrol> shown;
// The port field starts with config.ini's port (read after this file's start) once.
bool portChosen = false;

bool Button(const std::string& text, int32_t x, int32_t y, double& glow) {
  shown.push_back({x, y, x + kButtonWidth, y + kButtonHeight, false});
  return RunScreenButton(text, x, y, glow);
}

void Text(const std::string& text, int32_t x, int32_t y, int32_t size) {
  DrawFontText(text, x, y, menuBlue, 255, 10, FixedTexture(fixedtex::font), size);
}

// A field of typed text: its label, frame and text, with a cursor while typing goes into it; a
// click into it makes it the one that takes the keys.
void Field(const std::string& label, const std::string& text, int32_t y, bool typing, bool address) {
  Text(label, kFieldX - 20 - 15 * static_cast<int32_t>(label.size()), y + 9, 15);
  DrawSprite(FixedTexture(fixedtex::border), 20, 0, kFieldX + kFieldWidth / 2.0, y + kFieldHeight / 2.0,
             kFieldWidth, kFieldHeight, 0, kWhite, 1, 0, typing ? 255 : 100, 0.5, 0.5);
  const bool blink = (plat::CurrentClock().TickMs() / 400) % 2 == 0;
  Text(text + (typing && blink ? "_" : ""), kFieldX + 10, y + 8, 18);
  shown.push_back({kFieldX, y, kFieldX + kFieldWidth, y + kFieldHeight, true});
  // A click selects the field; so does the keyboard's cursor landing on it, as a tab would.
  const bool over =
      mouseX > kFieldX && mouseX < kFieldX + kFieldWidth && mouseY > y && mouseY < y + kFieldHeight;
  if (over && (mouseClicked || MenuCursorOwned())) netForm.typingAddress = address;
}

tnetoptions Options() {
  tnetoptions o;
  o.gameVersion = netGameVersion;
  o.levelIndex = netForm.level;
  o.seed = static_cast<uint32_t>(std::time(nullptr));
  o.inputDelay = gameConfig.netInputDelay;
  return o;
}

int32_t HighestLevel() {
  return std::clamp(levelReached, 0, std::max(0, static_cast<int32_t>(levelFiles.size()) - 1));
}

void Host() {
  uint16_t port = 0;
  if (!ParseNetPort(netForm.port, port)) {
    netForm.problem = Tr("Der Port ist eine Zahl von 1 bis 65535.");
    return;
  }
  NetScreenHost(port);
}

void Join() {
  NetScreenJoin(netForm.address);
}

}  // namespace

bool NetScreenHost(uint16_t port) {
  netForm.port = std::to_string(port);
  portChosen = true;
  netForm.level = std::min(netForm.level, HighestLevel());
  std::string error;
  netForm.problem.clear();
  if (!NetHost(port, Options(), error)) {
    netForm.problem = Tr("Das Spiel kann nicht eroeffnet werden:") + " " + error;
    return false;
  }
  return true;
}

bool NetScreenJoin(const std::string& address) {
  netForm.address = address;
  netForm.typingAddress = true;
  netForm.problem.clear();
  std::string host, error;
  uint16_t port = 0;
  if (!ParseNetAddress(address, host, port, static_cast<uint16_t>(gameConfig.netPort))) {
    netForm.problem = Tr("Die Adresse ist Rechner oder Rechner:Port.");
    return false;
  }
  if (!NetJoin(host, port, Options(), error)) {
    netForm.problem = Tr("Keine Verbindung moeglich:") + " " + error;
    return false;
  }
  return true;
}

void RunNetScreen() {
  shown.clear();
  if (!portChosen) {
    netForm.port = std::to_string(gameConfig.netPort);
    portChosen = true;
  }
  Text(Tr("Netzwerkspiel:"), 300, 50, 20);
  const NetPhase phase = NetPhaseNow();
  if (phase == NetPhase::Waiting) {
    // The waiting screen: what the session does, and the way out.
    Text(NetStatusText(), 300, kStatusY - 60, 16);
    if (netStats.role == NetRole::Host) {
      Text(Tr("Level") + " " + std::to_string(netForm.level + 1), 300, kStatusY - 20, 16);
      if (Button(Tr("Anderes Level"), kButtonX, kStatusY - 30, levelGlow)) {
        netForm.level = netForm.level >= HighestLevel() ? 0 : netForm.level + 1;
        NetSetLevel(netForm.level);
      }
    }
    if (Button(Tr("Abbrechen"), kButtonX, kCancelY, cancelGlow)) NetCancel();
    return;
  }
  Field(Tr("Port:"), netForm.port, kPortY, !netForm.typingAddress, false);
  if (Button(Tr("Spiel eroeffnen"), kButtonX, kHostY, hostGlow)) Host();
  Text(Tr("Level") + " " + std::to_string(netForm.level + 1), 300, kLevelY + 12, 16);
  if (Button(Tr("Anderes Level"), kButtonX, kLevelY, levelGlow))
    netForm.level = netForm.level >= HighestLevel() ? 0 : netForm.level + 1;
  Field(Tr("Adresse:"), netForm.address, kAddressY, netForm.typingAddress, true);
  if (Button(Tr("Beitreten"), kButtonX, kJoinY, joinGlow)) Join();
  // Why the last attempt failed, or how the last match ended.
  const std::string said = !netForm.problem.empty() ? netForm.problem : NetStatusText();
  if (!said.empty()) Text(said, 300, 500, 15);
}

bool NetScreenTakesChar(uint8_t ch) {
  if (!NetScreenTyping()) return false;
  std::string& text = netForm.typingAddress ? netForm.address : netForm.port;
  if (ch == kBackspace) {
    if (!text.empty()) text.pop_back();
    return true;
  }
  if (ch == kEnter) {
    // On a button Enter is the button's click (the menu's cursor keys): started here as well, a
    // join would be cancelled at once by the waiting screen's button in the same place.
    if (!MenuEnterTypes()) return true;
    if (netForm.typingAddress)
      Join();
    else
      Host();
    return true;
  }
  // A port takes digits; an address a name's or a number's characters.
  const bool digit = ch >= '0' && ch <= '9';
  const bool addressChar =
      digit || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '.' || ch == ':' || ch == '-';
  if (!(netForm.typingAddress ? addressChar : digit) || !IsNameGlyph(ch)) return false;
  if (text.size() < (netForm.typingAddress ? kMostTyped : 5)) text += static_cast<char>(ch);
  return true;
}

std::vector<tnetcontrol> NetScreenControls() {
  if (!netScreen || !menuActive) return {};
  return shown;
}

bool NetScreenTyping() {
  return netScreen && menuActive && NetPhaseNow() != NetPhase::Waiting;
}
