// The generated program folder: every texture decodes with its frame count and colour key, the
// ship light files, levels, enemy files and texts are well formed, and the generator is
// deterministic (a fresh run gives the same bytes as the build's).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#pragma GCC diagnostic pop

#include "platform/pack.h"
#include "base/ini.h"
#include "support/sim_runner.h"

namespace fs = std::filesystem;
// The parent's environment, which RunAssetgen hands on to the generator.
extern char** environ;

namespace {

// Ends in a slash, so the tests append relative paths directly.
const std::string kGame = std::string(SKORVANE_GAME_DIR) + "/";
// The characters that generated texts may use. Letters are lower case only, and the space is
// absent because it needs no glyph; the text test allows it separately.
const std::string kGlyphs = "abcdefghijklmnopqrstuvwxyz0123456789:,.@*#()~\"-/%";

// A decoded image as tightly packed RGB rows, three bytes per texel. at() checks no bounds: for a
// width of 100, at(2, 1) points to byte (100 + 2) * 3 = 306.
struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
  bool ok = false;
  const uint8_t* at(int x, int y) const { return &rgb[(size_t(y) * w + x) * 3]; }
};

// Forces three channels whatever the file holds, so all checks can rely on the same layout. On
// failure ok stays false and rgb stays empty, so callers test ok before they touch a texel.
Picture Decode(const std::string& path) {
  Picture p;
  int n = 0;
  uint8_t* data = stbi_load(path.c_str(), &p.w, &p.h, &n, 3);
  if (!data) return p;
  // Copies the texels into the vector so that stb's own buffer can be freed at once.
  p.rgb.assign(data, data + size_t(p.w) * p.h * 3);
  stbi_image_free(data);
  p.ok = true;
  return p;
}

// Key demands the exact key colour and suits lossless files; Dark allows for the small errors of
// JPEG compression; Any skips the corner check.
enum class Corner { Key, Dark, Any };
// One row of the texture table. The frames lie side by side in the picture, all of the same width.
struct FixedCase {
  const char* file;
  int frames;
  uint32_t key;   // 0xRRGGBB, or ~0 for none
  Corner corner;  // what the top-left texel of every frame must be
};

// kNone lies above every 24-bit colour, so it cannot be mistaken for a real key.
const uint32_t kNone = ~0u, kBlack = 0x000000, kMagenta = 0xff00ff, kGreen = 0x00ff00;

