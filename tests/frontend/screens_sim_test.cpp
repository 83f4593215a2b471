// The menu screens clicked through in the harness: scripted mouse and keys on the bundled game,
// state dumps between the clicks and the files the shutdown writes.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <sstream>

#include "support/sim_runner.h"

namespace {

// Script lines: a click is the button going down in one frame and up in the next.
class Script {
 public:
  Script& Click(int frame, int x, int y) {
    s_ << frame << " mouse " << x << " " << y << "\n"
       << frame << " button left down\n"
       << frame + 1 << " button left up\n";
    return *this;
  }
  Script& Line(const std::string& line) {
    s_ << line << "\n";
    return *this;
  }
  std::string str() const { return s_.str(); }

 private:
  std::stringstream s_;
};

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Buttons of the main menu, clicked in their middle.
constexpr int kOptions[2] = {100, 350};
constexpr int kControls[2] = {100, 250};
constexpr int kSetup[2] = {100, 200};
constexpr int kScores[2] = {100, 300};
constexpr int kLevels[2] = {100, 100};
constexpr int kBack[2] = {900, 720};
constexpr int kShip1[2] = {800, 300};

class ScreensSim : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(std::string(SKORVANE_GAME_DIR) + "/Level/levels.txt"))
      GTEST_SKIP() << "the generated game data is not in " << SKORVANE_GAME_DIR;
    dir = MakeTempFolder("screens");
    CopyGameFolder(dir);
    // The run marker lets a key skip the intro.
    std::string cfg = ReadFile(dir + "config.ini");
    size_t at = cfg.find("Run=0");
    ASSERT_NE(at, std::string::npos);
    cfg.replace(at, 5, "Run=1");
    WriteFile(dir + "config.ini", cfg);
  }
  void TearDown() override {
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }

  // Runs the script (the intro skipped in frame 1) and returns the state after each frame asked.
  std::map<int, Json> Run(const Script& script, int frames, const std::vector<int>& at,
                          const std::vector<std::string>& extra = {}) {
    WriteFile(dir + "run.script", "1 char 32\n" + script.str());
    std::vector<std::string> args = {"--program-folder",     dir,        "--null-device",    "--frames",
                                     std::to_string(frames), "--script", dir + "run.script", "--audio-log",
                                     dir + "audio.jsonl"};
    args.insert(args.end(), extra.begin(), extra.end());
    for (int f : at) {
      args.push_back("--state");
      args.push_back(std::to_string(f) + ":" + dir + "s" + std::to_string(f) + ".json");
    }
    SimResult r = RunSim(args);
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    std::map<int, Json> out;
    for (int f : at) out[f] = ReadState(dir + "s" + std::to_string(f) + ".json");
    return out;
  }

  static std::vector<bool> Ticks(const Json& s) {
    std::vector<bool> out;
    for (const Json& b : s["optionBoxes"].arr) out.push_back(b["ticked"].b);
    return out;
  }
  static std::string Binding(const Json& s, int row) {
    const Json& r = s["keyRows"][static_cast<size_t>(row)];
    return std::to_string(r["code"].i()) + "-" + std::to_string(r["device"].i());
  }

  std::string dir;
};

