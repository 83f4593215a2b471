// cmake --install into a staging root: the files a distribution package ships, checked by the
// desktop and AppStream validators, and the installed game run from a tree it cannot write.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "shell/startup.h"
#include "support/sim_runner.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

const std::string kAppId = SKORVANE_APP_ID;

struct Ran {
  int status = -1;     // exit status, or 128 + signal
  std::string output;  // stdout and stderr together
};

// Starts argv with the given environment (nullptr: ours) in cwd; output goes to outPath.
pid_t Start(const std::vector<std::string>& args, const std::vector<std::string>* env, const std::string& cwd,
            const std::string& outPath) {
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  if (env) {
    for (const std::string& e : *env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
  }
  pid_t pid = fork();
  if (pid == 0) {
    int fd = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || dup2(fd, 1) < 0 || dup2(fd, 2) < 0 || chdir(cwd.c_str()) != 0) _exit(126);
    execve(argv[0], argv.data(), env ? envp.data() : environ);
    _exit(127);
  }
  return pid;
}

int StatusOf(int raw) {
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

Ran Exec(const std::vector<std::string>& args, const std::vector<std::string>* env = nullptr) {
  std::string out = MakeTempFolder("run") + "out.txt";
  Ran r;
  pid_t pid = Start(args, env, "/", out);
  int raw = 0;
  if (pid > 0 && waitpid(pid, &raw, 0) == pid) r.status = StatusOf(raw);
  r.output = ReadFile(out);
  fs::remove_all(fs::path(out).parent_path());
  return r;
}

// Installs the build into root with the prefix /usr, as a package build does with DESTDIR.
void Install(const std::string& root) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.push_back(*e);
  env.push_back("DESTDIR=" + root);
  Ran r = Exec({SKORVANE_CMAKE, "--install", SKORVANE_BUILD_DIR, "--prefix", "/usr"}, &env);
  ASSERT_EQ(r.status, 0) << r.output;
}

// Width and height from a PNG's header; colour type 6 is RGBA.
bool PngHeader(const std::string& path, uint32_t& w, uint32_t& h, int& colourType) {
  std::string b = ReadFile(path);
  if (b.size() < 33 || b.compare(1, 3, "PNG") != 0 || b.compare(12, 4, "IHDR") != 0) return false;
  auto be = [&](size_t i) {
    return uint32_t(uint8_t(b[i])) << 24 | uint32_t(uint8_t(b[i + 1])) << 16 |
           uint32_t(uint8_t(b[i + 2])) << 8 | uint32_t(uint8_t(b[i + 3]));
  };
  w = be(16);
  h = be(20);
  colourType = uint8_t(b[25]);
  return true;
}

// Every file and folder under root with its size and modification time.
std::map<std::string, std::string> Listing(const std::string& root) {
  std::map<std::string, std::string> list;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    std::string what = e.is_directory() ? "dir" : std::to_string(e.file_size());
    what += " " + std::to_string(e.last_write_time().time_since_epoch().count());
    list[e.path().string()] = what;
  }
  return list;
}

void SetWritable(const std::string& root, bool writable) {
  const fs::perms w = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  fs::permissions(root, w, writable ? fs::perm_options::add : fs::perm_options::remove);
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (!e.is_symlink())
      fs::permissions(e.path(), w, writable ? fs::perm_options::add : fs::perm_options::remove);
}

}  // namespace