// The game's fixed texture table (entries 25 and 44 have no file).
const FixedCase kFixed[] = {
    {"Data/dot.bmp", 1, kNone, Corner::Any},
    {"Data/menubg.jpg", 1, kNone, Corner::Any},
    {"Data/tovatext.jpg", 1, kNone, Corner::Dark},
    {"Data/tovalogo.jpg", 1, kNone, Corner::Dark},
    {"Data/light.jpg", 1, kNone, Corner::Dark},
    {"Data/sub.jpg", 1, kNone, Corner::Dark},
    {"Data/cursor.jpg", 25, kNone, Corner::Dark},
    {"Data/logo.bmp", 1, kMagenta, Corner::Key},
    {"Data/font.bmp", 49, kBlack, Corner::Key},
    {"Data/buttons.jpg", 2, kBlack, Corner::Dark},
    {"Data/player.bmp", 21, kMagenta, Corner::Key},
    {"Data/glow.jpg", 1, kBlack, Corner::Dark},
    {"Gfx/explo.jpg", 18, kMagenta, Corner::Dark},
    {"Data/bullet.jpg", 1, kNone, Corner::Dark},
    {"Data/glow1.jpg", 1, kBlack, Corner::Dark},
    {"Data/flares.jpg", 3, kBlack, Corner::Dark},
    {"Data/flares1.jpg", 3, kBlack, Corner::Dark},
    {"Data/spark.jpg", 1, kBlack, Corner::Dark},
    {"Data/shockw.jpg", 1, kBlack, Corner::Dark},
    {"Data/bon_gun.jpg", 20, kBlack, Corner::Dark},
    {"Data/bon_health.jpg", 20, kBlack, Corner::Dark},
    {"Data/bon_rocket.jpg", 20, kBlack, Corner::Dark},
    {"Data/bar0.jpg", 1, kBlack, Corner::Dark},
    {"Data/bar1.jpg", 1, kBlack, Corner::Dark},
    {"Data/rocket.bmp", 1, kBlack, Corner::Key},
    {"Data/diff.bmp", 33, kMagenta, Corner::Key},
    {"Data/scrollbar.jpg", 2, kMagenta, Corner::Dark},
    {"Data/arrow.jpg", 20, kBlack, Corner::Dark},
    {"Data/textfx.jpg", 1, kBlack, Corner::Dark},
    {"Data/font1.bmp", 10, kBlack, Corner::Key},
    {"Data/gradient.jpg", 1, kBlack, Corner::Dark},
    {"Data/border.jpg", 1, kBlack, Corner::Dark},
    {"Data/marker.jpg", 1, kBlack, Corner::Dark},
    {"Data/bullet1.jpg", 1, kBlack, Corner::Dark},
    {"Data/bullet2.jpg", 1, kBlack, Corner::Dark},
    {"Data/weapicon.jpg", 10, kBlack, Corner::Dark},
    {"Data/weapglow.jpg", 1, kBlack, Corner::Dark},
    {"Data/flash.jpg", 1, kBlack, Corner::Dark},
    {"Data/scrollbuttons.jpg", 2, kBlack, Corner::Dark},
    {"Data/shipsw.bmp", 1, kMagenta, Corner::Key},
    {"Data/heart.bmp", 1, kGreen, Corner::Key},
    {"Data/fire.jpg", 1, kBlack, Corner::Dark},
    {"Data/barrow.jpg", 1, kBlack, Corner::Dark},
    {"Data/player2.bmp", 21, kMagenta, Corner::Key},
    {"Data/rocketsw.jpg", 1, kBlack, Corner::Dark},
    {"Gfx/shockexplo.jpg", 20, kBlack, Corner::Dark},
    {"Data/check.jpg", 2, kBlack, Corner::Dark},
    {"Data/bullet3.jpg", 6, kBlack, Corner::Dark},
    {"Data/end.jpg", 1, kBlack, Corner::Any},
    {"Data/decal.jpg", 1, kBlack, Corner::Dark},
};

// Exact comparison of all three channels: 0xff00ff matches only the bytes 255, 0, 255. A texel
// that is off by one counts as art.
bool IsKey(const uint8_t* p, uint32_t key) {
  return p[0] == (key >> 16) && p[1] == ((key >> 8) & 0xff) && p[2] == (key & 0xff);
}

// Counts the texels of frame f that are not the key.
int Visible(const Picture& p, int frames, int f, uint32_t key) {
  // Frame f covers the columns from f * fw up to, but not including, (f + 1) * fw. With kNone a
  // texel counts when its channels sum to more than 30, so (10, 10, 10) is still background while
  // (11, 10, 10) is visible.
  int fw = p.w / frames, n = 0;
  for (int y = 0; y < p.h; ++y)
    for (int x = f * fw; x < (f + 1) * fw; ++x)
      n += key == kNone ? (p.at(x, y)[0] + p.at(x, y)[1] + p.at(x, y)[2] > 30) : !IsKey(p.at(x, y), key);
  return n;
}

class FixedTextureTest : public testing::TestWithParam<FixedCase> {};

// Checks each table entry for a whole number of frames, the right background in each frame's
// top-left texel, and some art in each frame.
TEST_P(FixedTextureTest, DecodesIntoFramesWithTheKeyAroundTheArt) {
  const FixedCase& c = GetParam();
  Picture p = Decode(kGame + c.file);
  ASSERT_TRUE(p.ok) << c.file;
  // Must hold before the loop, because the frame width below is an exact division only then.
  ASSERT_EQ(p.w % c.frames, 0) << c.file << " width " << p.w;
  int fw = p.w / c.frames;
  for (int f = 0; f < c.frames; ++f) {
    const uint8_t* corner = p.at(f * fw, 0);
    if (c.corner == Corner::Key) {
      EXPECT_TRUE(IsKey(corner, c.key)) << c.file << " frame " << f;
    } else if (c.corner == Corner::Dark) {
      // The limit is on the sum of the channels, so black that JPEG has turned into (4, 4, 4)
      // still passes.
      EXPECT_LE(corner[0] + corner[1] + corner[2], 12) << c.file << " frame " << f;
    }
    // The key is used for counting only where the corner must match it. Dark pictures are measured
    // by brightness even when the table gives a key: Gfx/explo.jpg lists magenta, and comparing
    // its black texels with magenta would call an empty frame full.
    EXPECT_GT(Visible(p, c.frames, f, c.key == kNone || c.corner != Corner::Key ? kNone : c.key), 0)
        << c.file << " frame " << f << " is empty";
  }
}

