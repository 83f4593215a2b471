// Case-insensitive path resolution over backslash or slash separated game paths, and where the
// game's folders are.
#include "base/paths.h"

#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

std::string programFolder = "./";
std::string dataFolder = "./";
std::string userFolder = "./";

// The installed data folder relative to the installed binary (set by the build from its install
// directories, so a tree moved as a whole still finds its data).
#ifndef SKORVANE_DATA_FROM_BIN
#define SKORVANE_DATA_FROM_BIN "../share/skorvane"
#endif

namespace {
std::vector<std::string> SplitParts(const std::string& path) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : path) {
    if (c == '/' || c == '\\') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

bool IsAbsolute(const char* path) {
  return path && path[0] == '/';
}

// Makes every missing folder of path with mode 0700, as the user's data folders want it.
bool MakeFolders(const std::string& path, std::string& error) {
  std::string sofar = !path.empty() && path[0] == '/' ? "" : ".";
  for (const std::string& part : SplitParts(path)) {
    sofar += "/" + part;
    if (mkdir(sofar.c_str(), 0700) == 0 || errno == EEXIST) continue;
    error = "Ordner konnte nicht angelegt werden: " + sofar + " (" + std::strerror(errno) + ")";
    return false;
  }
  std::error_code ec;
  if (!fs::is_directory(path, ec)) {
    error = "Kein Ordner: " + path;
    return false;
  }
  return true;
}

// Copies the shipped configuration into a user folder that has none. Written beside and renamed,
// so a start killed half-way never leaves a torn config.ini to be read next time.
bool SeedConfig(const std::string& from, const std::string& to, std::string& error) {
  if (FileExists(to + "config.ini") || !FileExists(from + "config.ini")) return true;
  std::string text;
  std::string part = to + "config.ini.seed";
  if (ReadWholeFile(from + "config.ini", text)) {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    std::error_code ec;
    if (out && (fs::rename(part, to + "config.ini", ec), !ec)) return true;
    fs::remove(part, ec);
  }
  error = "Konfiguration konnte nicht nach " + to + " kopiert werden.";
  return false;
}
}  // namespace

std::string ResolvePath(const std::string& path) {
  bool absolute = !path.empty() && (path[0] == '/' || path[0] == '\\');
  std::vector<std::string> parts = SplitParts(path);
  std::string result = absolute ? "/" : "";
  bool exists = true;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    std::string next;
    if (part == "." || part == "..") {
      next = part;
    } else if (exists) {
      std::string base = result.empty() ? "." : result;
      std::error_code ec;
      std::string exact = result + part;
      if (fs::exists(exact, ec)) {
        next = part;
      } else {
        next.clear();
        for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
          std::string name = it->path().filename().string();
          if (strcasecmp(name.c_str(), part.c_str()) == 0) {
            next = name;
            break;
          }
        }
        if (next.empty()) {
          next = part;
          exists = false;
        }
      }
    } else {
      next = part;
    }
    result += next;
    if (i + 1 < parts.size()) result += '/';
  }
  if (result.empty()) return absolute ? "/" : ".";
  return result;
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(ResolvePath(path), ec);
}

bool FolderExists(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(ResolvePath(path), ec);
}

bool ReadWholeFile(const std::string& path, std::string& out) {
  std::ifstream in(ResolvePath(path), std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

std::string ExecutableFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "./";
  std::string folder = exe.parent_path().string();
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string FindProgramFolder(const std::string& exeFolder, bool& installed) {
  std::string own = WithSlash(exeFolder);
  installed = false;
  if (FileExists(own + "config.ini") || FileExists(own + "data.pak") || FolderExists(own + "Level"))
    return own;
  std::error_code ec;
  fs::path shared = (fs::path(own) / SKORVANE_DATA_FROM_BIN).lexically_normal();
  if (fs::is_directory(shared, ec)) {
    installed = true;
    return WithSlash(shared.string());
  }
  return own;
}

std::string UserDataFolder(const char* xdgDataHome, const char* home) {
  // Relative values are invalid by the XDG rules and are ignored.
  if (IsAbsolute(xdgDataHome)) return WithSlash(xdgDataHome) + "skorvane/";
  if (IsAbsolute(home)) return WithSlash(home) + ".local/share/skorvane/";
  return "";
}

std::string ChooseUserFolder(const std::string& programFolder, bool installed, bool writable,
                             const std::string& userDataFolder) {
  return !installed && writable ? programFolder : userDataFolder;
}

bool PrepareUserFolder(const std::string& program, const std::string& user, std::string& error) {
  return MakeFolders(user, error) && SeedConfig(program, user, error);
}

bool FolderWritable(const std::string& folder) {
  return access(folder.c_str(), W_OK | X_OK) == 0;
}

bool SetUpFolders(const std::string& override, std::string& error) {
  bool installed = false;
  programFolder = override.empty() ? FindProgramFolder(ExecutableFolder(), installed) : WithSlash(override);
  const char* home = std::getenv("HOME");
  std::string homeFromPasswd;
  if (!IsAbsolute(home)) {
    // No usable HOME (a service, a stripped environment): the account's own home.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) homeFromPasswd = pw->pw_dir;
    home = homeFromPasswd.c_str();
  }
  std::string userData = UserDataFolder(std::getenv("XDG_DATA_HOME"), home);
  userFolder = ChooseUserFolder(programFolder, installed, FolderWritable(programFolder), userData);
  if (userFolder == programFolder) return true;
  if (userFolder.empty()) {
    error = "Kein Ordner für die Spielerdateien: weder XDG_DATA_HOME noch HOME sind gesetzt.";
    return false;
  }
  if (PrepareUserFolder(programFolder, userFolder, error)) return true;
  // A configuration holding only the marker the shutdown writes would stand in for the shipped
  // one at every later start: no user folder, nothing written.
  userFolder.clear();
  return false;
}
