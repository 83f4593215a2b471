// Level catalogue and level files: levels.txt at start-up, one level file per LoadLevel.
#include "gameplay/levelfiles.h"

#include <algorithm>
#include <cmath>

#include "audio/audio.h"
#include "base/errors.h"
#include "base/ini.h"
#include "base/language.h"
#include "base/numeric.h"
#include "base/paths.h"
#include "base/savestate.h"
#include "base/text.h"
#include "base/timer.h"
#include "effects/particles.h"
#include "gameplay/enemytypes.h"
#include "gameplay/hud.h"
#include "gameplay/levelwatch.h"
#include "gameplay/players.h"
#include "graphics/display.h"
#include "graphics/font.h"
#include "graphics/textures.h"
#include "world/frontend.h"
#include "world/level.h"
#include "world/scores.h"

std::vector<std::string> levelFiles;
std::vector<int32_t> levelPreviews;
int32_t levelIndex = 0;
int64_t levelLoadCount = 0;
[[maybe_unused]] const int savedLevelIndex[] = {SaveWithGame("levelIndex", levelIndex),
                                                SaveWithGame("levelLoadCount", levelLoadCount)};

namespace {

// Enemy positions beyond this are clamped: they are far off the screen either way, and the
// rounded start position must stay an int32.
constexpr double kPositionLimit = 1.0e9;

// A catalogue number: optional sign and decimal digits, blanks around it allowed.
bool ParseDecimal(const std::string& raw, int32_t& out) {
  std::string t = TrimBlanks(raw);
  size_t i = 0;
  bool neg = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
  if (i >= t.size()) return false;
  int64_t v = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
    v = v * 10 + (t[i] - '0');
    if (v > 2147483648LL) return false;
  }
  if (neg) v = -v;
  if (v > 2147483647LL || v < -2147483648LL) return false;
  out = static_cast<int32_t>(v);
  return true;
}

// Unmasked: a channel outside 0..255 spills into its neighbours, as the files have always read.
uint32_t FileColour(int32_t r, int32_t g, int32_t b) {
  return ColorRGB(static_cast<uint32_t>(r), static_cast<uint32_t>(g), static_cast<uint32_t>(b));
}

std::string Num(int n, const char* suffix) {
  return std::to_string(n) + suffix;
}

void ShowLoadingScreen() {
  BeginScene();
  ClearScene();
  // Centred from the text shown: x 302 for "Lade...".
  const std::string text = Tr("Lade...");
  DrawFontText(text, 512 - 30 * static_cast<int32_t>(text.size()), 354, ColorRGB(102, 204, 255), -1, 0,
               FixedTexture(fixedtex::font), 60);
  EndScene();
  PresentScene();
  // We may be inside the frame's own scene: what it still draws lands on a clean buffer.
  ClearScene();
}

// A text of the level file as the player reads it: the language's version of the file (the same
// keys, texts only) where it has this one, else the level file's own.
std::string ShownText(const IniFile& texts, const std::string& section, const std::string& key,
                      const std::string& own) {
  std::string shown = texts.ReadString(section, key);
  return shown.empty() ? own : shown;
}

std::vector<std::string> ReadBriefing(const IniFile& ini) {
  std::string name = ini.ReadString("Brief", "TEXT");
  std::string text;
  if (!name.empty()) {
    std::string path = DataFilePath("Level/", name);
    if (!path.empty() && ReadWholeFile(LocalizedDataFile(path), text)) return SplitLines(text);
  }
  // Also for a named file that is missing: the briefing screen needs something to type.
  return {Tr("Keine Beschreibung verfügbar."), Tr("PFUSCH")};
}

