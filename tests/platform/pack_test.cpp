/*
 * Packs hand-made ZIP entries, well-formed and hostile, into archives and checks what
 * plat::ExtractPack leaves on disk and writes to its log. The table from Cases() drives one
 * parameterised test: it writes the archive, damages it if asked, makes an extraction folder,
 * extracts, compares files and log, then deletes the folder. Comparing listings of the surrounding
 * folders taken before and after exposes a write that escaped. The remaining tests take the
 * default limits, a wrong password, the name rules, and the creation, deletion and stale clean-up
 * of extraction folders. The hold on a folder's marker is process-wide state, so a test that
 * creates a folder has to release it.
 */
#include "platform/pack.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>

#include <filesystem>
#include <map>
#include <set>

#include "support/folder_listing.h"
#include "support/sim_runner.h"
#include "support/zip_builder.h"

namespace fs = std::filesystem;

namespace {

const std::string kPassword = "geheim12";

ZipEntry File(const std::string& name, const std::string& data) {
  ZipEntry e;
  e.name = name;
  e.data = data;
  return e;
}
// Stored and unencrypted, so a flipped byte reaches the CRC check; compressed or encrypted data
// could fail earlier, in decompression or authentication.
ZipEntry Plain(const std::string& name, const std::string& data) {
  ZipEntry e = File(name, data);
  e.encrypt = false;
  e.store = true;
  return e;
}
// A link entry carries its target path as its data.
ZipEntry Link(const std::string& name, const std::string& target) {
  ZipEntry e = File(name, target);
  e.kind = ZipEntry::Link;
  e.encrypt = false;
  return e;
}

// Members left at their defaults switch their step off: an empty corrupt or understate does no
// damage, and a fileSizeLimit of 0 sets no cap.
struct HostileCase {
  const char* name;
  std::vector<ZipEntry> entries;
  // Files the extraction must leave besides the two good ones, with their bytes.
  std::map<std::string, std::string> extra;
  // Fragments the log must hold.
  std::vector<std::string> logged;
  plat::PackLimits limits;
  // Damage done to the written archive: the entry whose stored bytes get one byte flipped, or
  // whose uncompressed size is written smaller than it is.
  std::string corrupt, understate;
  // Caps the size of files the extraction may write (setrlimit), 0 = none.
  rlim_t fileSizeLimit = 0;
};

plat::PackLimits Limits(uint64_t entryBytes, uint64_t totalBytes, uint64_t entries) {
  plat::PackLimits l;
  l.entryBytes = entryBytes;
  l.totalBytes = totalBytes;
  l.entries = entries;
  return l;
}

std::vector<HostileCase> Cases() {
  const std::string big(200000, 'b');
  std::vector<HostileCase> cases;
  // One case: the hostile entries, the files they may leave, the log fragments they must give.
  auto add = [&](const char* name, std::vector<ZipEntry> entries, std::map<std::string, std::string> extra,
                 std::vector<std::string> logged) -> HostileCase& {
    HostileCase c;
    c.name = name;
    c.entries = std::move(entries);
    c.extra = std::move(extra);
    c.logged = std::move(logged);
    cases.push_back(c);
    // The reference lets a case set one more member in the same statement. The next push_back may
    // move the vector's elements, so it must not be kept beyond that.
    return cases.back();
  };
  add("AbsoluteNames", {File("/abs.txt", "x"), File("\\abs2.txt", "x"), File("//server/share.txt", "x")}, {},
      {"übersprungen (absoluter Pfad): /abs.txt", "\\abs2.txt"});
  add("DriveLetters",
      {File("C:/drive.txt", "x"), File("c:drive2.txt", "x"), File("Data/strom.txt:geheim", "x")}, {},
      {"übersprungen (Laufwerksangabe): C:/drive.txt", "c:drive2.txt", "strom.txt:geheim"});
  // From a/b/c/tmp00001/ the first two names would land in a/b/c/ and the third, which climbs one
  // level further, in a/b/. All three places lie below the listed root.
  add("DotDotWithSlashes",
      {File("../up.txt", "x"), File("Data/../../up2.txt", "x"), File("Data/./../../../up3.txt", "x")}, {},
      {"übersprungen ('..' im Pfad): ../up.txt", "Data/../../up2.txt"});
  add("DotDotWithBackslashes",
      {File("..\\up.txt", "x"), File("Data\\..\\..\\up2.txt", "x"), File("Data/..\\..\\up3.txt", "x")}, {},
      {"übersprungen ('..' im Pfad): ..\\up.txt", "Data\\..\\..\\up2.txt"});
  // The link is skipped, so Data/link becomes an ordinary folder when the second entry needs it,
  // and through.txt is a normal file inside. Had the link been made, the file would have landed in
  // a/b/.
  add("LinksAndFilesThroughThem",
      {Link("Data/link", "../../.."), File("Data/link/through.txt", "drin"), Link("Level/abs", "/etc")},
      {{"Data/link/through.txt", "drin"}}, {"übersprungen (Verknüpfung): Data/link", "Level/abs"});
  // A device name counts in any part of the path, in any case and with any extension, but only as
  // a whole: console.txt merely begins with CON and is extracted.
  add("DeviceNames",
      {File("Data/CON", "x"), File("Data/nul.txt", "x"), File("Level/COM1.lvl", "x"), File("aux/x.txt", "x"),
       File("Data/lpt9", "x"), File("Data/console.txt", "ok")},
      {{"Data/console.txt", "ok"}},
      {"übersprungen (Gerätename): Data/CON", "Data/nul.txt", "Level/COM1.lvl", "aux/x.txt", "Data/lpt9"});
  // The two good entries already hold cred.crd and levels.txt, so the variants in other case are
  // duplicates. data/Extra.txt goes into the existing folder and keeps that folder's first
  // spelling, Data. Data/sub is a file by the time data/SUB/x.txt needs it as a folder.
  add("NamesEqualWithoutRegardToCase",
      {File("DATA/CRED.CRD", "fremd"), File("data/Extra.txt", "dazu"), File("Data/sub", "datei"),
       File("data/SUB/x.txt", "x"), File("level/Levels.TXT", "fremd")},
      {{"Data/Extra.txt", "dazu"}, {"Data/sub", "datei"}},
      {"übersprungen (doppelter Name): DATA/CRED.CRD", "level/Levels.TXT",
       "übersprungen (Name schon als Datei belegt): data/SUB/x.txt"});
  // The 200000 bytes exceed the entry limit of 100000, so the entry is skipped; the small one
  // after it must still come out.
  add("EntryOverItsLimit", {File("Data/big.bin", big), File("Data/small.bin", "klein")},
      {{"Data/small.bin", "klein"}}, {"übersprungen (zu groß): Data/big.bin"})
      .limits = Limits(100000, 1 << 20, 1000);
  // The test writes a size of 1000 over the real 200000. The entry is therefore accepted at first
  // and has to be removed once more data arrives than was claimed.
  add("EntryLargerThanItClaims", {File("Data/liar.bin", big)}, {},
      {"entfernt (größer als angegeben): Data/liar.bin"})
      .understate = "Data/liar.bin";
  // The good entries take 12 + 11 bytes, and a.bin and b.bin bring the sum to 400023. c.bin would
  // make it 600023, over 450000, although each file alone is below the entry limit of 256000.
  add("TotalOverItsLimit", {File("Data/a.bin", big), File("Data/b.bin", big), File("Data/c.bin", big)},
      {{"Data/a.bin", big}, {"Data/b.bin", big}}, {"übersprungen (Grenze für das ganze Pakfile): Data/c.bin"})
      .limits = Limits(256000, 450000, 1000);
  // The two good entries use up the limit of 2, so all four others are dropped and reported
  // together in one line.
  add("EntriesOverTheirLimit",
      {File("Data/1.txt", "1"), File("Data/2.txt", "2"), File("Data/3.txt", "3"), File("Data/4.txt", "4")},
      {}, {"4 Einträge über der Grenze von 2 übersprungen"})
      .limits = Limits(1000, 1000, 2);
  add("CrcFailure", {Plain("Data/crc.txt", "dieser Text wird beschaedigt")}, {},
      {"entfernt (CRC error): Data/crc.txt"})
      .corrupt = "Data/crc.txt";
  // The reason between the brackets is left open; only the text before and after it is matched.
  add("AuthenticationFailure", {File("Data/aes.txt", big)}, {}, {"entfernt (", "): Data/aes.txt"}).corrupt =
      "Data/aes.txt";
  // With files capped at 100000 bytes the write of big.bin breaks off, and the partial file must
  // go. small.bin shows that extraction carries on afterwards.
  add("WriteFailsPartWay", {File("Data/big.bin", big), File("Data/small.bin", "klein")},
      {{"Data/small.bin", "klein"}}, {"entfernt (File too large): Data/big.bin"})
      .fileSizeLimit = 100000;
  // The marker already exists when extraction starts, so an entry of that name must fail instead
  // of replacing it. Other names with a leading dot are ordinary files.
  add("OurMarkerAndDotNames",
      {File(plat::kExtractMarker, "fremd"), File(".geheim/schluessel.txt", "k"),
       File("Data/.versteckt", "v")},
      {{".geheim/schluessel.txt", "k"}, {"Data/.versteckt", "v"}},
      {"übersprungen (File exists): .skorvane-entpackt"});
  // 33 nested folders, a to z and A to G, above the file.
  add("TooDeep",
      {File(std::string("a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p/q/r/s/t/u/v/w/x/y/z/A/B/C/D/E/F/G/tief.txt"), "x")},
      {}, {"übersprungen (zu tief verschachtelt)"});
  return cases;
}

// GoogleTest finds this through the parameter's namespace and prints the case name instead of the
// struct's raw bytes.
void PrintTo(const HostileCase& c, std::ostream* os) {
  *os << c.name;
}

class HostilePack : public testing::TestWithParam<HostileCase> {};

}  // namespace

