// The main menu and the front end's per-frame dispatcher.
#include "frontend/menu.h"

#include <algorithm>
#include <utility>

#include "audio/audio.h"
#include "base/config.h"
#include "base/language.h"
#include "base/numeric.h"
#include "base/timer.h"
#include "effects/flares.h"
#include "effects/geometry.h"
#include "effects/stars.h"
#include "frontend/briefing.h"
#include "frontend/comfort.h"
#include "frontend/credits.h"
#include "frontend/intro.h"
#include "frontend/nameentry.h"
#include "frontend/netscreen.h"
#include "frontend/replayscreen.h"
#include "frontend/screens.h"
#include "gameplay/levelfiles.h"
#include "gameplay/levelrun.h"
#include "gameplay/players.h"
#include "graphics/display.h"
#include "graphics/font.h"
#include "graphics/textures.h"
#include "input/input.h"
#include "platform/clock.h"
#include "world/frontend.h"

// Each frame of the front end is composed here: RunMenu picks end text, scrolling background, name
// entry, briefing, menu, intro or credits from the shared state flags. BuildMenu must have filled
// the item and slider tables first. In the menu itself, RunMenuProper draws the visible widgets,
// RunButton passes a click to PerformMenuAction, and that typically sets one screen flag, whose
// screen then runs later in the same frame. Labels can be renewed afterwards by RefreshMenuTexts
// without disturbing positions or visibility.
tmenuitem menuItems[menuItemCount];
tslider menuSliders[menuSliderCount];
double cursorFrame = 0;
double blackFade = 255.0;
double logoTimer = 0;
double backgroundScroll = 0;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

std::string PlayersText() {
  return lastPlayer == 0 ? Tr("1 Spieler") : Tr("2 Spieler");
}

// Resets the whole item first, so glow and style fall back to their defaults. An empty text keeps
// the default glyph size, which avoids dividing by zero; a label of 7 characters gets 21.
void SetItem(int32_t i, const std::string& text, int32_t x, int32_t y, bool visible) {
  tmenuitem& m = menuItems[i];
  m = tmenuitem{};
  m.x = x;
  m.y = y;
  m.text = text;
  m.visible = visible;
  // Every label about 150 units wide.
  if (!text.empty()) m.glyphSize = RoundHalfEven(150.0 / static_cast<double>(text.size()));
}

// The one list used to close all screens and to ask whether one is open. A new screen needs an
// entry here and another in the table of RunMenuProper, or it would stay open beside others or
// never be drawn.
bool* const screenFlags[] = {&setupScreen,   &levelScreen,   &controlsScreen, &scoresScreen,
                             &optionsScreen, &comfortScreen, &replaysScreen, &netScreen};

bool AnyScreenOpen() {
  for (bool* f : screenFlags) {
    if (*f) return true;
  }
  return false;
}

void OpenScreen(bool& flag) {
  OpenMenuScreen(flag);
}

}  // namespace

void PerformMenuAction(int32_t i) {
  switch (i) {
    case menuitem::newGame:
      levelIndex = 0;
      ResetScores();
      LoadLevel();
      break;
    case menuitem::levelSelect:
      OpenScreen(levelScreen);
      break;
    case menuitem::credits:
      // Stopping comes first because StartCredits starts the credits' own music, which a later
      // stop would silence.
      StopMusic();
      StartCredits();
      creditsActive = true;
      break;
    case menuitem::setup:
      // Opening hides the ship buttons and sliders, so they can only be made visible after this
      // call.
      OpenScreen(setupScreen);
      menuItems[menuitem::ship1].visible = true;
      menuItems[menuitem::ship2].visible = true;
      for (tslider& s : menuSliders) s.visible = true;
      break;
    case menuitem::back:
      for (bool* f : screenFlags) *f = false;
      HideSetupWidgets();
      break;
    case menuitem::controls:
      OpenScreen(controlsScreen);
      break;
    case menuitem::scores:
      OpenScreen(scoresScreen);
      RefreshScoreReplays();
      break;
    case menuitem::players:
      // lastPlayer is the highest player index, so 0 means one player and 1 means two.
      lastPlayer = lastPlayer == 0 ? 1 : 0;
      // The glyph size stays that of the first label.
      menuItems[i].text = PlayersText();
      break;
    case menuitem::ship1:
    case menuitem::ship2: {
      // Relies on ship2 following ship1 directly: the difference is the player's index, 0 or 1.
      tplayer& p = playerStates[i - menuitem::ship1];
      p.shipindex = p.shipindex == 0 ? 1 : 0;
      break;
    }
    case menuitem::options:
      OpenScreen(optionsScreen);
      break;
    case menuitem::replays:
      OpenScreen(replaysScreen);
      OpenReplayScreen();
      break;
    case menuitem::network:
      OpenScreen(netScreen);
      break;
    default:
      break;
  }
}

