#include "support/level_fixture.h"

#include <gtest/gtest.h>

namespace {

// Fixed textures the start-up loads, with their frame counts (in load order).
const std::pair<const char*, int> kFixedTextures[] = {
    {"Data/dot.bmp", 1},         {"Data/menubg.jpg", 1},   {"Data/tovatext.jpg", 1},
    {"Data/tovalogo.jpg", 1},    {"Data/light.jpg", 1},    {"Data/sub.jpg", 1},
    {"Data/cursor.jpg", 25},     {"Data/logo.bmp", 1},     {"Data/font.bmp", 49},
    {"Data/buttons.jpg", 2},     {"Data/player.bmp", 21},  {"Data/glow.jpg", 1},
    {"Gfx/explo.jpg", 18},       {"Data/bullet.jpg", 1},   {"Data/glow1.jpg", 1},
    {"Data/flares.jpg", 3},      {"Data/flares1.jpg", 3},  {"Data/spark.jpg", 1},
    {"Data/shockw.jpg", 1},      {"Data/bon_gun.jpg", 20}, {"Data/bon_health.jpg", 20},
    {"Data/bon_rocket.jpg", 20}, {"Data/bar0.jpg", 1},     {"Data/bar1.jpg", 1},
    {"Data/rocket.bmp", 1},      {"Data/diff.bmp", 33},    {"Data/scrollbar.jpg", 2},
    {"Data/arrow.jpg", 20},      {"Data/textfx.jpg", 1},   {"Data/font1.bmp", 10},
    {"Data/gradient.jpg", 1},    {"Data/border.jpg", 1},   {"Data/marker.jpg", 1},
    {"Data/bullet1.jpg", 1},     {"Data/bullet2.jpg", 1},  {"Data/weapicon.jpg", 10},
    {"Data/weapglow.jpg", 1},    {"Data/flash.jpg", 1},    {"Data/scrollbuttons.jpg", 2},
    {"Data/shipsw.bmp", 1},      {"Data/heart.bmp", 1},    {"Data/fire.jpg", 1},
    {"Data/barrow.jpg", 1},      {"Data/player2.bmp", 21}, {"Data/rocketsw.jpg", 1},
    {"Gfx/shockexplo.jpg", 20},  {"Data/check.jpg", 2},    {"Data/bullet3.jpg", 6},
    {"Data/end.jpg", 1},         {"Data/decal.jpg", 1}};

// Writes the lowest byte first, as BMP headers need: 54 becomes 36 00 00 00 in hex.
void Put32(std::string& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A grey 24-bit BMP (the loader reads pictures by their content, whatever the name says).
std::string Bmp(int w, int h) {
  // BMP rows are padded to a multiple of four bytes: a width of 2 needs 6 bytes and takes (6 + 3)
  // & ~3 = 8.
  int row = (w * 3 + 3) & ~3;
  std::string b = "BM";
  Put32(b, static_cast<uint32_t>(54 + row * h));
  Put32(b, 0);
  // The pixels start after the 14-byte file header and the 40-byte info header.
  Put32(b, 54);
  Put32(b, 40);
  Put32(b, static_cast<uint32_t>(w));
  Put32(b, static_cast<uint32_t>(h));
  // Two 16-bit fields in one write: 1 plane in the low half, 24 bits per pixel in the high half.
  Put32(b, 1 | (24 << 16));
  Put32(b, 0);
  Put32(b, static_cast<uint32_t>(row * h));
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, 0);
  Put32(b, 0);
  // Equal bytes in all three channels give the grey; the row padding gets the same byte.
  b.append(static_cast<size_t>(row * h), '\x60');
  return b;
}

}  // namespace

#include <filesystem>

LevelFixture::LevelFixture(const std::string& name) : dir_(MakeTempFolder(name)) {
  CopyGameFolder(dir_);
  namespace fs = std::filesystem;
  // From here on a file is written only if the copied folder lacks it, so real game data is kept.
  if (!fs::exists(dir_ + "config.ini")) WriteFile(dir_ + "config.ini", "[Gen]\r\nConfig=1\r\n");
  if (!fs::exists(dir_ + "Data/cred.crd")) WriteFile(dir_ + "Data/cred.crd", "Credits\r\n");
  if (!fs::exists(dir_ + "Data/end.end")) WriteFile(dir_ + "Data/end.end", "Ende\r\n");
  for (const auto& [file, frames] : kFixedTextures) {
    // Each frame is 2 pixels wide and the frames lie side by side: 49 frames make a picture of 98
    // x 2.
    if (!fs::exists(dir_ + file)) WriteFile(dir_ + file, Bmp(frames * 2, 2));
  }
  // Level bitmap 0: a 4-frame enemy sprite.
  if (!fs::exists(dir_ + "Level/Bitmaps.gfx")) {
    // 8 pixels across for 4 frames, 2 each, matching the 0Cnt=4 written below.
    WriteFile(dir_ + "Gfx/enemy.bmp", Bmp(8, 2));
    WriteFile(dir_ + "Level/Bitmaps.gfx", "[Gfx]\r\n0Bmp=enemy.bmp\r\n0Cnt=4\r\n");
  }
  // Ship lights: 42 light points and one engine point.
  for (const char* name : {"Data/lights0.row", "Data/lights1.row"}) {
    // 86 bytes are two for each of the 43 points.
    if (!fs::exists(dir_ + name)) WriteFile(dir_ + name, std::string(86, '\x05'));
  }
}

void LevelFixture::Catalogue(const std::vector<std::string>& files) {
  std::string text;
  // Each entry takes two lines, the file name and its preview number.
  for (const std::string& f : files) text += f + "\r\n0\r\n";
  WriteFile(dir_ + "Level/levels.txt", text);
}

void LevelFixture::LevelFile(const std::string& file, const std::string& text) {
  WriteFile(dir_ + "Level/" + file, text);
}

void LevelFixture::EnemyFile(const std::string& file, const std::string& text) {
  WriteFile(dir_ + "Enm/" + file, text);
}

std::map<int, Json> LevelFixture::Run(int k, const std::vector<int>& frames,
                                      const std::vector<std::string>& extra) {
  // This local hides the member of the same name; the member is reached through this->last below.
  int last = 0;
  std::vector<std::string> args = {"--program-folder", dir_, "--null-device", "--level", std::to_string(k)};
  for (int f : frames) {
    args.push_back("--state");
    args.push_back(std::to_string(f) + ":" + dir_ + "state" + std::to_string(f) + ".json");
    // The run must reach the highest frame asked for, and frames may come in any order: {30, 10}
    // runs 30 frames.
    last = std::max(last, f);
  }
  args.push_back("--frames");
  args.push_back(std::to_string(last));
  args.insert(args.end(), extra.begin(), extra.end());
  this->last = RunSim(args);
  std::map<int, Json> states;
  EXPECT_EQ(this->last.exitCode, 0) << this->last.stderrText;
  // EXPECT_EQ records the failure but does not stop, so this return keeps the state files of a
  // failed run from being read. The caller then gets an empty map.
  if (this->last.exitCode != 0) return states;
  for (int f : frames) states[f] = ReadState(dir_ + "state" + std::to_string(f) + ".json");
  return states;
}

std::string Ini(const std::vector<std::string>& lines) {
  std::string text;
  // The last line gets its CRLF too, so results can be joined one after the other.
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}
