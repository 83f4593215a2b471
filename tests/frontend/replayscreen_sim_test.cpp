// The replay screen through the harness: the recorded replays listed newest first with their
// fields, a damaged one shown as such while the others still play, deletion after one question,
// a file dropped onto the window, and the run behind a highscore played from the scores screen.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/ini.h"
#include "replay/replay_file.h"
#include "replay/replaylist.h"
#include "shell/savefiles.h"
#include "support/level_fixture.h"
#include "support/sim_runner.h"
#include "world/scores.h"

namespace fs = std::filesystem;

namespace {

treplay Decode(const std::string& path) {
  treplay r;
  std::string why;
  EXPECT_EQ(DecodeReplay(ReadFile(path), r, why), ReplayFault::None) << path << ": " << why;
  return r;
}

void NotFirstRun(const std::string& dir) {
  IniFile ini;
  ASSERT_TRUE(ini.Load(dir + "config.ini"));
  ini.WriteInteger("Gen", "Run", 1);
  ASSERT_TRUE(ini.Save(dir + "config.ini"));
}

// Runs the harness with a script and reads the states after the given frames.
std::map<int, Json> RunScript(const std::string& dir, const std::string& script,
                              const std::vector<int>& frames, std::vector<std::string> extra = {}) {
  WriteFile(dir + "script.txt", script);
  std::vector<std::string> args = {"--program-folder", dir, "--null-device", "--script", dir + "script.txt"};
  int last = 0;
  for (int f : frames) {
    args.push_back("--state");
    args.push_back(std::to_string(f) + ":" + dir + "state" + std::to_string(f) + ".json");
    last = std::max(last, f);
  }
  args.push_back("--frames");
  args.push_back(std::to_string(last));
  args.insert(args.end(), extra.begin(), extra.end());
  SimResult r = RunSim(args);
  std::map<int, Json> states;
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  if (r.exitCode != 0) return states;
  for (int f : frames) states[f] = ReadState(dir + "state" + std::to_string(f) + ".json");
  return states;
}

// The menu's "Wiederholungen" and "Scores" buttons, and the screen's rows (entry row r).
const std::string kOpenReplays = "3 mouse 129 401\n5 button left down\n6 button left up\n";
const std::string kOpenScores = "3 mouse 129 301\n5 button left down\n6 button left up\n";
std::string Click(int frame, int x, int y) {
  return std::to_string(frame) + " mouse " + std::to_string(x) + " " + std::to_string(y) + "\n" +
         std::to_string(frame + 1) + " button left down\n" + std::to_string(frame + 2) + " button left up\n";
}
int RowY(int row) {
  return 90 + 56 * row;
}

class ReplayScreenSim : public testing::Test {
 protected:
  void SetUp() override {
    dir = MakeTempFolder("replay_screen");
    CopyGameFolder(dir);
    NotFirstRun(dir);
    replays = dir + "Replays/";
    fs::create_directories(replays);
  }
  // Level k flown by the pilot for frames frames, recorded into Replays/name with the recording's
  // time set to at (so the order of the list does not hang on the clock).
  treplay Record(int k, int frames, const std::string& name, int64_t at) {
    SimResult rec = RunSim({"--program-folder", dir, "--null-device", "--level", std::to_string(k), "--pilot",
                            "--frames", std::to_string(frames), "--record", replays + name});
    EXPECT_EQ(rec.exitCode, 0) << rec.stderrText;
    treplay r = Decode(replays + name);
    r.recordedAt = at;
    WriteFile(replays + name, EncodeReplay(r));
    return r;
  }
  std::string dir, replays;
};

TEST_F(ReplayScreenSim, ListsTheReplaysNewestFirstDeletesAfterAskingAndPlaysPastADamagedOne) {
  const treplay first = Record(0, 120, "first.skvreplay", 1700000000);
  const treplay second = Record(1, 90, "second.skvreplay", 1700003600);
  // One byte turned over: its digest tells. Written now, it is the newest file of all.
  std::string damaged = ReadFile(replays + "first.skvreplay");
  damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x10);
  WriteFile(replays + "damaged.skvreplay", damaged);
  WriteFile(replays + "notes.txt", "not listed");

  const std::string script = "2 char 32\n" + kOpenReplays +
                             // Row 1's delete asks; the answer yes deletes.
                             Click(10, 920, RowY(1) + 22) + Click(15, 920, RowY(1) + 10) +
                             // The damaged entry plays nothing; the one left does.
                             Click(20, 500, RowY(0) + 20) + Click(25, 500, RowY(1) + 20) + "40 char 27\n";
  auto s = RunScript(dir, script, {8, 13, 18, 24, 30, 42});
  ASSERT_EQ(s.size(), 6u);