void ReadSchedule(const IniFile& ini) {
  for (int n = 0;; ++n) {
    int32_t t = ini.ReadInteger("Enemies", Num(n, "t"), -1);
    if (t == -1) break;
    // A type the level doesn't load can't run: the enemy is left out (and out of the total).
    if (t < 0 || t >= static_cast<int32_t>(level.enemyTypes.size())) continue;
    const tenemytype& T = level.enemyTypes[static_cast<size_t>(t)];
    tenemy e;
    e.x = std::clamp(ini.ReadFloat("Enemies", Num(n, "x"), 0.0), -kPositionLimit, kPositionLimit);
    e.y = std::clamp(ini.ReadFloat("Enemies", Num(n, "y"), 0.0), -kPositionLimit, kPositionLimit);
    e.startX = RoundHalfEven(e.x);
    e.startY = RoundHalfEven(e.y);
    e.enemyType = t;
    e.bonus = ini.ReadInteger("Enemies", Num(n, "bon"), -1);
    e.frame = 0;
    e.angle = T.sRot;
    e.deathTimer = 0;
    e.deathStep = 0;
    // Spreads below 0 count as none; the limit keeps 2r + 1 an int32.
    int32_t rx = std::clamp(T.randX, 0, enemySpreadLimit);
    int32_t ry = std::clamp(T.randY, 0, enemySpreadLimit);
    int32_t rr = std::clamp(T.rand, 0, enemySpreadLimit);
    e.moveX = (Random(2 * rx + 1) - rx) / 10.0 + T.mx;
    e.moveY = Random(ry + 1) / 10.0 + T.my;
    e.targetPlayer = Random(lastPlayer + 1);
    e.killer = -1;
    e.spin = (Random(2 * rr + 1) - rr) / 10.0 + T.rota;
    e.hitPoints = T.str;
    level.enemies.push_back(e);
  }
}

}  // namespace

std::string DataFilePath(const std::string& folder, const std::string& name) {
  std::string rel = name;
  std::replace(rel.begin(), rel.end(), '\\', '/');
  if (rel.empty() || rel[0] == '/' || rel.find(':') != std::string::npos) return "";
  size_t start = 0;
  while (start <= rel.size()) {
    size_t slash = rel.find('/', start);
    std::string part = rel.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part == "..") return "";
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return ResolvePath(dataFolder + folder + rel);
}

void ReadLevelCatalogue() {
  levelFiles.clear();
  levelPreviews.clear();
  std::string path = ResolvePath(dataFolder + "Level/levels.txt");
  std::string text;
  if (!ReadWholeFile(path, text)) throw IoError("Datei nicht gefunden: " + path);
  std::vector<std::string> lines = SplitLines(text);
  for (size_t i = 0; i < lines.size(); i += 2) {
    int32_t preview = 0;
    if (i + 1 >= lines.size()) {
      throw IoError(path + ", Zeile " + std::to_string(i + 2) + ": Bildnummer fehlt nach \"" + lines[i] +
                    "\"");
    }
    if (!ParseDecimal(lines[i + 1], preview)) {
      throw IoError(path + ", Zeile " + std::to_string(i + 2) + ": keine Zahl: \"" + lines[i + 1] + "\"");
    }
    levelFiles.push_back(lines[i]);
    levelPreviews.push_back(preview);
  }
}

