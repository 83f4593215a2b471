// The Debian packages built from a copy of this tree with dpkg-buildpackage: lintian's verdict,
// what each package holds, and the game unpacked from them (never installed) starting up.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/folder_listing.h"
#include "support/process.h"
#include "support/sim_runner.h"
#include "support/temp_folders.h"

namespace fs = std::filesystem;

namespace {

// The file names, control fields and --version output below are all checked against this one
// string.
const std::string kVersion = SKORVANE_VERSION;
const std::string kAppId = SKORVANE_APP_ID;

struct Ran {
  // Stays -1 when the tool could not be started, so a check for status 0 fails then too.
  int status = -1;
  std::string out, err;
};

// Where the package tools keep their temporary files: inside the test's own folder, so nothing
// (lintian's caches among it) is left in the system's.
std::string toolsTmp;

// A package tool with the test's environment, minus what the make above ctest passes down (its
// jobserver means nothing to a make started in here).
Ran Exec(const std::vector<std::string>& argv, double seconds, std::vector<std::string> add = {}) {
  ChildProcess child;
  Ran r;
  // While toolsTmp is empty no TMPDIR is added; add is taken by value so that this entry can be
  // appended to it.
  if (!toolsTmp.empty()) add.push_back("TMPDIR=" + toolsTmp);
  if (!child.Start(
          argv, EnvironmentWith({"MAKEFLAGS", "MFLAGS", "MAKELEVEL", "DEB_BUILD_OPTIONS", "TMPDIR"}, add))) {
    r.err = "could not start " + argv[0];
    return r;
  }
  // A tool still running after the given seconds is stopped. Its exit code and texts are read only
  // after this, once it has ended or been stopped.
  if (!child.Wait(seconds)) child.Stop();
  r.status = child.ExitCode();
  r.out = child.StdoutText();
  r.err = child.StderrText();
  return r;
}

// The last lines of a long output, for failure messages. One newline more than lines is searched
// for, because the first one found is normally the one that ends the text: for "a\nb\nc\n" and 2
// lines it finds positions 5, 3 and 1 and returns "b\nc\n". Text with fewer newlines comes back
// whole.
std::string Tail(const std::string& text, size_t lines = 40) {
  size_t at = text.size();
  // The test for at > 0 keeps at - 1 from wrapping round to npos, which would restart the search
  // at the end.
  for (size_t n = 0; n <= lines && at != std::string::npos && at > 0; ++n) at = text.rfind('\n', at - 1);
  return at == std::string::npos ? text : text.substr(at + 1);
}

// The system's temporary folder's entries whose names begin with prefix.
std::set<std::string> SystemTempEntries(const std::string& prefix) {
  std::set<std::string> names;
  std::error_code ec;
  // With the error code passed, a folder that cannot be opened gives an empty set instead of an
  // exception.
  for (const auto& e : fs::directory_iterator("/tmp", ec)) {
    const std::string name = e.path().filename().string();
    if (name.rfind(prefix, 0) == 0) names.insert(name);
  }
  return names;
}

// Tools end their output with a newline; "amd64\n" must become "amd64" before it can be part of a
// file name.
std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

// The paths dpkg-deb -c lists, without the leading "./" and with folders ending in '/'.
std::set<std::string> Contents(const std::string& deb, std::string& error) {
  Ran r = Exec({"/usr/bin/dpkg-deb", "-c", deb}, 120);
  std::set<std::string> paths;
  // Written only on failure and never cleared, so a caller that passes the same string twice keeps
  // an earlier error.
  if (r.status != 0) error = r.err;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    // A listing line holds mode, owner, size and date before the path. The path starts after the
    // three characters " ./", so a line ending in " ./usr/games/skorvane" gives
    // "usr/games/skorvane".
    size_t at = line.find(" ./");
    if (at == std::string::npos) continue;
    std::string path = line.substr(at + 3);
    // A symbolic link is listed as "path -> target"; only the path is kept.
    if (size_t link = path.find(" -> "); link != std::string::npos) path.resize(link);
    // The package's root is listed as "./" and leaves nothing after the cut. An empty path would
    // also count as a parent of every folder in Under.
    if (!path.empty()) paths.insert(path);
  }
  return paths;
}