// Each hostile entry comes after the two good ones; the extraction runs into a real extraction
// folder deep inside the test's folder, so every escape would land somewhere the listing sees.
TEST_P(HostilePack, NothingOutsideNoDuplicateNoDamagedOrOversizedFile) {
  const HostileCase& c = GetParam();
  std::string root = MakeTempFolder("hostile");
  std::string programFolder = root + "a/b/c/";
  fs::create_directories(programFolder);
  // The good entries come first so that they claim their names and their share of the limits
  // before the hostile ones are reached.
  std::vector<ZipEntry> entries = {File("Data/cred.crd", "Dank an alle"),
                                   File("Level/levels.txt", "l1.lvl\r\n0\r\n")};
  entries.insert(entries.end(), c.entries.begin(), c.entries.end());
  std::string pak = programFolder + "data.pak";
  ASSERT_EQ(WriteZip(pak, entries, kPassword), "");
  if (!c.corrupt.empty()) {
    ASSERT_TRUE(CorruptEntryData(pak, c.corrupt, 20));
  }
  if (!c.understate.empty()) {
    ASSERT_TRUE(PatchUncompressedSize(pak, c.understate, 1000));
  }

  std::string folder, error;
  ASSERT_TRUE(plat::CreateExtractFolder(
      programFolder, [] { return std::string("tmp00001"); }, folder, error))
      << error;
  // Taken after the archive and the folder exist and without the extraction folder, so a later
  // difference can only come from the extraction or the deletion.
  std::set<std::string> before = Listing(root, "a/b/c/tmp00001");
  std::vector<std::string> log;
  rlimit saved{};
  if (c.fileSizeLimit) {
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit capped = saved;
    capped.rlim_cur = c.fileSizeLimit;
    // Without this, a write past the cap would raise SIGXFSZ and end the test process; ignored,
    // the write fails with an error instead. Only the soft limit is lowered, so it can be raised
    // again.
    signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &capped);
  }
  bool opened = plat::ExtractPack(
      pak, folder, kPassword, error, [&](const std::string& l) { log.push_back(l); }, c.limits);
  // Limit and signal handling apply to the whole process, so they are restored before the next
  // assertion can leave the test.
  if (c.fileSizeLimit) {
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, SIG_DFL);
  }
  // Rejected or damaged entries do not make the call fail; they show up only in the log.
  ASSERT_TRUE(opened) << error;

  std::map<std::string, std::string> expected = c.extra;
  expected["Data/cred.crd"] = "Dank an alle";
  expected["Level/levels.txt"] = "l1.lvl\r\n0\r\n";
  EXPECT_EQ(FilesBelow(folder, {plat::kExtractMarker}), expected);
  EXPECT_EQ(Listing(root, "a/b/c/tmp00001"), before) << "something was written outside the extraction folder";
  std::string all;
  for (const std::string& l : log) all += l + "\n";
  for (const std::string& fragment : c.logged)
    EXPECT_NE(all.find(fragment), std::string::npos) << fragment << "\n" << all;
  // Each message has to stay on one line, whatever the entry names contain.
  for (const std::string& l : log) EXPECT_EQ(l.find('\n'), std::string::npos);

  EXPECT_TRUE(plat::DeleteFolderTree(folder, error)) << error;
  plat::ReleaseExtractFolder();
  EXPECT_FALSE(fs::exists(programFolder + "tmp00001"));
  // This listing leaves nothing out, so it equals the earlier one only if the extraction folder is
  // gone and its surroundings are unchanged.
  EXPECT_EQ(Listing(root), before);
}

