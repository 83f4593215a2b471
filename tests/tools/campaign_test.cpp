// The generated campaign as a player meets it: eight levels or more whose enemy strength rises
// from level to level, every movement pattern, several bosses each with its own sprite, guns,
// death and song whose boss theme starts as the boss comes on screen, four enemy shot kinds, a
// gravity level and a kill-limit level, and per level its own background, briefing text, picture
// with labels on it, preview and timed messages in the font's glyphs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/ini.h"
#include "base/text.h"
#include "support/sim_runner.h"

namespace {

const std::string kGame = std::string(SKORVANE_GAME_DIR) + "/";
const std::string kGlyphs = "abcdefghijklmnopqrstuvwxyz0123456789:,.@*#()~\"-/% ";

struct EnemyType {
  std::string file;
  IniFile ini;
};

struct Level {
  std::string file;
  int preview = -1;
  IniFile ini;
  std::vector<EnemyType> types;
  struct Placed {
    int type;
    double x, y;
  };
  std::vector<Placed> enemies;

  double Strength() const {
    double sum = 0;
    for (const Placed& p : enemies) sum += types[size_t(p.type)].ini.ReadInteger("Gen", "Str", 1);
    return sum;
  }
};

std::vector<Level> LoadCampaign() {
  std::vector<Level> levels;
  std::vector<std::string> lines = SplitLines(ReadFile(kGame + "Level/levels.txt"));
  for (size_t i = 0; i + 1 < lines.size(); i += 2) {
    Level l;
    l.file = lines[i];
    l.preview = std::stoi(lines[i + 1]);
    EXPECT_TRUE(l.ini.Load(kGame + "Level/" + l.file)) << l.file;
    for (int n = 0;; ++n) {
      std::string f = l.ini.ReadString("EnemyCFG", std::to_string(n), "");
      if (f.empty()) break;
      EnemyType t;
      t.file = f;
      EXPECT_TRUE(t.ini.Load(kGame + "Enm/" + f)) << f;
      l.types.push_back(std::move(t));
    }
    for (int n = 0;; ++n) {
      int t = l.ini.ReadInteger("Enemies", std::to_string(n) + "t", -1);
      if (t == -1) break;
      l.enemies.push_back({t, l.ini.ReadFloat("Enemies", std::to_string(n) + "x", 0),
                           l.ini.ReadFloat("Enemies", std::to_string(n) + "y", 0)});
    }
    levels.push_back(std::move(l));
  }
  return levels;
}

bool InFont(const std::string& text) {
  for (char c : text)
    if (kGlyphs.find(char(std::tolower(static_cast<unsigned char>(c)))) == std::string::npos) return false;
  return true;
}

uint16_t U16(const std::string& s, size_t at) {
  return uint16_t(uint8_t(s[at]) | uint8_t(s[at + 1]) << 8);
}
uint32_t U32(const std::string& s, size_t at) {
  return U16(s, at) | uint32_t(U16(s, at + 2)) << 16;
}

// When a looping module first reaches the order its loop returns to, in seconds: its speed,
// tempo and 64-row patterns, and the loop target (the XM header's restart position, or the IT
// position jump in the last pattern). -1 when the file is neither.
double SecondsToLoopStart(const std::string& m) {
  int speed = 0, tempo = 0, target = -1;
  if (m.compare(0, 17, "Extended Module: ") == 0) {
    target = U16(m, 66);
    speed = U16(m, 76);
    tempo = U16(m, 78);
  } else if (m.compare(0, 4, "IMPM") == 0) {
    uint16_t ordNum = U16(m, 0x20), insNum = U16(m, 0x22), smpNum = U16(m, 0x24), patNum = U16(m, 0x26);
    speed = uint8_t(m[0x32]);
    tempo = uint8_t(m[0x33]);
    size_t table = 0xC0 + ordNum + insNum * 4u + smpNum * 4u;
    for (int p = 0; p < patNum; ++p) {
      size_t at = U32(m, table + size_t(p) * 4) + 8, end = at + U16(m, at - 8);
      while (at < end) {
        uint8_t cv = uint8_t(m[at++]);
        if (cv == 0) continue;
        uint8_t mask = (cv & 128) ? uint8_t(m[at++]) : 0;
        at += (mask & 1) + ((mask & 2) >> 1) + ((mask & 4) >> 2);
        if (mask & 8) {
          if (m[at] == 2) target = uint8_t(m[at + 1]);
          at += 2;
        }
      }
    }
  }
  if (target < 0 || speed <= 0 || tempo <= 0) return -1;
  return target * 64 * speed * 2.5 / tempo;
}

TEST(Campaign, EightLevelsOrMoreWithRisingEnemyStrength) {
  std::vector<Level> levels = LoadCampaign();
  ASSERT_GE(levels.size(), 8u);
  for (size_t i = 1; i < levels.size(); ++i)
    EXPECT_GT(levels[i].Strength(), levels[i - 1].Strength())
        << levels[i].file << " after " << levels[i - 1].file;
  EXPECT_GE(levels.back().Strength(), 2 * levels.front().Strength());
}

// A later level's sharper crews fly the roster's ships: its copy of a type ("jaeger-5.enm") is
// the roster's file line for line but for the guns' damage and interval, which only grow harder,
// and, for a ship that homes in on the player, how fast it closes in (Mx divides the distance,
// so it only shrinks; My, the steady pull, only grows).
TEST(Campaign, LevelCopiesOfATypeDifferOnlyInHowHardAndOftenTheyFireAndHowFastTheyHome) {
  int copies = 0, homers = 0;
  for (const Level& l : LoadCampaign())
    for (const EnemyType& t : l.types) {
      const size_t dash = t.file.rfind('-');
      if (dash == std::string::npos) continue;
      SCOPED_TRACE(l.file + " " + t.file);
      ++copies;
      const std::string roster = t.file.substr(0, dash) + ".enm";
      const bool homes = t.ini.ReadInteger("Move", "Patt", -1) == 4;
      homers += homes;
      std::vector<std::string> mine = SplitLines(ReadFile(kGame + "Enm/" + t.file));
      std::vector<std::string> theirs = SplitLines(ReadFile(kGame + "Enm/" + roster));
      ASSERT_EQ(mine.size(), theirs.size()) << roster;
      for (size_t i = 0; i < mine.size(); ++i) {
        const size_t eq = mine[i].find('=');
        const std::string key = mine[i].substr(0, eq);
        auto ends = [&key](const char* tail) {
          const std::string t(tail);
          return key.size() > t.size() && key.compare(key.size() - t.size(), t.size(), t) == 0;
        };
        const bool dam = ends("Dam"), del = ends("Del");
        const bool div = homes && key == "Mx", pull = homes && key == "My";
        if (!dam && !del && !div && !pull) {
          EXPECT_EQ(mine[i], theirs[i]);
          continue;
        }
        ASSERT_EQ(theirs[i].substr(0, eq), key);
        const double a = std::stod(mine[i].substr(eq + 1)), b = std::stod(theirs[i].substr(eq + 1));
        if (dam || pull) {
          EXPECT_GE(a, b) << key;
        }
        if (del || div) {
          EXPECT_LE(a, b) << key;
        }
        if (dam || del || div) {
          EXPECT_GE(a, 1) << key;
        }
      }
    }
  EXPECT_GT(copies, 0);
  EXPECT_GT(homers, 0);
}

TEST(Campaign, UsesEveryMovementPatternFourShotKindsGravityAndAKillLimit) {
  std::set<int> patterns, shotKinds;
  int gravity = 0, killLimit = 0;
  for (const Level& l : LoadCampaign()) {
    std::set<int> used;
    for (const Level::Placed& p : l.enemies) used.insert(p.type);
    for (int t : used) {
      const IniFile& e = l.types[size_t(t)].ini;
      patterns.insert(e.ReadByte("Move", "Patt", 0));
      for (int g = 0; e.ReadInteger("Shoot", std::to_string(g) + "GFX", -1) != -1; ++g)
        shotKinds.insert(e.ReadInteger("Shoot", std::to_string(g) + "GFX", -1));
    }
    gravity += l.ini.ReadByte("General", "Gravity", 0) != 0;
    killLimit += l.ini.ReadFloat("General", "killlimit", 0) > 0;
  }
  for (int p : {0, 1, 2, 3, 4, 7}) EXPECT_TRUE(patterns.count(p)) << "pattern " << p;
  int enemyKinds = 0;
  for (int k : shotKinds) enemyKinds += k >= 21 && k <= 26;
  EXPECT_GE(enemyKinds, 4);
  EXPECT_GE(gravity, 1);
  EXPECT_GE(killLimit, 1);
}

TEST(Campaign, BossesHaveTheirOwnLookGunsDeathAndSongCuedToTheirArrival) {
  std::set<int> sprites, musics;
  std::set<std::string> guns, deaths;
  int bosses = 0;
  IniFile msx;
  ASSERT_TRUE(msx.Load(kGame + "Level/Music.msx"));
  for (const Level& l : LoadCampaign()) {
    for (const Level::Placed& p : l.enemies) {
      const EnemyType& t = l.types[size_t(p.type)];
      if (t.ini.ReadByte("Gen", "Boss", 0) != 1) continue;
      SCOPED_TRACE(l.file + " " + t.file);
      ++bosses;
      sprites.insert(t.ini.ReadInteger("Gen", "Gfx", 0));
      std::string g;
      for (int n = 0; t.ini.ReadInteger("Shoot", std::to_string(n) + "GFX", -1) != -1; ++n)
        for (const char* key : {"GFX", "PosX", "PosY", "Angle", "Aim", "Del"})
          g += t.ini.ReadString("Shoot", std::to_string(n) + key, "") + ",";
      guns.insert(g);
      std::string d;
      for (const char* key : {"Count", "Delay", "R", "G", "B", "ShockSize", "ShockCount", "Size"})
        d += t.ini.ReadString("Explo", key, "") + ",";
      deaths.insert(d);
      // The level's song turns to its loop, the boss theme, within half a second of the moment
      // the boss's lower edge enters the screen.
      int music = l.ini.ReadInteger("General", "Music", -1);
      ASSERT_GE(music, 0);
      musics.insert(music);
      double arrival = (p.y - t.ini.ReadInteger("Gen", "Height", 30) / 2.0) /
                       (l.ini.ReadFloat("General", "Speed", 3) * 30);
      std::string song = ReadFile(kGame + "Data/" + msx.ReadString("Msx", std::to_string(music), ""));
      double cue = SecondsToLoopStart(song);
      ASSERT_GT(cue, 0) << "the song of a boss level is a looping module";
      EXPECT_NEAR(cue, arrival, 0.5);
    }
  }
  EXPECT_GE(bosses, 3);
  EXPECT_EQ(sprites.size(), size_t(bosses));
  EXPECT_EQ(guns.size(), size_t(bosses));
  EXPECT_EQ(deaths.size(), size_t(bosses));
  EXPECT_EQ(musics.size(), size_t(bosses));
}

TEST(Campaign, EveryLevelHasItsOwnBackgroundPreviewBriefingAndTimedMessages) {
  std::set<int> backgrounds, previews, pictures;
  for (const Level& l : LoadCampaign()) {
    SCOPED_TRACE(l.file);
    backgrounds.insert(l.ini.ReadInteger("Bg", "0IMG", -1));
    previews.insert(l.preview);
    int img = l.ini.ReadInteger("Brief", "Img", -1);
    EXPECT_GE(img, 0);
    pictures.insert(img);
    std::string brief = ReadFile(kGame + "Level/" + l.ini.ReadString("Brief", "TEXT", ""));
    ASSERT_FALSE(brief.empty());
    std::vector<std::string> lines = SplitLines(brief);
    for (const std::string& line : lines) {
      EXPECT_TRUE(InFont(line)) << line;
      EXPECT_LE(line.size(), 64u) << line;  // 16 units a glyph across the screen
    }
    EXPECT_LE(lines.size(), 13u) << "the typed lines stay above the picture";
    int labels = 0;
    for (;; ++labels) {
      std::string text = l.ini.ReadString("Brief", std::to_string(labels) + "Text", "");
      if (text.empty()) break;
      int x = l.ini.ReadInteger("Brief", std::to_string(labels) + "PosX", -1);
      int y = l.ini.ReadInteger("Brief", std::to_string(labels) + "PosY", -1);
      EXPECT_TRUE(InFont(text)) << text;
      EXPECT_GE(x, 0);
      EXPECT_LE(x + 6 + 10 * int(text.size()), 640) << text << " runs off the picture";
      EXPECT_GE(y, 5);
      EXPECT_LE(y, 470);
    }
    EXPECT_GE(labels, 2);
    int last = -1000000, messages = 0;
    for (;; ++messages) {
      std::string text = l.ini.ReadString("Messages", std::to_string(messages) + "TXT", "");
      if (text.empty()) break;
      int pos = l.ini.ReadInteger("Messages", std::to_string(messages) + "POS", 0);
      EXPECT_TRUE(InFont(text)) << text;
      EXPECT_LE(text.size(), 50u) << text;
      EXPECT_GE(pos, last) << text;
      EXPECT_LT(pos, l.ini.ReadInteger("General", "Length", 0)) << text;
      last = pos;
    }
    EXPECT_GE(messages, 4);
  }
  size_t n = LoadCampaign().size();
  EXPECT_EQ(backgrounds.size(), n);
  EXPECT_EQ(previews.size(), n);
  EXPECT_EQ(pictures.size(), n);
}

}  // namespace

