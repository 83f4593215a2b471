// The game started on a data pack with hostile entries: the harness runs until the start-up is
// done, the test looks at the extraction folder while it exists, then ends the run with SIGTERM.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "base/text.h"
#include "platform/pack.h"
#include "shell/startup.h"
#include "support/folder_listing.h"
#include "support/running_program.h"
#include "support/sim_runner.h"
#include "support/zip_builder.h"

namespace fs = std::filesystem;

namespace {

// Sets only the name and data; kind, encrypt, store and zeros keep their defaults until a case
// overrides them.
ZipEntry File(const std::string& name, const std::string& data) {
  ZipEntry e;
  e.name = name;
  e.data = data;
  return e;
}

struct PackRunCase {
  const char* name;
  std::vector<ZipEntry> entries;  // after the game's own data
  // Files expected in the extraction folder besides the game's own, by path as extracted:
  // data/Neu.txt is expected as Data/Neu.txt.
  std::map<std::string, std::string> extra;
  // Each fragment must occur somewhere in the log; their order is not checked.
  std::vector<std::string> logged;
  std::string damaged;  // an entry whose stored bytes get one byte flipped
  int exitCode = 0;     // 3: the start-up must stop (a file it needs was removed)
};

std::vector<PackRunCase> Cases() {
  std::vector<PackRunCase> cases;
  // The returned reference points into the vector, so it holds only until the next add; the case
  // that keeps one is therefore the last.
  auto add = [&](const char* name, std::vector<ZipEntry> entries, std::map<std::string, std::string> extra,
                 std::vector<std::string> logged) -> PackRunCase& {
    PackRunCase c;
    c.name = name;
    c.entries = std::move(entries);
    c.extra = std::move(extra);
    c.logged = std::move(logged);
    cases.push_back(c);
    return cases.back();
  };
  // "@ROOT@" stands for the test's own folder: an absolute name that would land beside the program.
  add("AbsoluteNames", {File("@ROOT@/outside_abs.txt", "x"), File("\\outside_abs2.txt", "x")}, {},
      {"(absoluter Pfad): @ROOT@/outside_abs.txt"});
  add("DriveLetters", {File("C:/outside.txt", "x"), File("Data/font.bmp:strom", "x")}, {},
      {"(Laufwerksangabe): C:/outside.txt"});
  add("DotDot",
      {File("../outside1.txt", "x"), File("Data/../../outside2.txt", "x"), File("..\\outside3.txt", "x"),
       File("Level\\..\\..\\..\\outside4.txt", "x")},
      {}, {"('..' im Pfad): ../outside1.txt", "Level\\..\\..\\..\\outside4.txt"});
  // The link must be refused and Data/link become a plain folder. Were it followed, ../../.. from
  // prog/tmpNNNNN/Data would lead to the test's root and outside.txt would land there.
  ZipEntry link = File("Data/link", "../../..");
  link.kind = ZipEntry::Link;
  link.encrypt = false;
  add("Links", {link, File("Data/link/outside.txt", "drin")}, {{"Data/link/outside.txt", "drin"}},
      {"(Verknüpfung): Data/link"});
  add("DeviceNames", {File("Data/CON", "x"), File("Level/nul.txt", "x"), File("Gfx/COM1.bmp", "x")}, {},
      {"(Gerätename): Data/CON", "Level/nul.txt", "Gfx/COM1.bmp"});
  // The duplicates would replace files the start-up needs with junk.
  add("NamesEqualWithoutRegardToCase",
      {File("DATA/FONT.BMP", "kein Bild"), File("level/LEVELS.txt", "kaputt"), File("data/Neu.txt", "neu")},
      {{"Data/Neu.txt", "neu"}}, {"(doppelter Name): DATA/FONT.BMP", "(doppelter Name): level/LEVELS.txt"});
  ZipEntry bomb = File("Data/riesig.bin", "");
  // One byte past 256 MiB: 268435456 + 1 zeros.
  bomb.zeros = (uint64_t{256} << 20) + 1;
  add("EntryOverTheLimit", {bomb}, {}, {"(zu groß): Data/riesig.bin"});
  ZipEntry plain = File("Data/extra.txt", std::string(3000, 'e'));
  // Unencrypted and uncompressed, the flipped byte goes straight into the content, so the checksum
  // is what catches it.
  plain.encrypt = false;
  plain.store = true;
  add("DamagedEntryNobodyNeeds", {plain}, {}, {"entfernt (CRC error): Data/extra.txt"}).damaged =
      "Data/extra.txt";
  add("DotNamesAndOurMarker",
      {File(".geheim/schluessel.txt", "k"), File("Data/.versteckt", "v"),
       File(".skorvane-entpackt", "fremd")},
      {{".geheim/schluessel.txt", "k"}, {"Data/.versteckt", "v"}}, {"(File exists): .skorvane-entpackt"});
  // Two fragments leave the reason between the brackets open; only the removal and the entry's
  // name are fixed.
  PackRunCase& needed = add("DamagedEntryTheStartUpNeeds", {}, {}, {"entfernt (", "): Data/lights0.row"});
  needed.damaged = "Data/lights0.row";
  needed.exitCode = 3;
  return cases;
}

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const PackRunCase& c, std::ostream* os) {
  *os << c.name;
}

class PackedStart : public testing::TestWithParam<PackRunCase> {};

// The whole name must match: tmp99999 does, tmp123 and tmp123456 do not. The form alone says
// nothing of whose folder it is.
bool IsExtractName(const std::string& n) {
  return std::regex_match(n, std::regex("tmp[0-9]{5}"));
}