// Compares plain string prefixes, so the folders must end in '/'. Parents have to pass because a
// package lists them as well: "usr/share/" is accepted for "usr/share/games/skorvane/".
bool Under(const std::string& path, const std::vector<std::string>& folders) {
  for (const std::string& f : folders)
    if (path.rfind(f, 0) == 0 || f.rfind(path, 0) == 0) return true;  // below it, or a parent of it
  return false;
}

// The package names of a control file's Build-Depends field.
std::vector<std::string> BuildDepends(const std::string& control) {
  std::vector<std::string> names;
  // The newline before and the colon after the name keep fields such as Build-Depends-Indep from
  // matching.
  size_t at = control.find("\nBuild-Depends:");
  if (at == std::string::npos) return names;
  size_t end = control.find("\n", at + 1);
  // A line that begins with a space continues the field, so the end moves on to the first newline
  // not followed by one.
  while (end != std::string::npos && end + 1 < control.size() && control[end + 1] == ' ')
    end = control.find("\n", end + 1);
  // 16 is the newline, the 14 characters of "Build-Depends:" and the one character after them. If
  // the field runs to the end of the file, end is npos and substr cuts the huge count down to what
  // is there.
  std::istringstream field(control.substr(at + 16, end - at - 16));
  for (std::string item; std::getline(field, item, ',');) {
    size_t b = item.find_first_not_of(" \n");
    // A trailing comma leaves a blank item, which is no package.
    if (b == std::string::npos) continue;
    // The name ends at a space, newline or bracket: " foo-dev (>= 2)" gives "foo-dev". Of
    // alternatives written "a | b" only the first is kept.
    names.push_back(item.substr(b, item.find_first_of(" \n(", b) - b));
  }
  return names;
}

}  // namespace

// Build-Depends is what scripts/deps.sh installs for the Release build: nothing it would miss.
TEST(Package, BuildDependsAreInTheOneListOfPackages) {
  const std::string source = SKORVANE_SOURCE_DIR;
  const std::vector<std::string> names = BuildDepends(ReadFile(source + "/debian/control"));
  // A field that was not found or was cut short would otherwise let the loop below pass with
  // little or nothing to check; names[0] also needs an entry.
  ASSERT_GE(names.size(), 5u);
  // The loop starts at 1 because this first entry is not looked up under its own name; the last
  // check looks for debhelper instead.
  EXPECT_EQ(names[0], "debhelper-compat");
  const std::string deps = ReadFile(source + "/scripts/deps.sh");
  for (size_t i = 1; i < names.size(); ++i) {
    bool listed = false;
    // Tries each occurrence until one stands as a whole word, so "foo" inside "foo-dev" does not
    // count as listed.
    for (size_t at = deps.find(names[i]); at != std::string::npos && !listed;
         at = deps.find(names[i], at + 1)) {
      const size_t after = at + names[i].size();
      listed = at > 0 && (deps[at - 1] == ' ' || deps[at - 1] == '(') &&
               (after == deps.size() || deps[after] == ' ' || deps[after] == '\n' || deps[after] == ')');
    }
    EXPECT_TRUE(listed) << names[i] << " is a build dependency that scripts/deps.sh does not install";
  }
  EXPECT_NE(deps.find(" debhelper "), std::string::npos);
}

