#include "support/level_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

LevelFixture::LevelFixture(const std::string& name) : dir_(MakeTempFolder(name)) {
  CopyGameFolder(dir_);
  namespace fs = std::filesystem;
  if (!fs::exists(dir_ + "config.ini")) WriteFile(dir_ + "config.ini", "[Gen]\r\nConfig=1\r\n");
  if (!fs::exists(dir_ + "Data/cred.crd")) WriteFile(dir_ + "Data/cred.crd", "Credits\r\n");
  if (!fs::exists(dir_ + "Data/end.end")) WriteFile(dir_ + "Data/end.end", "Ende\r\n");
  // Ship lights: 42 light points and one engine point.
  for (const char* name : {"Data/lights0.row", "Data/lights1.row"}) {
    if (!fs::exists(dir_ + name)) WriteFile(dir_ + name, std::string(86, '\x05'));
  }
}

void LevelFixture::Catalogue(const std::vector<std::string>& files) {
  std::string text;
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
  int last = 0;
  std::vector<std::string> args = {"--program-folder", dir_, "--null-device", "--level", std::to_string(k)};
  for (int f : frames) {
    args.push_back("--state");
    args.push_back(std::to_string(f) + ":" + dir_ + "state" + std::to_string(f) + ".json");
    last = std::max(last, f);
  }
  args.push_back("--frames");
  args.push_back(std::to_string(last));
  args.insert(args.end(), extra.begin(), extra.end());
  this->last = RunSim(args);
  std::map<int, Json> states;
  EXPECT_EQ(this->last.exitCode, 0) << this->last.stderrText;
  if (this->last.exitCode != 0) return states;
  for (int f : frames) states[f] = ReadState(dir_ + "state" + std::to_string(f) + ".json");
  return states;
}

std::string Ini(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}