void LoadLevel() {
  if (levelIndex < 0 || levelIndex >= static_cast<int32_t>(levelFiles.size())) return;
  ++levelLoadCount;
  if (levelWatch.loading) levelWatch.loading();

  ShowLoadingScreen();

  msgLineAge = 0;
  messageQueue.clear();
  messageLines.clear();

  ClearEffectLists();
  ResetPlayersForLevel();

  IniFile ini;
  std::string path = DataFilePath("Level/", levelFiles[static_cast<size_t>(levelIndex)]);
  if (!path.empty()) ini.Load(path);  // a missing file reads as one without keys
  IniFile texts;
  if (!path.empty() && LocalizedDataFile(path) != path) texts.Load(LocalizedDataFile(path));
  if (levelIndex > levelReached) levelReached = levelIndex;

  // NOTE: a fresh record: a level without background layers runs on an empty background
  // instead of keeping the previous level's layers.
  level = tlevel{};

  for (int n = 0;; ++n) {
    std::string name = ini.ReadString("EnemyCFG", std::to_string(n));
    if (name.empty()) break;
    std::string typePath = DataFilePath("Enm/", name);
    // A name that leaves the data folder reads like a missing file: every default.
    LoadEnemyType(typePath.empty() ? std::string() : typePath);
  }

  level.briefRemain = ReadBriefing(ini);
  level.briefTyped.assign(level.briefRemain.size(), std::string());

  for (int n = 0;; ++n) {
    double size = ini.ReadFloat("BGFlares", Num(n, "Size"), 0.0);
    if (!(size > 0)) break;
    tbgflare f;
    f.x = ini.ReadInteger("BGFlares", Num(n, "x"), 0);
    f.y = ini.ReadInteger("BGFlares", Num(n, "y"), 0);
    f.colour =
        FileColour(ini.ReadInteger("BGFlares", Num(n, "R"), 0), ini.ReadInteger("BGFlares", Num(n, "G"), 255),
                   ini.ReadInteger("BGFlares", Num(n, "B"), 0));
    f.size = size;
    level.bgFlares.push_back(f);
  }

  level.levelStarColour =
      FileColour(ini.ReadInteger("General", "StarR", 255), ini.ReadInteger("General", "StarG", 255),
                 ini.ReadInteger("General", "StarB", 255));
  level.maxGun = ini.ReadInteger("General", "maxgun", 0);

  for (int n = 0;; ++n) {
    std::string text = ini.ReadString("Messages", Num(n, "TXT"));
    if (text.empty()) break;
    text = ShownText(texts, "Messages", Num(n, "TXT"), text);
    level.levelMessages.push_back({text, ini.ReadInteger("Messages", Num(n, "POS"), 0)});
  }

  level.levelStarDensity = ini.ReadInteger("General", "StarDens", -1);
  level.levelStarSpeed = ini.ReadFloat("General", "StarSpeed", 1.0);
  level.levelMusic = ini.ReadInteger("General", "Music", -1);
  level.scrollSpeed = ini.ReadFloat("General", "Speed", 3.0);
  level.levelLength = ini.ReadInteger("General", "Length", 0);

  level.levelPos = -768;

  level.briefImage = ini.ReadInteger("Brief", "Img", -1);
  level.gravity = ini.ReadByte("General", "Gravity", 0);
  level.killLimit = ini.ReadFloat("General", "killlimit", 0.0);

  for (int n = 0;; ++n) {
    int32_t img = ini.ReadInteger("Bg", Num(n, "IMG"), -1);
    if (img == -1) break;
    tbglayer l;
    l.pos = 0;
    l.speed = ini.ReadFloat("Bg", Num(n, "Speed"), 1.0);
    l.img = img;
    l.rate = ini.ReadFloat("Bg", Num(n, "Rate"), 0.0);
    l.frame = 0;
    l.add = ini.ReadInteger("Bg", Num(n, "Add"), 0);
    level.bgLayers.push_back(l);
  }
  level.baseLayerSpeed = level.bgLayers.empty() ? 0.0 : level.bgLayers[0].speed;

  for (int n = 0;; ++n) {
    std::string text = ini.ReadString("Brief", Num(n, "Text"));
    if (text.empty()) break;
    text = ShownText(texts, "Brief", Num(n, "Text"), text);
    level.briefTexts.push_back(
        {text, ini.ReadInteger("Brief", Num(n, "PosX"), 0), ini.ReadInteger("Brief", Num(n, "PosY"), 0)});
  }

  ReadSchedule(ini);
  level.enemyTotal = static_cast<int32_t>(level.enemies.size());
  level.visibleEnemies.clear();

  int32_t menuMusic = musicCount;
  if (!MusicPlaying(menuMusic)) {
    StopMusic();
    PlayMusic(menuMusic);
  }

  briefTimer = -150;
  creditsActive = false;
  introActive = false;
  briefingActive = true;
  menuActive = true;
  outcomeDone = false;

  TimerReset();
}