TEST(Package, BuildsLintianCleanAndTheUnpackedGameStartsWithItsFilesInTheDataHome) {
  const std::string tmp = MakeTempFolder("deb");
  // Must be set before the first Exec, which hands it to the tools as TMPDIR.
  toolsTmp = MakeTempFolder("tools-tmp");
  // Taken before lintian runs, so that entries already there are not blamed on it.
  const std::set<std::string> lintianFilesBefore = SystemTempEntries("mldbm-");
  const std::string arch = Trimmed(Exec({"/usr/bin/dpkg", "--print-architecture"}, 30).out);
  ASSERT_FALSE(arch.empty());

  // nocheck as well: the package must not run the suite inside the suite. On every core: the
  // build is most of this test's time, and the suite's other tests are done long before it.
  const std::string jobs = std::to_string(std::max(1u, std::thread::hardware_concurrency()));
  // The option string goes in through add because Exec drops the inherited DEB_BUILD_OPTIONS. At
  // least one job is asked for, since hardware_concurrency may return 0.
  Ran build = Exec({"/bin/bash", std::string(SKORVANE_SOURCE_DIR) + "/scripts/deb.sh", tmp}, 3600,
                   {"DEB_BUILD_OPTIONS=nocheck parallel=" + jobs});
  ASSERT_EQ(build.status, 0) << Tail(build.out) << Tail(build.err);

  // The file names carry the changelog's version: it must be the build's own.
  const std::string game = tmp + "skorvane_" + kVersion + "_" + arch + ".deb";
  // The data package is independent of the architecture, hence "_all" whatever arch is.
  const std::string data = tmp + "skorvane-data_" + kVersion + "_all.deb";
  const std::string changes = tmp + "skorvane_" + kVersion + "_" + arch + ".changes";
  std::string made;
  for (const auto& e : fs::directory_iterator(tmp)) made += " " + e.path().filename().string();
  ASSERT_TRUE(fs::is_regular_file(game) && fs::is_regular_file(data) && fs::is_regular_file(changes))
      << "debian/changelog and the build disagree on the version " << kVersion << "; made:" << made;
  EXPECT_FALSE(fs::exists(tmp + "skorvane-" + kVersion)) << "the copied tree outlived the build";

  {
    SCOPED_TRACE("lintian");
    // A limit of 0 shows every occurrence of a tag. Warnings need not change the exit status, so
    // the output is also searched for lines starting with "E: " or "W: "; info tags are let
    // through.
    Ran lint = Exec({"/usr/bin/lintian", "--display-info", "--tag-display-limit", "0", changes}, 1200);
    EXPECT_EQ(lint.status, 0) << lint.out << lint.err;
    EXPECT_EQ(SystemTempEntries("mldbm-"), lintianFilesBefore)
        << "lintian wrote into the system's temporary folder";
    std::istringstream lines(lint.out);
    for (std::string line; std::getline(lines, line);)
      EXPECT_TRUE(line.rfind("E: ", 0) != 0 && line.rfind("W: ", 0) != 0) << line;
  }

  {
    SCOPED_TRACE("control fields");
    Ran fields = Exec({"/usr/bin/dpkg-deb", "-f", game, "Version", "Architecture", "Section", "Depends"}, 60);
    EXPECT_NE(fields.out.find("Version: " + kVersion + "\n"), std::string::npos) << fields.out;
    EXPECT_NE(fields.out.find("Architecture: " + arch + "\n"), std::string::npos) << fields.out;
    EXPECT_NE(fields.out.find("Section: games\n"), std::string::npos) << fields.out;
    // The exact version ties the program to the data package of the same build.
    EXPECT_NE(fields.out.find("skorvane-data (= " + kVersion + ")"), std::string::npos) << fields.out;
    Ran dataFields = Exec({"/usr/bin/dpkg-deb", "-f", data, "Architecture", "Section"}, 60);
    EXPECT_EQ(dataFields.out, "Architecture: all\nSection: games\n");
  }

  // The closing slash matters: Under compares prefixes, and cutting off this length must leave a
  // path relative to the data folder.
  const std::string share = "usr/share/games/skorvane/";
  std::string error;
  {
    SCOPED_TRACE("skorvane's files");
    std::set<std::string> files = Contents(game, error);
    EXPECT_EQ(error, "");
    // These must be present, but the list is not complete: other files pass unless the loop below
    // rejects them.
    std::vector<std::string> expected = {
        "usr/games/skorvane",
        "usr/share/applications/" + kAppId + ".desktop",
        "usr/share/metainfo/" + kAppId + ".metainfo.xml",
        "usr/share/man/man6/skorvane.6.gz",
        "usr/share/doc/skorvane/copyright",
        "usr/share/doc/skorvane/changelog.gz",
        "usr/share/locale/en/LC_MESSAGES/skorvane.mo",
        "usr/share/mime/packages/" + kAppId + ".xml",
        "usr/share/icons/hicolor/48x48/mimetypes/application-x-skorvane-replay.png"};
    for (int size : {16, 32, 48, 64, 128, 256})
      expected.push_back("usr/share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) +
                         "/apps/" + kAppId + ".png");
    for (const std::string& f : expected) EXPECT_EQ(files.count(f), 1u) << f;
    for (const std::string& f : files) {
      EXPECT_NE(f.rfind("usr/share/games/", 0), 0u) << "data in the binary package: " << f;
      EXPECT_EQ(f.find("skorvane-sim"), std::string::npos) << "the harness is no part of the package: " << f;
    }
  }
  {
    SCOPED_TRACE("skorvane-data's files");
    std::set<std::string> files = Contents(data, error);
    EXPECT_EQ(error, "");
    // Files only, relative to the data folder: "usr/share/games/skorvane/Data/x" becomes "Data/x".
    // Folder entries end in '/' and are left out, as they are from the generated set.
    std::set<std::string> shipped;
    for (const std::string& f : files) {
      EXPECT_TRUE(Under(f, {share, "usr/share/doc/skorvane-data/"})) << "outside the data folder: " << f;
      if (f.rfind(share, 0) == 0 && f.back() != '/') shipped.insert(f.substr(share.size()));
    }
    EXPECT_EQ(files.count("usr/share/doc/skorvane-data/copyright"), 1u);
    // Exactly the generator's program folder: config.ini and its data folders, nothing a game
    // run writes there.
    std::set<std::string> generated = {"config.ini"};
    for (const char* folder : {"Data", "Gfx", "Level", "Enm", "Music"})
      for (const std::string& p : Listing(std::string(SKORVANE_GAME_DIR) + "/" + folder))
        if (!fs::is_directory(std::string(SKORVANE_GAME_DIR) + "/" + folder + "/" + p))
          generated.insert(std::string(folder) + "/" + p);
    // Equality works both ways: a file missing from the package fails, and so does one too many.
    EXPECT_EQ(shipped, generated);
  }

  // Unpacked side by side, as the two would be installed.
  const std::string root = tmp + "root/";
  for (const std::string& deb : {game, data}) {
    Ran x = Exec({"/usr/bin/dpkg-deb", "-x", deb, root}, 300);
    ASSERT_EQ(x.status, 0) << x.err;
  }
  const std::string binary = root + "usr/games/skorvane";
  Ran version = Exec({binary, "--version"}, 60);
  EXPECT_EQ(version.status, 0) << version.err;
  EXPECT_EQ(version.out, "skorvane " + kVersion + "\n");

  const std::string home = tmp + "home/", xdg = tmp + "xdg/", files = xdg + "skorvane/";
  // Only home is created. The game has to make the folder under xdg itself, which is what gives
  // the mode check further down its meaning.
  fs::create_directories(home);
  const std::set<std::string> before = Listing(root);
  ChildProcess run;
  // SDL's offscreen and dummy drivers let the game run without a display or a sound device.
  ASSERT_TRUE(run.Start({binary}, {"HOME=" + home, "XDG_DATA_HOME=" + xdg, "PATH=/usr/bin:/bin",
                                   "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"}));
  bool started = false;
  // At most 1200 waits of 100 ms, about two minutes; it ends sooner once the log has the start
  // message or the game has exited.
  for (int i = 0; i < 1200 && !started && run.Running(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    started = ReadFile(files + "skorvane.log").find("wurde gestartet") != std::string::npos;
  }
  run.Stop();
  EXPECT_TRUE(started) << run.StdoutText() << run.StderrText() << ReadFile(files + "skorvane.log");
  EXPECT_EQ(run.ExitCode(), 0) << "a stop signal ends the game through its shutdown\n" << run.StderrText();
  struct stat st {};
  ASSERT_EQ(stat(files.c_str(), &st), 0);
  // The mask drops the file type but keeps the setuid, setgid and sticky bits, so the mode must be
  // exactly 0700.
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  EXPECT_NE(ReadFile(files + "config.ini").find("resX="), std::string::npos) << "seeded from the shipped one";
  EXPECT_FALSE(fs::exists(home + ".local")) << "XDG_DATA_HOME is set: nothing in the default place";
  EXPECT_EQ(Listing(root), before) << "the game wrote into its unpacked tree";
  fs::remove_all(tmp);
  fs::remove_all(toolsTmp);
  // A later Exec must not be pointed at the deleted folder.
  toolsTmp.clear();
}