// The case name becomes part of the test name, so it must be unique and made of characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Cases, HostilePack, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<HostileCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(Pack, TheDefaultLimitsAreAQuarterGigabyteAnEntryAGigabyteInAllAndAHundredThousandEntries) {
  plat::PackLimits l;
  EXPECT_EQ(l.entryBytes, 256u * 1024 * 1024);
  EXPECT_EQ(l.totalBytes, 1024u * 1024 * 1024);
  EXPECT_EQ(l.entries, 100000u);
}

TEST(Pack, AWrongPasswordExtractsNothingReadable) {
  std::string dir = MakeTempFolder("pack");
  ASSERT_EQ(WriteZip(dir + "data.pak", {File("Data/cred.crd", "Dank")}, kPassword), "");
  fs::create_directories(dir + "out");
  std::string error;
  std::vector<std::string> log;
  // The archive still opens with the wrong password, so the call succeeds; the failure belongs to
  // the entry and gives one log line. A missing archive, below, makes the call itself fail and
  // fills error.
  ASSERT_TRUE(plat::ExtractPack(dir + "data.pak", dir + "out/", "falsch!!", error,
                                [&](const std::string& l) { log.push_back(l); }));
  EXPECT_FALSE(fs::exists(dir + "out/Data/cred.crd"));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("Data/cred.crd"), std::string::npos);
  EXPECT_FALSE(plat::ExtractPack(dir + "none.pak", dir + "out/", "x", error));
  EXPECT_FALSE(error.empty());
}