namespace {

// The comfort screen, and the menu's labels in a language it just switched to.
void RunComfort() {
  // The void wrapper gives this screen the signature the table in RunMenuProper expects.
  if (RunComfortScreen()) RefreshMenuTexts();
}

// Draws the button, tracks the hover and acts on a click; true while the pointer is on it.
bool RunButton(int32_t i) {
  tmenuitem& m = menuItems[i];
  bool hovered = false, clicked = false;
  DrawMenuButton(m.text, m.x, m.y, m.glyphSize, m.glow, hovered, clicked);
  if (clicked) PerformMenuAction(i);
  return hovered;
}

void RunMenuProper() {
  PlayMusic(musicCount);  // the menu music follows the level music
  // Comes after the start request so that the music setting has the last word in every frame.
  if (!gameConfig.music) StopMusic();

  if (logoTimer < 32) {
    DrawSprite(FixedTexture(fixedtex::logo), 185, 0, 512, 384, 800, 600, 0, kWhite, 1, 0, 255, 0.5, 0.5);
  } else if (logoTimer < 98) {
    // Fades over 64 units after the first 32: at logoTimer 48 the strength is 48 / 64 * 255,
    // rounded to 191.
    DrawSprite(FixedTexture(fixedtex::logo), 185, 0, 512, 384, 800, 600, 0, kWhite, 1, 0,
               RoundHalfEven((64 - (logoTimer - 32)) / 64 * 255), 0.5, 0.5);
  }

  for (tslider& s : menuSliders) {
    if (s.visible) RunSlider(s);
  }

  // Hides the button before the loop below draws it. An open screen shows it again further down,
  // so it first appears in the frame after the screen was opened.
  if (!AnyScreenOpen()) menuItems[menuitem::back].visible = false;

  bool anyHovered = false;
  for (int32_t i = 0; i < menuItemCount; ++i) {
    const tmenuitem& m = menuItems[i];
    // RunButton is called whatever anyHovered already holds; testing that first would leave the
    // buttons after a hovered one undrawn.
    if (m.style == 0 && m.visible && RunButton(i)) anyHovered = true;
  }
  // Without a hovered button the ring widens by 10 per unit of FrameTime until it reaches 128,
  // where its brightness has also fallen to zero.
  if (!anyHovered && ringRadius < 128) ringRadius += 10 * FrameTime;

  // The open screens in their order. This side makes "Zurueck" visible, so a screen only draws
  // and runs itself.
  const struct {
    bool* flag;
    void (*run)();
  } screens[] = {{&scoresScreen, RunScoresScreen},     {&optionsScreen, RunOptionsScreen},
                 {&controlsScreen, RunControlsScreen}, {&setupScreen, RunSetupScreen},
                 {&levelScreen, RunLevelScreen},       {&comfortScreen, RunComfort},
                 {&replaysScreen, RunReplayScreen},    {&netScreen, RunNetScreen}};
  // Flags are read as the loop reaches them, after the buttons have run, so a screen opened by a
  // click already runs in this frame. The same holds for a screen that an earlier entry opens, if
  // it stands later in the table.
  for (const auto& screen : screens) {
    if (!*screen.flag) continue;
    menuItems[menuitem::back].visible = true;
    screen.run();
  }

  DrawSprite(FixedTexture(fixedtex::cursor), 0, RoundHalfEven(cursorFrame), mouseX, mouseY, 20, 20, 0, kWhite,
             1, 0, 255, 0.15, 0.15);

  // The floor keeps the rings apart from the pointer: at -10 the innermost has a radius of 15, the
  // outermost 37.5.
  if (ringRadius < -10) ringRadius = -10;
  if (ringRadius < 128) {
    DrawArrowRing(6, 1.0);
    DrawArrowRing(8, 1.5);
    DrawArrowRing(10, 2.0);
    DrawArrowRing(12, 2.5);
  }

  cursorFrame += 0.5 * FrameTime;
  // Wrapping only above 24 lets frame 24 be shown too; a round takes about 48 units of FrameTime.
  if (cursorFrame > 24) cursorFrame = 0;

  // The logo's clock starts only when the black overlay is gone.
  if (3 * FrameTime >= blackFade) {
    // The clock stops short of 255 instead of growing for as long as the menu is open; nothing is
    // drawn from it after 98.
    if (logoTimer <= 255 - FrameTime) logoTimer += FrameTime;
  } else {
    // Subtracts only while more than one step is left, so the value cannot turn negative. With a
    // FrameTime of 1 it rests at 3, under the limit of 10 below which the overlay is no longer
    // drawn.
    blackFade -= 3 * FrameTime;
  }
  if (blackFade > 10)
    DrawSprite(FixedTexture(fixedtex::dot), 0, 0, 0, 0, 1024, 768, 0, kWhite, 1, 0, -RoundHalfEven(blackFade),
               0, 0);
}

}  // namespace