TEST_F(ScreensSim, OptionsControlsAndSetupAreClickedThroughAndWrittenAtShutdown) {
  Script s;
  // Options: the bundled configuration has medium density and music on.
  s.Click(10, kOptions[0], kOptions[1]);
  s.Click(12, 910, 100 + 30 * 8 + 10);   // "Hohe Partikeldichte"
  s.Click(14, 910, 100 + 30 * 8 + 10);   // again: stays ticked
  s.Click(16, 950, 100 + 30 * 6 + 10);   // right of "Niedrige Partikeldichte": nothing
  s.Click(18, 910, 100 + 30 * 10 + 10);  // "Musik" off
  s.Click(20, kBack[0], kBack[1]);
  // Controls: row 0 takes the space key; Escape leaves row 1 as it was.
  s.Click(24, kControls[0], kControls[1]);
  s.Click(26, 870, 80 + 15);
  s.Line("28 key 57 down").Line("29 key 57 up");
  s.Click(30, 870, 120 + 15);
  s.Line("32 key 1 down").Line("33 key 1 up");
  // Player setup: player 1's difficulty knob (slider value 9 at x 636) dragged to both ends.
  s.Click(36, kSetup[0], kSetup[1]);
  s.Line("38 mouse 650 245").Line("38 button left down");
  int f = 39;
  for (int x = 670; x <= 900; x += 20) s.Line(std::to_string(f++) + " mouse " + std::to_string(x) + " 245");
  const int rightEnd = f;  // 51
  for (int x = 880; x >= 400; x -= 20) s.Line(std::to_string(f++) + " mouse " + std::to_string(x) + " 245");
  const int leftEnd = f;  // 76
  s.Line(std::to_string(f) + " button left up");
  s.Click(80, kShip1[0], kShip1[1]);  // "Wechseln": player 1 flies the second ship type
  s.Click(84, kBack[0], kBack[1]);

  std::map<int, Json> st =
      Run(s, 90, {11, 13, 15, 17, 18, 19, 21, 23, 27, 29, 31, 34, rightEnd, leftEnd, 81, 86});
  ASSERT_FALSE(HasFailure());

  EXPECT_TRUE(st[11]["screens"]["options"].b);
  EXPECT_EQ(Ticks(st[11])[7], true);
  std::vector<bool> high = {false, false, true};
  for (int frame : {13, 15, 17}) {
    std::vector<bool> t = Ticks(st[frame]);
    EXPECT_EQ(std::vector<bool>(t.begin() + 6, t.begin() + 9), high) << "frame " << frame;
  }
  EXPECT_EQ(st[15]["config"]["PartDens"].i(), 1);
  EXPECT_EQ(Ticks(st[17]), Ticks(st[15])) << "a click right of a box toggles nothing";
  EXPECT_FALSE(Ticks(st[18])[10]);
  EXPECT_EQ(st[18]["config"]["music"].i(), 1) << "copied from the next frame on";
  EXPECT_EQ(st[19]["config"]["music"].i(), 0);
  // The menu's music step ran before the copy in frame 19, so the music stops in frame 20.
  int firstStop = -1;
  for (const Json& c : ParseJsonLines(ReadFile(dir + "audio.jsonl")))
    if (c["call"].str == "StopMusic" && firstStop < 0) firstStop = static_cast<int>(c["frame"].i());
  EXPECT_EQ(firstStop, 20);

  // "Zurueck" closes the screen, then hides itself.
  EXPECT_FALSE(st[21]["screens"]["options"].b);
  EXPECT_FALSE(st[23]["menuItems"][4]["visible"].b);

  EXPECT_TRUE(st[27]["screens"]["controls"].b);
  EXPECT_EQ(st[27]["captureRow"].i(), 0);
  EXPECT_EQ(st[29]["captureRow"].i(), -1);
  EXPECT_EQ(Binding(st[29], 0), "57-0");
  EXPECT_EQ(st[31]["captureRow"].i(), 1);
  EXPECT_EQ(st[34]["captureRow"].i(), -1);
  EXPECT_EQ(Binding(st[34], 1), "208-0");

  EXPECT_TRUE(st[rightEnd]["screens"]["setup"].b);
  EXPECT_EQ(st[rightEnd]["sliders"][3]["value"].d(), 18);
  EXPECT_EQ(st[rightEnd]["players"][0]["diff"].d(), 10);
  EXPECT_EQ(st[leftEnd]["sliders"][3]["value"].d(), 0);
  EXPECT_DOUBLE_EQ(st[leftEnd]["players"][0]["diff"].d(), 0.1);
  EXPECT_EQ(st[leftEnd]["players"][1]["diff"].d(), 1.0) << "player 2 untouched";
  EXPECT_EQ(st[81]["players"][0]["shipindex"].i(), 1);
  EXPECT_EQ(st[86]["players"][1]["shipindex"].i(), st[11]["players"][1]["shipindex"].i());

  // Keys already in the file keep their spelling there (names match without regard to case).
  std::string cfg = Lower(ReadFile(dir + "config.ini"));
  for (const char* line : {"partdens=1\r\n", "music=0\r\n", "0upk=57\r\n", "0upd=0\r\n", "0downk=208\r\n",
                           "0diff=0.1\r\n", "0shipindex=1\r\n", "1diff=1\r\n"})
    EXPECT_NE(cfg.find(line), std::string::npos) << line << " in\n" << cfg;
}