TEST(Pack, TheNameRulesSplitOnEitherSeparator) {
  std::vector<std::string> parts;
  // A null result means the name is accepted and parts holds its components, with '.' dropped.
  // Otherwise the result is the reason that appears in the log.
  EXPECT_EQ(plat::RejectEntryName("Data\\sub/./font.bmp", parts), nullptr);
  EXPECT_EQ(parts, (std::vector<std::string>{"Data", "sub", "font.bmp"}));
  EXPECT_STREQ(plat::RejectEntryName("", parts), "leerer Name");
  EXPECT_STREQ(plat::RejectEntryName("./", parts), "leerer Name");
  EXPECT_STREQ(plat::RejectEntryName("Data/..", parts), "'..' im Pfad");
  // The space before the extension does not hide the device name.
  EXPECT_STREQ(plat::RejectEntryName("Data/Con .txt", parts), "Gerätename");
  EXPECT_EQ(plat::RejectEntryName("Data/..x", parts), nullptr) << "only a whole '..' part leaves the folder";
  EXPECT_EQ(plat::RejectEntryName("Data/com10.txt", parts), nullptr);
}

TEST(PackFolder, DeletionTakesDotNamesAndNeverFollowsLinksOut) {
  std::string dir = MakeTempFolder("del");
  WriteFile(dir + "outside/keep.txt", "keep");
  WriteFile(dir + "tmp1/Data/a.txt", "a");
  WriteFile(dir + "tmp1/.hidden", "h");
  WriteFile(dir + "tmp1/.geheim/schluessel", "k");
  fs::create_directory_symlink(dir + "outside", dir + "tmp1/Data/link");
  fs::create_symlink(dir + "outside/keep.txt", dir + "tmp1/filelink");
  std::string error;
  EXPECT_TRUE(plat::DeleteFolderTree(dir + "tmp1/", error)) << error;
  EXPECT_FALSE(fs::exists(dir + "tmp1"));
  // Both links led here, one through its folder and one directly, so the file survives only if the
  // links themselves were removed.
  EXPECT_EQ(ReadFile(dir + "outside/keep.txt"), "keep");
  EXPECT_EQ(Listing(dir), (std::set<std::string>{"outside", "outside/keep.txt"}));

  // A link in the folder's own place is removed itself.
  fs::create_directory_symlink(dir + "outside", dir + "tmp2");
  // No trailing slash here: with one, the path would resolve to the folder the link points to.
  EXPECT_TRUE(plat::DeleteFolderTree(dir + "tmp2", error)) << error;
  EXPECT_FALSE(fs::is_symlink(dir + "tmp2"));
  EXPECT_EQ(ReadFile(dir + "outside/keep.txt"), "keep");
}