void OpenMenuScreen(bool& flag) {
  // All flags are cleared before the wanted one is set, since flag normally refers to one of them.
  // Callers that need the setup widgets must show them afterwards.
  for (bool* f : screenFlags) *f = false;
  flag = true;
  HideSetupWidgets();
}

// Changes only texts and glyph sizes, so an open screen stays open and its widgets keep their
// state. Each label must be non-empty, as its length is the divisor.
void RefreshMenuTexts() {
  // The order must match the item numbers from 0 to menuitem::scores, because the loop uses one
  // index for both tables.
  const char* const labels[] = {TrMark("Neues Spiel"),  TrMark("Levelwahl"), TrMark("Credits"),
                                TrMark("Spielersetup"), TrMark("Zurueck"),   TrMark("Steuerung"),
                                TrMark("Scores")};
  for (int32_t i = 0; i <= menuitem::scores; ++i) {
    tmenuitem& m = menuItems[i];
    m.text = Tr(labels[i]);
    m.glyphSize = RoundHalfEven(150.0 / static_cast<double>(m.text.size()));
  }
  menuItems[menuitem::players].text = PlayersText();
  menuItems[menuitem::players].glyphSize =
      RoundHalfEven(150.0 / static_cast<double>(menuItems[menuitem::players].text.size()));
  for (int32_t i : {menuitem::ship1, menuitem::ship2}) {
    menuItems[i].text = Tr("Wechseln");
    menuItems[i].glyphSize = RoundHalfEven(150.0 / static_cast<double>(menuItems[i].text.size()));
  }
  for (const auto& [item, label] :
       {std::pair{menuitem::options, TrMark("Optionen")},
        {menuitem::replays, TrMark("Wiederholungen")},
        {menuitem::network, TrMark("Netzwerkspiel")}}) {
    menuItems[item].text = Tr(label);
    menuItems[item].glyphSize = RoundHalfEven(150.0 / static_cast<double>(menuItems[item].text.size()));
  }
  RefreshScreenTexts();
}

// RunMenuProper draws these widgets by their own visible flags without looking at setupScreen, so
// clearing that flag alone would leave them on show.
void HideSetupWidgets() {
  menuItems[menuitem::ship1].visible = false;
  menuItems[menuitem::ship2].visible = false;
  for (tslider& s : menuSliders) s.visible = false;
}

void BuildMenu() {
  // The glyph sizes come from the labels as shown.
  SetItem(menuitem::newGame, Tr("Neues Spiel"), 20, 30, true);
  SetItem(menuitem::levelSelect, Tr("Levelwahl"), 20, 80, true);
  SetItem(menuitem::credits, Tr("Credits"), 20, 130, true);
  SetItem(menuitem::setup, Tr("Spielersetup"), 20, 180, true);
  // Created visible, but the first pass of RunMenuProper hides it while no screen is open.
  SetItem(menuitem::back, Tr("Zurueck"), 800, 700, true);
  SetItem(menuitem::controls, Tr("Steuerung"), 20, 230, true);
  SetItem(menuitem::scores, Tr("Scores"), 20, 280, true);
  SetItem(menuitem::players, PlayersText(), 500, 700, true);
  SetItem(menuitem::ship1, Tr("Wechseln"), 700, 283, false);
  SetItem(menuitem::ship2, Tr("Wechseln"), 700, 593, false);
  SetItem(menuitem::options, Tr("Optionen"), 20, 330, true);
  SetItem(menuitem::replays, Tr("Wiederholungen"), 20, 380, true);
  SetItem(menuitem::network, Tr("Netzwerkspiel"), 20, 430, true);

  // Player 1's red, green, blue and difficulty, then player 2's, 300 lower.
  const int32_t sliderY[4] = {140, 170, 200, 240};
  for (int32_t i = 0; i < menuSliderCount; ++i) {
    tslider& s = menuSliders[i];
    s = tslider{};
    s.x = 500;
    // The remainder picks the row and the quotient the player: slider 5 is player 2's green at 170
    // + 300 = 470. The fourth of each group runs to 18 instead of 255.
    s.y = sliderY[i % 4] + 300 * (i / 4);
    s.maxValue = i % 4 == 3 ? 18 : 255;
  }
  // Key rows, option boxes and the sliders' values from the players.
  BuildScreens();
  BuildComfortScreen();
}