  const Json& list = s[8]["replayList"];
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]["file"].str, "damaged.skvreplay");
  EXPECT_FALSE(list[0]["readable"].b);
  const treplay* expected[2] = {&second, &first};
  const char* files[2] = {"second.skvreplay", "first.skvreplay"};
  for (int k = 0; k < 2; ++k) {
    const Json& e = list[static_cast<size_t>(k + 1)];
    const treplay& r = *expected[k];
    EXPECT_EQ(e["file"].str, files[k]);
    EXPECT_TRUE(e["readable"].b) << files[k];
    EXPECT_EQ(e["level"].i(), r.levelIndex) << files[k];
    EXPECT_EQ(e["score"].i(), r.score) << files[k];
    EXPECT_EQ(e["frames"].i(), static_cast<int64_t>(r.frames.size())) << files[k];
    EXPECT_EQ(e["date"].str, ReplayDate(r.recordedAt)) << files[k];
    EXPECT_EQ(e["language"].str, "de") << files[k];
    ASSERT_EQ(e["names"].size(), 1u) << "one player, no highscore: no name";
    EXPECT_EQ(e["names"][0].str, "");
  }
  EXPECT_EQ(list[1]["level"].i(), 1);
  EXPECT_GT(list[1]["score"].i() + list[2]["score"].i(), 0) << "the pilot scores";

  EXPECT_EQ(s[13]["replayList"].size(), 3u) << "the first click only asks";
  ASSERT_EQ(s[18]["replayList"].size(), 2u);
  EXPECT_EQ(s[18]["replayList"][1]["file"].str, "first.skvreplay");
  EXPECT_FALSE(s[24]["replayPlaying"].b) << "an unreadable replay does not play";
  EXPECT_TRUE(s[30]["replayPlaying"].b);
  EXPECT_FALSE(s[30]["menuActive"].b);
  EXPECT_EQ(s[30]["levelIndex"].i(), 0);
  // Escape: back on the list, the player's own level index again.
  EXPECT_FALSE(s[42]["replayPlaying"].b);
  EXPECT_TRUE(s[42]["menuActive"].b);
  EXPECT_EQ(s[42]["replayList"].size(), 2u);

  EXPECT_FALSE(fs::exists(replays + "second.skvreplay"));
  EXPECT_TRUE(fs::exists(replays + "first.skvreplay"));
  EXPECT_TRUE(fs::exists(replays + "damaged.skvreplay"));
  EXPECT_EQ(ReadFile(replays + "notes.txt"), "not listed");
}

// Deleting a link removes the link: the file it points to, outside the folder, stays.
TEST_F(ReplayScreenSim, DeletingALinkLeavesItsTargetAlone) {
  Record(0, 60, "kept.skvreplay", 1700000000);
  const std::string outside = MakeTempFolder("outside");
  fs::rename(replays + "kept.skvreplay", outside + "kept.skvreplay");
  fs::create_symlink(outside + "kept.skvreplay", replays + "link.skvreplay");
  auto s = RunScript(
      dir, "2 char 32\n" + kOpenReplays + Click(10, 920, RowY(0) + 22) + Click(15, 920, RowY(0) + 10),
      {8, 20});
  ASSERT_EQ(s.size(), 2u);
  ASSERT_EQ(s[8]["replayList"].size(), 1u);
  EXPECT_TRUE(s[8]["replayList"][0]["readable"].b);
  EXPECT_EQ(s[20]["replayList"].size(), 0u);
  EXPECT_FALSE(fs::exists(fs::symlink_status(replays + "link.skvreplay")));
  EXPECT_TRUE(fs::exists(outside + "kept.skvreplay"));
}