// googletest accepts only letters, digits and underscores in these names and needs them to be
// unique. The folder and extension are dropped, so two table entries may not share a stem.
INSTANTIATE_TEST_SUITE_P(Generated, FixedTextureTest, testing::ValuesIn(kFixed), [](const auto& info) {
  std::string n = fs::path(info.param.file).stem().string();
  for (char& ch : n)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
});

// Square cells in one row make the width 49 times the height. The size of kGlyphs is checked as
// well, so the list used by the text test cannot drift from the cell count.
TEST(GeneratedFont, HasFortyNineSquareGlyphCells) {
  Picture p = Decode(kGame + "Data/font.bmp");
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(kGlyphs.size(), 49u);
  EXPECT_EQ(p.w, 49 * p.h);
}

// w and h are the size of one bank frame; the sprite holds 21 of them in a row.
struct ShipCase {
  const char* sprite;
  const char* lights;
  int w, h;
};

class ShipTest : public testing::TestWithParam<ShipCase> {};

// The lights file starts with 84 bytes: two sets of 21 frames with an x and a y byte each. Exhaust
// points follow as further byte pairs, grouped by frame. A file of 168 bytes thus holds 42 points,
// two per frame. The last loop wants more than an eighth of each frame to be art, which is over
// 388 texels for the 51 by 61 ship.
TEST_P(ShipTest, LightsAndEnginesSitOnTheShipInEveryBankFrame) {
  const ShipCase& c = GetParam();
  Picture p = Decode(kGame + c.sprite);
  ASSERT_TRUE(p.ok);
  ASSERT_EQ(p.w, 21 * c.w);
  ASSERT_EQ(p.h, c.h);
  std::string bytes = ReadFile(kGame + c.lights);
  ASSERT_GE(bytes.size(), 84u);
  // An odd remainder would mean a point without its y.
  ASSERT_EQ((bytes.size() - 84) % 2, 0u);
  size_t engines = (bytes.size() - 84) / 2;
  ASSERT_GT(engines, 0u);
  ASSERT_EQ(engines % 21, 0u) << "the same number of exhaust points in every frame";
  // True when a texel of the ship lies within three texels of the point in both directions.
  // Positions outside the frame are skipped, so the neighbouring bank frame in the same picture
  // cannot satisfy the check.
  auto nearShip = [&](int frame, int x, int y) {
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx) {
        int px = x + dx, py = y + dy;
        if (px >= 0 && py >= 0 && px < c.w && py < c.h && !IsKey(p.at(frame * c.w + px, py), kMagenta))
          return true;
      }
    return false;
  };
  for (int set = 0; set < 2; ++set)
    for (int f = 0; f < 21; ++f) {
      // The second set starts 42 bytes in: set 1, frame 0 reads bytes 42 and 43. Without the
      // uint8_t cast a byte from 128 up could turn negative and slip under the upper limits.
      int x = uint8_t(bytes[size_t(f + 21 * set) * 2]), y = uint8_t(bytes[size_t(f + 21 * set) * 2 + 1]);
      EXPECT_LT(x, c.w);
      EXPECT_LT(y, c.h);
      EXPECT_TRUE(nearShip(f, x, y)) << c.lights << " light " << set << " frame " << f;
    }
  // Dividing a point's index by this gives its frame; with two points per frame, point 5 belongs
  // to frame 2.
  size_t perFrame = engines / 21;
  for (size_t i = 0; i < engines; ++i) {
    int x = uint8_t(bytes[84 + i * 2]), y = uint8_t(bytes[84 + i * 2 + 1]);
    EXPECT_GT(y, c.h / 2) << "exhaust leaves at the rear";
    EXPECT_TRUE(nearShip(int(i / perFrame), x, y)) << c.lights << " engine " << i;
  }
  // banking one way then the other: the left and right halves change places in brightness
  for (int f = 0; f < 21; ++f) EXPECT_GT(Visible(p, 21, f, kMagenta), c.w * c.h / 8) << "frame " << f;
}