std::vector<std::string> ExtractFolders(const std::string& prog) {
  std::vector<std::string> out;
  for (auto& e : fs::directory_iterator(prog))
    if (IsExtractName(e.path().filename().string())) out.push_back(e.path().filename().string());
  return out;
}

// Searches from the start again after each replacement, so the new text must not contain the one
// replaced, or the loop would not end.
std::string Replace(std::string s, const std::string& what, const std::string& with) {
  for (size_t at; (at = s.find(what)) != std::string::npos;) s.replace(at, what.size(), with);
  return s;
}

}  // namespace

TEST_P(PackedStart, StartsFromTheGoodEntriesLeavesNothingOutsideAndNoFolderAfterTheEnd) {
  PackRunCase c = GetParam();
  const std::string root = MakeTempFolder("packed");
  const std::string prog = root + "prog/";
  WriteFile(root + "outside/keep.txt", "keep");
  // The root ends in a slash and the placeholder is followed by one, so the last character is cut
  // to avoid a double slash.
  for (ZipEntry& e : c.entries) e.name = Replace(e.name, "@ROOT@", root.substr(0, root.size() - 1));
  ASSERT_EQ(WritePackedProgramFolder(prog, c.entries, PackPassword()), "");
  std::map<std::string, std::string> expected = c.extra;
  for (const ZipEntry& e : GameDataEntries(SKORVANE_GAME_DIR)) expected[e.name] = e.data;
  if (c.exitCode != 0) expected.erase(c.damaged);
  if (!c.damaged.empty()) {
    // The byte is flipped in the finished pack, so the checksum stored there still belongs to the
    // undamaged data.
    ASSERT_TRUE(CorruptEntryData(prog + "data.pak", c.damaged, 40));
  }

  // What a killed run leaves: a marked folder nobody holds, with a link out and a dot name. And a
  // folder of the same form that is not ours.
  std::string stale, error;
  ASSERT_TRUE(plat::CreateExtractFolder(
      prog, [] { return std::string("tmp99999"); }, stale, error))
      << error;
  WriteFile(stale + "Data/font.bmp", "klar");
  WriteFile(stale + ".geheim", "klar");
  // Removing the stale folder must delete this link and not what it points to; outside/keep.txt is
  // checked for that at the end.
  fs::create_directory_symlink(root + "outside", stale + "Data/aussen");
  plat::ReleaseExtractFolder();
  WriteFile(prog + "tmp88888/fremd.txt", "bleibt");
  // Taken without the stale folder, since the start is expected to remove it.
  std::set<std::string> before = Listing(root, "prog/tmp99999");

  RunningProgram sim({SKORVANE_SIM, "--program-folder", prog, "--null-device", "--frames", "0"});
  ASSERT_TRUE(sim.started());
  // Not asserted yet, because a case with a damaged needed file must never reach this text.
  bool started = sim.WaitForText(prog + "skorvane.log", "wurde gestartet");
  std::string log = ReadFile(prog + "skorvane.log");
  EXPECT_NE(log.find("Verwaister Entpackordner entfernt: tmp99999"), std::string::npos) << log;
  for (const std::string& fragment : c.logged) {
    // The log is in Windows-1252, where the ü of Verknüpfung is one byte instead of the two in
    // this source.
    std::string f = W1252(Replace(fragment, "@ROOT@", root.substr(0, root.size() - 1)));
    EXPECT_NE(log.find(f), std::string::npos) << f << "\n" << log;
  }

  if (c.exitCode == 0) {
    ASSERT_TRUE(started) << sim.stderrText();
    std::vector<std::string> folders = ExtractFolders(prog);
    // The planted foreign folder has the same form of name; what remains must be this run's single
    // folder.
    std::erase(folders, "tmp88888");
    ASSERT_EQ(folders.size(), 1u);
    const std::string ext = prog + folders[0] + "/";
    // Compared inside EXPECT_TRUE so that a mismatch doesn't print the contents of every file.
    EXPECT_TRUE(FilesBelow(ext, {plat::kExtractMarker}) == expected)
        << "the extracted files differ from the good entries";
    std::set<std::string> outside = before;
    outside.insert("prog/skorvane.log");
    EXPECT_EQ(Listing(root, "prog/" + folders[0]), outside);
    EXPECT_EQ(sim.Stop(SIGTERM), 0) << sim.stderrText();
  } else {
    EXPECT_FALSE(started);
    // A program that has already ended reports its own code, 3 here; one still running would be
    // killed and give 128 + SIGKILL = 137.
    EXPECT_EQ(sim.Stop(SIGKILL), c.exitCode) << sim.stderrText();
    EXPECT_NE(sim.stderrText().find("lights0.row"), std::string::npos) << sim.stderrText();
  }

  EXPECT_EQ(ExtractFolders(prog), std::vector<std::string>{"tmp88888"})
      << "an extraction folder outlived the run";
  EXPECT_EQ(ReadFile(prog + "tmp88888/fremd.txt"), "bleibt");
  EXPECT_EQ(ReadFile(root + "outside/keep.txt"), "keep");
  std::set<std::string> after = before;
  after.insert("prog/skorvane.log");
  // Only a run that got through the start-up writes its saves at shutdown.
  if (c.exitCode == 0) after.insert({"prog/Game.sav", "prog/scores.ini"});
  EXPECT_EQ(Listing(root), after);
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, PackedStart, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<PackRunCase>& info) {
                           return std::string(info.param.name);
                         });