TEST(Campaign, EveryTextHasAnEnglishVersionInTheFontThatFitsWhereTheGermanOneDoes) {
  for (const Level& l : LoadCampaign()) {
    SCOPED_TRACE(l.file);
    IniFile en;
    ASSERT_TRUE(en.Load(kGame + "Level/en/" + l.file)) << "no English texts";
    const std::string briefFile = l.ini.ReadString("Brief", "TEXT", "");
    std::vector<std::string> german = SplitLines(ReadFile(kGame + "Level/" + briefFile));
    std::vector<std::string> english = SplitLines(ReadFile(kGame + "Level/en/" + briefFile));
    ASSERT_EQ(english.size(), german.size()) << "line for line";
    EXPECT_NE(english[0], german[0]);
    for (const std::string& line : english) {
      EXPECT_TRUE(InFont(line)) << line;
      EXPECT_LE(line.size(), 64u) << line;
    }
    for (int n = 0;; ++n) {
      const std::string key = std::to_string(n);
      if (l.ini.ReadString("Brief", key + "Text", "").empty()) break;
      const std::string text = en.ReadString("Brief", key + "Text", "");
      EXPECT_FALSE(text.empty()) << "label " << n;
      EXPECT_TRUE(InFont(text)) << text;
      EXPECT_LE(l.ini.ReadInteger("Brief", key + "PosX", -1) + 6 + 10 * int(text.size()), 640) << text;
    }
    for (int n = 0;; ++n) {
      const std::string key = std::to_string(n) + "TXT";
      if (l.ini.ReadString("Messages", key, "").empty()) break;
      const std::string text = en.ReadString("Messages", key, "");
      EXPECT_FALSE(text.empty()) << "message " << n;
      EXPECT_TRUE(InFont(text)) << text;
      EXPECT_LE(text.size(), 50u) << text;
    }
  }
  for (const char* file : {"cred.crd", "end.end"}) {
    std::vector<std::string> german = SplitLines(ReadFile(kGame + "Data/" + file));
    std::vector<std::string> english = SplitLines(ReadFile(kGame + "Data/en/" + file));
    EXPECT_EQ(english.size(), german.size()) << file;
    for (const std::string& line : english) {
      EXPECT_TRUE(InFont(line)) << file << ": " << line;
      EXPECT_LE(line.size(), 51u) << file << ": " << line;  // 20 units a glyph across the screen
    }
  }
}