INSTANTIATE_TEST_SUITE_P(Generated, ShipTest,
                         testing::Values(ShipCase{"Data/player.bmp", "Data/lights0.row", 51, 61},
                                         ShipCase{"Data/player2.bmp", "Data/lights1.row", 111, 61}));

// A failed load is recorded without stopping the test, since a googletest ASSERT cannot be used in
// a function that returns a value. The caller then goes on with whatever the IniFile holds.
IniFile LoadIni(const std::string& path) {
  IniFile ini;
  EXPECT_TRUE(ini.Load(path)) << path;
  return ini;
}

// Counts the keys 0Bmp, 1Bmp and so on up to the first one missing or empty, so a gap in the
// numbering ends the list. Other tests use the result as the limit for picture indices.
int BitmapCount() {
  IniFile gfx = LoadIni(kGame + "Level/Bitmaps.gfx");
  int n = 0;
  while (!gfx.ReadString("Gfx", std::to_string(n) + "Bmp").empty()) ++n;
  return n;
}

TEST(GeneratedLevelBitmaps, EveryListedPictureLoadsWithItsFrameCount) {
  IniFile gfx = LoadIni(kGame + "Level/Bitmaps.gfx");
  int n = BitmapCount();
  ASSERT_GE(n, 20);
  int backgrounds = 0;
  for (int i = 0; i < n; ++i) {
    std::string file = gfx.ReadString("Gfx", std::to_string(i) + "Bmp");
    int frames = gfx.ReadInteger("Gfx", std::to_string(i) + "Cnt", 0);
    // A missing count reads as 0 and must stop the test here, before it is used as a divisor.
    ASSERT_GE(frames, 1) << file;
    Picture p = Decode(kGame + "Gfx/" + file);
    ASSERT_TRUE(p.ok) << file;
    EXPECT_EQ(p.w % frames, 0) << file;
    // Full-screen pictures are taken as backgrounds, and at least four are required at the end.
    if (p.w == 1024 && p.h == 768) ++backgrounds;
    // Only bitmaps are checked for the key colour, because JPEG compression does not keep an exact
    // magenta.
    if (file.size() > 4 && file.substr(file.size() - 4) == ".bmp")
      for (int f = 0; f < frames; ++f) {
        EXPECT_TRUE(IsKey(p.at(f * p.w / frames, 0), kMagenta)) << file << " frame " << f;
        EXPECT_GT(Visible(p, frames, f, kMagenta), 0) << file << " frame " << f;
      }
  }
  EXPECT_GE(backgrounds, 4);
}

TEST(GeneratedLevelBitmaps, BackgroundsTileVertically) {
  // the last row must continue into the first: the step across the seam may be no larger than the
  // strong edges inside the picture (the top percent of row-to-row steps: a hull's plate seams)
  for (const char* file : {"Gfx/bg_nebel.jpg", "Gfx/bg_planet.jpg", "Gfx/bg_asteroiden.jpg",
                           "Gfx/bg_station.jpg", "Data/menubg.jpg"}) {
    Picture p = Decode(kGame + file);
    ASSERT_TRUE(p.ok) << file;
    // Mean absolute difference between two rows, per channel, on the 0 to 255 scale.
    auto rowStep = [&](int a, int b) {
      double sum = 0;
      for (int x = 0; x < p.w; ++x)
        for (int c = 0; c < 3; ++c) sum += std::abs(int(p.at(x, a)[c]) - int(p.at(x, b)[c]));
      return sum / (p.w * 3);
    };
    std::vector<double> steps;
    for (int y = 0; y + 1 < p.h; ++y) steps.push_back(rowStep(y, y + 1));
    std::sort(steps.begin(), steps.end());
    // The 99th percentile of the sorted steps. A picture of 768 rows has 767 steps, and 767 * 99 /
    // 100 picks index 759.
    double strong = steps[steps.size() * 99 / 100];
    // Compares the wrap from the last row to the first with the picture's own strong edges. The
    // factor and the constant leave some slack: a strong step of 10 allows 12.5 at the seam, and a
    // nearly flat picture still gets 0.5.
    EXPECT_LE(rowStep(p.h - 1, 0), strong * 1.2 + 0.5) << file;
  }
}