// A replay dropped onto the window plays as if chosen on the screen, Escape leads to the list;
// a file that is no replay plays nothing; in a running level a drop is left alone.
TEST_F(ReplayScreenSim, ADroppedFilePlaysFromTheMenuButNotIntoARunningLevel) {
  const treplay r = Record(1, 80, "shared.skvreplay", 1700000000);
  const std::string file = MakeTempFolder("downloads") + "a shared run.skvreplay";
  fs::rename(replays + "shared.skvreplay", file);
  auto s = RunScript(dir, "2 char 32\n5 drop " + file + "\n20 char 27\n25 drop " + dir + "config.ini\n",
                     {4, 8, 22, 28});
  ASSERT_EQ(s.size(), 4u);
  EXPECT_FALSE(s[4]["replayPlaying"].b);
  EXPECT_TRUE(s[8]["replayPlaying"].b);
  EXPECT_EQ(s[8]["levelIndex"].i(), r.levelIndex);
  EXPECT_EQ(s[8]["replaySpeed"].d(), 1);
  EXPECT_FALSE(s[22]["replayPlaying"].b);
  EXPECT_TRUE(s[22]["menuActive"].b);
  EXPECT_EQ(s[22]["levelIndex"].i(), 0) << "the player's own level index is back";
  EXPECT_FALSE(s[28]["replayPlaying"].b);
  EXPECT_TRUE(s[28]["menuActive"].b);

  auto inLevel = RunScript(dir, "5 drop " + file + "\n", {8}, {"--level", "0"});
  ASSERT_EQ(inLevel.size(), 1u);
  EXPECT_FALSE(inLevel[8]["replayPlaying"].b);
  EXPECT_FALSE(inLevel[8]["menuActive"].b);
  EXPECT_EQ(inLevel[8]["levelIndex"].i(), 0);
}

// A game over with a score that enters the table: the name typed links the entry to the level's
// replay in a file beside scores.ini (which keeps its own format); the scores screen plays it.
TEST(HighscoreReplay, TheRunBehindAHighscorePlaysFromTheScoresScreen) {
  LevelFixture fx("hsreplay");
  fx.EnemyFile("still.enm", Ini({"[Gen]", "Str=10", "[Move]", "Patt=9"}));
  // A short level whose kill limit can't be met: the mission fails and the ships explode.
  fx.LevelFile("fail.lvl",
               "[General]\r\nSpeed=20\r\nLength=200\r\nkilllimit=1\r\n[Bg]\r\n0IMG=0\r\n0Speed=2\r\n"
               "[EnemyCFG]\r\n0=still.enm\r\n[Enemies]\r\n0t=0\r\n0x=500\r\n0y=900000\r\n");
  fx.Catalogue({"fail.lvl"});
  std::string scores;
  for (int32_t s = -1; s < 9; ++s) {
    scores.push_back(0);
    for (int i = 0; i < 4; ++i)
      scores.push_back(static_cast<char>((static_cast<uint32_t>(s) >> (8 * i)) & 0xFF));
  }
  WriteFile(fx.dir() + "scores.ini", scores);
  NotFirstRun(fx.dir());
  fs::create_directories(fx.dir() + "Replays");
  WriteFile(fx.dir() + "typing.txt", "200 char 97\n200 char 99\n200 char 101\n203 char 13\n");
  auto s =
      fx.Run(0, {204}, {"--script", fx.dir() + "typing.txt", "--record", fx.dir() + "Replays/run.skvreplay"});
  ASSERT_EQ(s.size(), 1u);
  ASSERT_EQ(s[204]["highscores"][0]["name"].str, "ace");

  // scores.ini as it always was: ten entries of length, scrambled name and score.
  const std::string written = ReadFile(fx.dir() + "scores.ini");
  EXPECT_EQ(written.size(), 10u * 5 + 3);
  ReadSaveFiles(fx.dir());
  EXPECT_EQ(highscores[0].name, "ace");
  EXPECT_EQ(highscoreReplays[0].file, "run.skvreplay");
  EXPECT_EQ(highscoreReplays[0].player, 0);
  EXPECT_EQ(highscoreReplays[1].file, "");
  DefaultHighscores();
  levelReached = 0;

  auto list = RunScript(fx.dir(), "2 char 32\n" + kOpenReplays, {8});
  ASSERT_EQ(list.size(), 1u);
  ASSERT_EQ(list[8]["replayList"].size(), 1u);
  EXPECT_EQ(list[8]["replayList"][0]["names"][0].str, "ace") << "the name typed for its highscore";

  // Entry 0 is the lowest, drawn at y 300.
  auto watch =
      RunScript(fx.dir(), "2 char 32\n" + kOpenScores + Click(10, 600, 310) + "30 char 27\n", {9, 16, 32});
  ASSERT_EQ(watch.size(), 3u);
  EXPECT_TRUE(watch[9]["screens"]["scores"].b);
  EXPECT_TRUE(watch[16]["replayPlaying"].b);
  EXPECT_FALSE(watch[16]["menuActive"].b);
  EXPECT_FALSE(watch[32]["replayPlaying"].b);
  EXPECT_TRUE(watch[32]["screens"]["scores"].b) << "back where it was chosen";
}

}  // namespace