TEST(Install, StagedTreeHoldsThePackageFilesAndPassesTheValidators) {
  std::string root = MakeTempFolder("stage");
  Install(root);
  std::string usr = root + "usr/";
  for (const std::string& file : std::vector<std::string>{
           "bin/skorvane", "share/skorvane/config.ini", "share/skorvane/Level/levels.txt",
           "share/skorvane/Data/cred.crd", "share/skorvane/Data/en/cred.crd",
           "share/locale/en/LC_MESSAGES/skorvane.mo", "share/applications/" + kAppId + ".desktop",
           "share/metainfo/" + kAppId + ".metainfo.xml", "share/man/man6/skorvane.6",
           "share/mime/packages/" + kAppId + ".xml",
           "share/icons/hicolor/48x48/mimetypes/application-x-skorvane-replay.png"}) {
    EXPECT_TRUE(fs::is_regular_file(usr + file)) << file;
  }
  EXPECT_TRUE(fs::is_directory(usr + "share/skorvane/Gfx"));
  EXPECT_FALSE(fs::exists(usr + "bin/skorvane-sim")) << "the harness is no part of the package";
  for (const char* written : {"skorvane.log", "scores.ini", "Game.sav"})
    EXPECT_FALSE(fs::exists(usr + "share/skorvane/" + written)) << written;

  for (int size : {16, 32, 48, 64, 128, 256}) {
    std::string icon = usr + "share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) +
                       "/apps/" + kAppId + ".png";
    uint32_t w = 0, h = 0;
    int type = 0;
    ASSERT_TRUE(PngHeader(icon, w, h, type)) << icon;
    EXPECT_EQ(w, uint32_t(size));
    EXPECT_EQ(h, uint32_t(size));
    EXPECT_EQ(type, 6) << "icons carry an alpha channel";
  }

  // The replay type builds into a MIME database: a file named *.skvreplay, or starting with the
  // replay's magic, is application/x-skorvane-replay.
  Ran mime = Exec({"/usr/bin/update-mime-database", usr + "share/mime"});
  EXPECT_EQ(mime.status, 0) << mime.output;
  EXPECT_TRUE(fs::is_regular_file(usr + "share/mime/application/x-skorvane-replay.xml")) << mime.output;
  EXPECT_NE(ReadFile(usr + "share/mime/globs2").find("application/x-skorvane-replay:*.skvreplay"),
            std::string::npos);
  EXPECT_NE(ReadFile(usr + "share/applications/" + kAppId + ".desktop")
                .find("MimeType=application/x-skorvane-replay;"),
            std::string::npos);

  Ran desktop = Exec({"/usr/bin/desktop-file-validate", usr + "share/applications/" + kAppId + ".desktop"});
  EXPECT_EQ(desktop.status, 0) << desktop.output;
  EXPECT_EQ(desktop.output, "") << "desktop-file-validate has something to say";

  Ran appstream = Exec({"/usr/bin/appstreamcli", "validate", "--no-net", "--pedantic",
                        usr + "share/metainfo/" + kAppId + ".metainfo.xml"});
  EXPECT_EQ(appstream.status, 0) << appstream.output;
  EXPECT_NE(appstream.output.find("Validation was successful"), std::string::npos) << appstream.output;
  for (const char* mark : {"\nE: ", "\nW: ", "\nP: "})
    EXPECT_EQ(("\n" + appstream.output).find(mark), std::string::npos) << appstream.output;

  // The man page as lintian reads it: no warnings from the formatter.
  std::vector<std::string> env = {"LC_ALL=C.UTF-8", "MANWIDTH=80", "PATH=/usr/bin:/bin"};
  Ran man = Exec(
      {"/usr/bin/man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", usr + "share/man/man6/skorvane.6"},
      &env);
  EXPECT_EQ(man.status, 0) << man.output;
  EXPECT_EQ(man.output.find("warning"), std::string::npos) << man.output;

  Ran version = Exec({usr + "bin/skorvane", "--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, std::string("skorvane ") + SKORVANE_VERSION + "\n");
  fs::remove_all(root);
}

namespace {

struct GameRun {
  bool started = false;
  int status = -1;
  std::vector<std::string> extractionWhileRunning;  // tmp* folders in the player's folder
};

// Starts the installed game with a fresh HOME in a working folder of its own, waits for the end
// of its start-up, lets a few frames pass and sends SIGTERM.
GameRun RunInstalledGame(const std::string& binary, const std::string& home, const std::string& cwd) {
  std::vector<std::string> env = {"HOME=" + home, "PATH=/usr/bin:/bin", "SDL_VIDEODRIVER=offscreen",
                                  "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"};
  std::string files = home + ".local/share/skorvane/";
  GameRun run;
  pid_t pid = Start({binary}, &env, cwd, cwd + "game.txt");
  if (pid <= 0) return run;
  int raw = 0;
  bool exited = false;
  // The start-up's last log line; generous, the machine may be busy and the build sanitised.
  for (int i = 0; i < 1800 && !run.started && !exited; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    run.started = ReadFile(files + "skorvane.log").find("wurde gestartet") != std::string::npos;
    exited = waitpid(pid, &raw, WNOHANG) == pid;
  }
  if (!exited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(files, ec))
      if (e.path().filename().string().rfind("tmp", 0) == 0) run.extractionWhileRunning.push_back(e.path());
    kill(pid, SIGTERM);
    for (int i = 0; i < 600 && !exited; ++i) {
      exited = waitpid(pid, &raw, WNOHANG) == pid;
      if (!exited) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!exited) {
      kill(pid, SIGKILL);
      waitpid(pid, &raw, 0);
    }
  }
  run.status = StatusOf(raw);
  return run;
}

}  // namespace

// The standard form for an installed game: its tree is never written; the player's files and the
// extraction folder of a data pack go to the user's data folder, the first start seeding the
// configuration from the shipped one. The tree as installed, and again with a data.pak in it.
TEST(Install, GameFromAReadOnlyTreeKeepsThePlayersFilesInTheDataHome) {
  std::string tmp = MakeTempFolder("readonly");
  std::string root = tmp + "root/";
  Install(root);
  for (bool pack : {false, true}) {
    SCOPED_TRACE(pack ? "with data.pak" : "data folders");
    if (pack) {
      std::vector<std::string> env = {"SKORVANE_PACK_PASSWORD=" + PackPassword()};
      ASSERT_EQ(Exec({SKORVANE_ASSETGEN, "--pack", root + "usr/share/skorvane/"}, &env).status, 0);
    }
    std::string home = tmp + (pack ? "home2/" : "home1/"), cwd = tmp + (pack ? "cwd2/" : "cwd1/");
    std::string files = home + ".local/share/skorvane/";
    fs::create_directories(home);
    fs::create_directories(cwd);
    SetWritable(root, false);
    auto before = Listing(root);

    GameRun run = RunInstalledGame(root + "usr/bin/skorvane", home, cwd);
    EXPECT_TRUE(run.started) << ReadFile(cwd + "game.txt") << ReadFile(files + "skorvane.log");
    EXPECT_EQ(run.status, 0) << "SIGTERM ends the game through its shutdown\n" << ReadFile(cwd + "game.txt");
    EXPECT_EQ(run.extractionWhileRunning.size(), pack ? 1u : 0u);

    EXPECT_EQ(fs::status(files).permissions(), fs::perms::owner_all);
    std::string config = ReadFile(files + "config.ini");
    EXPECT_NE(config.find("resX=1024"), std::string::npos) << "seeded from the shipped configuration:\n"
                                                           << config;
    EXPECT_NE(config.find("Run=1"), std::string::npos) << "written back by the shutdown:\n" << config;
    EXPECT_TRUE(fs::exists(files + "scores.ini") && ReadFile(files + "scores.ini").size() == 130u);
    EXPECT_TRUE(fs::exists(files + "Game.sav") && ReadFile(files + "Game.sav").size() == 1u);
    for (const std::string& folder : run.extractionWhileRunning)
      EXPECT_FALSE(fs::exists(folder)) << "extraction folder left: " << folder;
    EXPECT_EQ(Listing(root), before) << "the installed tree was written";
    for (const auto& e : fs::directory_iterator(cwd))
      EXPECT_EQ(e.path().filename(), "game.txt") << "written in the working folder";
    SetWritable(root, true);
  }
  fs::remove_all(tmp);
}