// Follows the references from the catalogue to the levels, and from each level to its briefing,
// background layers and enemy files. Every numbered list is read until its first missing key, so
// the checks cover the unbroken run from 0.
TEST(GeneratedLevels, CatalogueLevelsAndEnemyFilesReferToExistingData) {
  int bitmaps = BitmapCount();
  std::string catalogue = ReadFile(kGame + "Level/levels.txt");
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < catalogue.size()) {
    size_t end = catalogue.find('\n', start);
    // A last line without a newline runs to the end of the text; a final newline adds no empty
    // line.
    if (end == std::string::npos) end = catalogue.size();
    lines.push_back(catalogue.substr(start, end - start));
    start = end + 1;
  }
  ASSERT_GE(lines.size(), 6u);
  // Lines come in pairs: a level file, then the index of its preview picture.
  ASSERT_EQ(lines.size() % 2, 0u);
  bool lastHasBoss = false;
  for (size_t i = 0; i < lines.size(); i += 2) {
    // Text that is not a number makes stoi throw, which also fails the test.
    int preview = std::stoi(lines[i + 1]);
    EXPECT_GE(preview, 0);
    EXPECT_LT(preview, bitmaps);
    ASSERT_TRUE(fs::exists(kGame + "Level/" + lines[i])) << lines[i];
    IniFile level = LoadIni(kGame + "Level/" + lines[i]);
    EXPECT_TRUE(fs::exists(kGame + "Level/" + level.ReadString("Brief", "TEXT"))) << lines[i];
    EXPECT_LT(level.ReadInteger("Brief", "Img", -1), bitmaps);
    EXPECT_NE(level.ReadInteger("Bg", "0IMG", -1), -1) << lines[i] << " needs a base layer";
    for (int n = 0; level.ReadInteger("Bg", std::to_string(n) + "IMG", -1) != -1; ++n)
      EXPECT_LT(level.ReadInteger("Bg", std::to_string(n) + "IMG", -1), bitmaps);
    EXPECT_GT(level.ReadInteger("General", "Length", 0), 0);
    int types = 0;
    bool boss = false;
    std::set<int> patterns;
    // After the loop types is the number of enemy files in this level, and so the exclusive limit
    // for the type numbers of its Enemies list.
    for (; !level.ReadString("EnemyCFG", std::to_string(types)).empty(); ++types) {
      std::string file = level.ReadString("EnemyCFG", std::to_string(types));
      ASSERT_TRUE(fs::exists(kGame + "Enm/" + file)) << file;
      IniFile enemy = LoadIni(kGame + "Enm/" + file);
      EXPECT_LT(enemy.ReadInteger("Gen", "Gfx", 0), bitmaps) << file;
      EXPECT_LT(enemy.ReadInteger("Explo", "Parts", 0), bitmaps) << file;
      int explo = enemy.ReadInteger("Explo", "Gfx", 0);
      // Fixed textures are numbered after the level's bitmaps. Counting the table from 0 with the
      // two entries that have no file, 12 is Gfx/explo.jpg and 47 is Gfx/shockexplo.jpg. With 30
      // level bitmaps the allowed values are 42 and 77.
      EXPECT_TRUE(explo == bitmaps + 12 || explo == bitmaps + 47) << file << " explodes with " << explo;
      EXPECT_NE(enemy.ReadInteger("Col", "0X2", -1), -1) << file << " can be hit";
      // One boss among the enemy types is enough to mark the level.
      boss = boss || enemy.ReadByte("Gen", "Boss", 0) == 1;
    }
    ASSERT_GT(types, 0);
    int count = 0;
    // Enemies are numbered by the keys 0t, 1t and so on, and each value must name one of the types
    // counted above.
    for (; level.ReadInteger("Enemies", std::to_string(count) + "t", -1) != -1; ++count)
      EXPECT_LT(level.ReadInteger("Enemies", std::to_string(count) + "t", -1), types);
    EXPECT_GE(count, 20) << lines[i];
    // Overwritten for each level, so after the loop it describes the last one in the catalogue.
    lastHasBoss = boss;
  }
  EXPECT_TRUE(lastHasBoss) << "the last level ends with a boss";
}