TEST_F(ScreensSim, ScoresAndLevelSelection) {
  // Levels 0 and 1 reached before; 2 and 3 are locked.
  WriteFile(dir + "Game.sav", std::string(1, '\1'));
  Script s;
  s.Click(10, kScores[0], kScores[1]);
  s.Click(14, kLevels[0], kLevels[1]);
  s.Click(16, 270 + 180 * 2 + 80, 30 + 60);  // level 2: locked
  s.Click(18, 270 + 80, 30 + 60);            // level 0
  std::map<int, Json> st = Run(s, 24, {11, 15, 17, 19});
  ASSERT_FALSE(HasFailure());
  EXPECT_TRUE(st[11]["screens"]["scores"].b);
  EXPECT_TRUE(st[15]["screens"]["level"].b);
  EXPECT_FALSE(st[15]["screens"]["scores"].b);
  EXPECT_EQ(st[15]["levelReached"].i(), 1);
  EXPECT_FALSE(st[17]["briefingActive"].b) << "a locked level ignores the click";
  EXPECT_TRUE(st[19]["briefingActive"].b);
  EXPECT_TRUE(st[19]["menuActive"].b);
  EXPECT_EQ(st[19]["levelIndex"].i(), 0);
  EXPECT_EQ(ReadFile(dir + "Game.sav"), std::string(1, '\1')) << "the level reached stays";
}

// The frame of the click on an open level loads it and still draws the whole grid: every border
// and preview in order, the clicked level's preview and all after it on the loading screen's
// cleared buffer.
TEST_F(ScreensSim, ClickFrameOfAnOpenLevelDrawsTheWholeGrid) {
  WriteFile(dir + "Game.sav", std::string(1, '\1'));
  Script s;
  s.Click(10, kLevels[0], kLevels[1]);
  s.Click(14, 270 + 180 + 80, 30 + 60);  // level 1
  std::map<int, Json> st = Run(s, 14, {13, 14}, {"--draw-log", "14:" + dir + "click.jsonl"});
  ASSERT_FALSE(HasFailure());
  ASSERT_TRUE(st[13]["screens"]["level"].b);
  EXPECT_TRUE(st[14]["briefingActive"].b);
  EXPECT_EQ(st[14]["levelIndex"].i(), 1);
  const Json& previews = st[13]["levelPreviews"];
  const size_t levels = previews.size();
  ASSERT_GE(levels, 3u) << "the bundled catalogue has levels after the clicked one";

  // Depth 20 is the grid's own; the loading text is drawn at depth 0 and y 354.
  std::vector<Json> grid;
  long loadingAfter = -1;  // grid calls before the loading text
  for (const Json& c : ParseJsonLines(ReadFile(dir + "click.jsonl"))) {
    if (c["texture"].str == "font.bmp" && c["depth"].i() == 0 && c["y"].d() == 354 && loadingAfter < 0)
      loadingAfter = static_cast<long>(grid.size());
    if (c["depth"].i() == 20) grid.push_back(c);
  }
  ASSERT_EQ(grid.size(), 2 * levels);
  EXPECT_EQ(loadingAfter, 3) << "border 0, preview 0, border 1, then the load";
  for (size_t j = 0; j < levels; ++j) {
    SCOPED_TRACE(j);
    const double c = static_cast<double>(j % 4), r = static_cast<double>(j / 4);
    const Json& border = grid[2 * j];
    EXPECT_EQ(border["texture"].str, "border.jpg");
    EXPECT_EQ(border["x"].d(), 350 + 180 * c);
    EXPECT_EQ(border["y"].d(), 90 + 150 * r);
    EXPECT_EQ(border["intensity"].i(), j == 1 ? 255 : 100);
    const Json& preview = grid[2 * j + 1];
    EXPECT_EQ(preview["index"].i(), previews[j].i());
    EXPECT_EQ(preview["x"].d(), 270 + 180 * c);
    EXPECT_EQ(preview["y"].d(), 30 + 150 * r);
    EXPECT_EQ(preview["color"].str, j > 1 ? "#FFFF8080" : "#FFFFFFFF");
  }
}

}  // namespace