TEST(PackFolder, TheNextStartRemovesMarkedFoldersOfDeadRunsOnly) {
  std::string dir = MakeTempFolder("stale");
  // A dead run's folder: marked, the marker not held.
  std::string dead, live, error;
  ASSERT_TRUE(plat::CreateExtractFolder(
      dir, [] { return std::string("tmp11111"); }, dead, error))
      << error;
  WriteFile(dead + "Data/geheim.txt", "klar");
  WriteFile(dead + ".versteckt", "klar");
  fs::create_directory_symlink(dir + "outside", dead + "link");
  // Letting go of the marker stands in for the end of the run that made the folder.
  plat::ReleaseExtractFolder();
  // A live run's folder: its marker is held (here by this process).
  ASSERT_TRUE(plat::CreateExtractFolder(
      dir, [] { return std::string("tmp22222"); }, live, error))
      << error;
  // Not ours: no marker, a foreign marker text, a marker that is a link, a name of another form.
  WriteFile(dir + "tmp33333/Data/x.txt", "fremd");
  WriteFile(dir + "tmp44444/" + plat::kExtractMarker, "etwas anderes\n");
  WriteFile(dir + "outside/keep.txt", "keep");
  fs::create_directories(dir + "tmp55555");
  // The copies carry the genuine marker text, so the folders below are kept for one reason each: a
  // marker that is a link, six digits instead of five, or a capital T. They must be made before
  // the dead folder is removed.
  fs::copy_file(dead + plat::kExtractMarker, dir + "marker-copy");
  fs::create_symlink(dir + "marker-copy", dir + "tmp55555/" + plat::kExtractMarker);
  fs::create_directories(dir + "tmp666666");
  fs::copy_file(dead + plat::kExtractMarker, dir + "tmp666666/" + plat::kExtractMarker);
  fs::create_directories(dir + "Tmp77777");
  fs::copy_file(dead + plat::kExtractMarker, dir + "Tmp77777/" + plat::kExtractMarker);

  std::vector<std::string> removed = plat::RemoveStaleExtractFolders(dir);
  EXPECT_EQ(removed, std::vector<std::string>{"tmp11111"});
  EXPECT_FALSE(fs::exists(dir + "tmp11111"));
  EXPECT_TRUE(fs::exists(live + plat::kExtractMarker)) << "a live run's folder is kept";
  for (const char* kept :
       {"tmp33333/Data/x.txt", "tmp44444", "tmp55555", "tmp666666", "Tmp77777", "outside/keep.txt"})
    EXPECT_TRUE(fs::exists(dir + kept)) << kept;

  // Once its run is over, the live folder goes too.
  plat::ReleaseExtractFolder();
  EXPECT_EQ(plat::RemoveStaleExtractFolders(dir), std::vector<std::string>{"tmp22222"});
}

TEST(PackFolder, ANameTakenIsDrawnAgainAndTheFolderIsTheOwnersOnly) {
  std::string dir = MakeTempFolder("names");
  fs::create_directories(dir + "tmp00000");
  WriteFile(dir + "tmp00001", "eine Datei");
  int draws = 0;
  std::string folder, error;
  // The first draw meets a folder and the second a file; both count as taken, so the third,
  // tmp00002, is used.
  ASSERT_TRUE(plat::CreateExtractFolder(
      dir, [&] { return "tmp0000" + std::to_string(draws++); }, folder, error))
      << error;
  EXPECT_EQ(folder, dir + "tmp00002/");
  EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
  EXPECT_EQ(ReadFile(folder + plat::kExtractMarker), "Entpackordner von Skorvane:Kalvendrith\n");
  plat::ReleaseExtractFolder();
}