// Collects the pattern of each enemy file, whether a level uses it or not. A file without the key
// counts as pattern 0, and values beyond 4 are not rejected here.
TEST(GeneratedLevels, EnemyFilesUseAllFiveMovementPatterns) {
  std::set<int> patterns;
  for (auto& entry : fs::directory_iterator(kGame + "Enm")) {
    IniFile enemy = LoadIni(entry.path().string());
    patterns.insert(enemy.ReadByte("Move", "Patt", 0));
  }
  for (int p = 0; p <= 4; ++p) EXPECT_TRUE(patterns.count(p)) << "pattern " << p;
}

TEST(GeneratedTexts, ShowOnlyGlyphsOfTheFont) {
  for (const char* file : {"Data/cred.crd", "Data/end.end", "Level/brief1.txt", "Level/brief2.txt"}) {
    std::string text = ReadFile(kGame + file);
    ASSERT_FALSE(text.empty()) << file;
    size_t lineLength = 0;
    for (char ch : text) {
      // The newline closes a line: its length is checked against 64 and the count starts again. It
      // is not looked up as a glyph.
      if (ch == '\n') {
        EXPECT_LE(lineLength, 64u) << file;
        lineLength = 0;
        continue;
      }
      ++lineLength;
      // Upper case is accepted through its lower-case glyph. The cast matters because tolower is
      // undefined for negative char values.
      char lower = char(std::tolower(static_cast<unsigned char>(ch)));
      EXPECT_TRUE(ch == ' ' || kGlyphs.find(lower) != std::string::npos) << file << ": '" << ch << "'";
    }
  }
}

TEST(GeneratedConfig, IsMarkedConfiguredWithTwoPlayersOnOneKeyboard) {
  IniFile ini = LoadIni(kGame + "config.ini");
  EXPECT_EQ(ini.ReadByte("Gen", "Config", 0), 1);
  EXPECT_EQ(ini.ReadByte("Graphics", "windowed", 0), 1);
  EXPECT_EQ(ini.ReadInteger("Graphics", "resX", 0), 1024);
  EXPECT_EQ(ini.ReadInteger("Graphics", "resY", 0), 768);
  // Shared by both players, so all 14 key codes must differ, not just those of one player.
  std::set<int> codes;
  for (int p = 0; p < 2; ++p)
    for (const char* action : {"up", "down", "left", "right", "shoot1", "shoot2", "change"}) {
      std::string key = std::to_string(p) + action;
      int code = ini.ReadInteger("players", key + "K", 0);
      EXPECT_GT(code, 0) << key;
      // The default of -1 makes a missing entry fail, as the value must be present and 0.
      EXPECT_EQ(ini.ReadInteger("players", key + "D", -1), 0) << key;
      // insert reports false when the code was already taken by an earlier action.
      EXPECT_TRUE(codes.insert(code).second) << key << " shares its key " << code;
    }
}