void RunMenu() {
  // Holds the level position at the start while the menu shows, but leaves it alone during a
  // briefing or the end text.
  if (menuActive && !briefingActive && !endTextActive) level.levelPos = 0;
  if (endTextActive && !briefingActive) DrawEndText();
  if ((menuActive && !introActive && !endTextActive) || briefingActive) {
    MenuStarSettings();
    // The picture scrolls down endlessly.
    DrawSprite(FixedTexture(fixedtex::menubg), 200, 0, 0, backgroundScroll, 1024, 768, 0, kWhite, 0, 0, 0, 0,
               0);
    // A second copy one screen height higher fills the gap at the top: at a scroll of 100 the
    // copies lie at 100 and -668.
    if (backgroundScroll != 0)
      DrawSprite(FixedTexture(fixedtex::menubg), 200, 0, 0, backgroundScroll - 768, 1024, 768, 0, kWhite, 0,
                 0, 0, 0, 0);
    backgroundScroll += 0.1 * FrameTime;
    // Subtracting keeps the part beyond 768, so the picture does not jump when it wraps.
    if (backgroundScroll > 768) backgroundScroll -= 768;
    UpdateStars();
    if (nameEntryActive) DrawNameEntry();
    // The briefing waits until a pending name entry is finished.
    if (briefingActive && !nameEntryActive && !endTextActive) DrawBriefing();
    if (!creditsActive && !briefingActive) RunMenuProper();
  }
  // When the intro ends inside this call, the menu branch above has already been passed, so the
  // menu first appears in the next frame.
  if (introActive && menuActive) RunIntro();
  // Tested after the menu has run, so credits started by a click show in the same frame.
  if (creditsActive && menuActive) {
    ClearLights();
    RunCredits();
    DrawLensFlares();
  }
}

void DrawArrowRing(int32_t count, double scale) {
  const uint32_t t = plat::CurrentClock().TickMs();
  const double T = t;
  const int32_t frame = static_cast<int32_t>(RoundHalfEven64(T / 100) % 20);
  // Full strength up to a radius of 0, then 2 less per unit; the clamp absorbs the 275 that a
  // radius of -10 would give.
  const int32_t bright = std::clamp(RoundHalfEven(255 - 2 * ringRadius), 0, 255);
  // Outer rings are dimmed by the square of their scale: from 255, scale 2 leaves 64.
  const int32_t intensity = RoundHalfEven(bright / (scale * scale));
  // C++'s % keeps the dividend's sign, as the turn needs: -399 .. 0.
  const int64_t turn = RoundHalfEven64(-T / 4.5) % 400;
  for (int32_t b = 0; b < count; ++b) {
    // One degree every 5 ms, so the ring circles the pointer in 1.8 seconds, with its arrows
    // evenly spaced: 60 degrees apart for a count of 6.
    const double theta = T / 5 + b * 360.0 / count;
    const double x = mouseX + scale * CosDeg(theta) * (ringRadius + 25);
    const double y = mouseY + scale * SinDeg(theta) * (ringRadius + 25);
    // The sprite's angle counts 400 to a circle, hence the factor 1.11 against degrees. After 900
    // ms theta has gained 180 degrees and turn is -200, both half a circle, so each arrow keeps
    // its direction relative to the pointer.
    const double angle =
        RoundHalfEven(-1.11 * 360.0 / count * b) + static_cast<double>(turn) - 100 - 5 * scale;
    DrawSprite(FixedTexture(fixedtex::arrow), 0, frame, x, y, 12, 27, angle, kWhite, 1, 0, intensity, 0.5,
               0.5);
  }
}