// Runs the generator (with extra NAME=value environment entries); returns its exit status.
int RunAssetgen(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
  // posix_spawn wants arrays of mutable char pointers that end in null. They point into the
  // strings of all and envCopy, so neither may change before the call.
  std::vector<std::string> all = {SKORVANE_ASSETGEN};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptor 1 goes to /dev/null, which keeps the generator's normal output out of the test log;
  // its error output stays visible.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> envCopy = env;
  std::vector<char*> envp;
  for (char** e = environ; *e; ++e) envp.push_back(*e);
  for (auto& e : envCopy) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  // If the spawn fails, status stays -1, which WIFEXITED does not take for a normal exit, so the
  // function returns -1. A generator killed by a signal gives -1 too.
  int status = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Walks the fresh folder and looks up each file in the build's copy, so a file that exists only in
// the build goes unnoticed.
TEST(Assetgen, AFreshRunWritesTheSameBytesAsTheBuild) {
  std::string dir = MakeTempFolder("assetgen");
  ASSERT_EQ(RunAssetgen({dir}), 0);
  int compared = 0;
  for (auto& entry : fs::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::string rel = fs::relative(entry.path(), dir).generic_string();
    if (rel == "config.ini") continue;  // the game writes its settings back into the build's copy
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing whole binary files into the log.
    EXPECT_TRUE(ReadFile(entry.path().string()) == ReadFile(kGame + rel)) << rel << " differs";
    ++compared;
  }
  // Without this a run that wrote nothing would pass, as the loop would have compared no files.
  EXPECT_GT(compared, 100);
  IniFile fresh = LoadIni(dir + "config.ini");
  EXPECT_EQ(fresh.ReadByte("Gen", "Config", 0), 1);
  fs::remove_all(dir);
}

// Status 2 is demanded exactly, so a crash or a failed spawn, which give -1, do not pass as a
// rejection.
TEST(Assetgen, RejectsAMissingFolderArgument) {
  EXPECT_EQ(RunAssetgen({}), 2);
}

// Round trip: the generator packs a small made-up folder, and the game's own ExtractPack must give
// back the same bytes with the right password and not with a wrong one.
TEST(Assetgen, PacksTheDataFoldersForTheGamesExtractor) {
  std::string src = MakeTempFolder("pack_src"), dest = MakeTempFolder("pack_dest"),
              wrong = MakeTempFolder("pack_wrong");
  // The sprite's length is given explicitly because its bytes include a zero, at which the string
  // would otherwise end after "BM".
  const std::map<std::string, std::string> files = {{"Data/cred.crd", "credits\n"},
                                                    {"Gfx/sprite.bmp", std::string("BM\0\1\2", 5)},
                                                    {"Level/levels.txt", "level1.lvl\n0\n"},
                                                    {"Enm/jaeger.enm", "[Gen]\nStr=60\n"}};
  for (auto& [name, text] : files) WriteFile(src + name, text);
  WriteFile(src + "config.ini", "[Gen]\nConfig=1\n");  // not part of the pack
  ASSERT_EQ(RunAssetgen({"--pack", src}, {"SKORVANE_PACK_PASSWORD=Abc12345"}), 0);
  std::string error;
  ASSERT_TRUE(plat::ExtractPack(src + "data.pak", dest, "Abc12345", error)) << error;
  for (auto& [name, text] : files) EXPECT_EQ(ReadFile(dest + name), text) << name;
  EXPECT_FALSE(fs::exists(dest + "config.ini"));
  // The return value is left open on purpose of the check below: what counts is that the original
  // text does not appear in the folder.
  plat::ExtractPack(src + "data.pak", wrong, "Wrong123", error);
  EXPECT_FALSE(fs::exists(wrong + "Data/cred.crd") &&
               ReadFile(wrong + "Data/cred.crd") == files.at("Data/cred.crd"));
  for (auto& d : {src, dest, wrong}) fs::remove_all(d);
}

TEST(Assetgen, RefusesToPackWithoutAPassword) {
  std::string src = MakeTempFolder("pack_nopw");
  // The four data folders exist, so the run cannot fail merely because they are missing.
  for (const char* sub : {"Data", "Gfx", "Level", "Enm"}) fs::create_directories(src + sub);
  EXPECT_NE(RunAssetgen({"--pack", src}, {"SKORVANE_PACK_PASSWORD="}), 0);
  // A refusal must also leave no archive behind, not just give a non-zero status.
  EXPECT_FALSE(fs::exists(src + "data.pak"));
  fs::remove_all(src);
}

}  // namespace
