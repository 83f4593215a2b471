// The extraction folder's life: created owner-only with our marker, the marker locked while the
// run lives (the lock dies with the process, however it ends), removed whole at the end; a later
// start removes the folders of killed runs by that marker and lock.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/pack.h"

namespace plat {

const char* const kExtractMarker = ".skorvane-entpackt";

namespace {

const char kMarkerText[] = "Entpackordner von Skorvane:Kalvendrith\n";
// The deletion holds one descriptor per level; deeper trees are not ours.
constexpr int kMaxDeleteDepth = 64;

int markerFd = -1;

std::string Parent(const std::string& folder, std::string& name) {
  std::string f = folder;
  while (f.size() > 1 && f.back() == '/') f.pop_back();
  size_t slash = f.find_last_of('/');
  name = slash == std::string::npos ? f : f.substr(slash + 1);
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : f.substr(0, slash);
}

bool IsExtractName(const char* name) {
  if (std::strncmp(name, "tmp", 3) != 0 || std::strlen(name) != 8) return false;
  for (int i = 3; i < 8; ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  return true;
}

// Deletes name inside the folder parentFd, a folder tree by its own descriptors: nothing is
// looked up by path, so a link swapped in is removed, never followed.
bool DeleteAt(int parentFd, const std::string& name, int depth, std::string& error) {
  int fd = openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return true;
    // A file or a link: removed itself.
    if ((errno == ENOTDIR || errno == ELOOP) && unlinkat(parentFd, name.c_str(), 0) == 0) return true;
    error = "Datei konnte nicht gelöscht werden: " + name + " (" + std::strerror(errno) + ")";
    return false;
  }
  if (depth > kMaxDeleteDepth) {
    close(fd);
    error = "Ordner zu tief verschachtelt: " + name;
    return false;
  }
  // Names first, deletions after: removing entries while reading the folder may skip some.
  std::vector<std::string> names;
  int listFd = dup(fd);
  DIR* dir = listFd >= 0 ? fdopendir(listFd) : nullptr;
  if (!dir) {
    if (listFd >= 0) close(listFd);
    close(fd);
    error = "Ordner nicht lesbar: " + name;
    return false;
  }
  while (dirent* e = readdir(dir)) {
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
  }
  closedir(dir);
  bool ok = true;
  for (const std::string& n : names) {
    struct stat st;
    if (fstatat(fd, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      if (!DeleteAt(fd, n, depth + 1, error)) ok = false;
    } else if (unlinkat(fd, n.c_str(), 0) != 0 && errno != ENOENT) {
      error = "Datei konnte nicht gelöscht werden: " + n + " (" + std::strerror(errno) + ")";
      ok = false;
    }
  }
  close(fd);
  // A folder that won't go is left without a message: what it still holds was reported above.
  unlinkat(parentFd, name.c_str(), AT_REMOVEDIR);
  return ok;
}

bool IsOurStaleFolder(int parentFd, const char* name, int& lockFd) {
  lockFd = -1;
  int fd = openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  int m = openat(fd, kExtractMarker, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  close(fd);
  if (m < 0) return false;
  struct stat st;
  char text[sizeof kMarkerText] = {};
  bool ours = fstat(m, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == sizeof kMarkerText - 1 &&
              read(m, text, sizeof text) == static_cast<ssize_t>(sizeof kMarkerText - 1) &&
              std::memcmp(text, kMarkerText, sizeof kMarkerText - 1) == 0;
  // A live run holds its marker: only a folder whose owner is gone gives the lock.
  if (!ours || flock(m, LOCK_EX | LOCK_NB) != 0) {
    close(m);
    return false;
  }
  lockFd = m;
  return true;
}

}  // namespace

bool CreateExtractFolder(const std::string& parent, const std::function<std::string()>& drawName,
                         std::string& folder, std::string& error) {
  std::string base = parent.empty() ? "./" : parent;
  if (base.back() != '/') base += '/';
  for (int attempt = 0; attempt < 100000; ++attempt) {
    std::string path = base + drawName();
    // Owner-only: the folder holds the pack's data decrypted.
    if (mkdir(path.c_str(), 0700) != 0) {
      if (errno == EEXIST) continue;
      error = "Ordner konnte nicht angelegt werden: " + path + " (" + std::strerror(errno) + ")";
      return false;
    }
    folder = path + "/";
    int fd =
        open((folder + kExtractMarker).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool ok =
        fd >= 0 &&
        write(fd, kMarkerText, sizeof kMarkerText - 1) == static_cast<ssize_t>(sizeof kMarkerText - 1) &&
        flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (!ok) {
      error = "Markierung konnte nicht angelegt werden: " + folder + kExtractMarker + " (" +
              std::strerror(errno) + ")";
      if (fd >= 0) close(fd);
      std::string ignored;
      DeleteFolderTree(folder, ignored);
      return false;
    }
    ReleaseExtractFolder();
    markerFd = fd;
    return true;
  }
  error = "Kein freier Ordnername in " + base;
  return false;
}

void ReleaseExtractFolder() {
  if (markerFd >= 0) close(markerFd);
  markerFd = -1;
}

std::vector<std::string> RemoveStaleExtractFolders(const std::string& parent) {
  std::vector<std::string> removed;
  int parentFd = open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parentFd < 0) return removed;
  std::vector<std::string> candidates;
  int listFd = dup(parentFd);
  if (DIR* dir = listFd >= 0 ? fdopendir(listFd) : nullptr) {
    while (dirent* e = readdir(dir))
      if (IsExtractName(e->d_name)) candidates.push_back(e->d_name);
    closedir(dir);
  } else if (listFd >= 0) {
    close(listFd);
  }
  for (const std::string& name : candidates) {
    int lockFd = -1;
    if (!IsOurStaleFolder(parentFd, name.c_str(), lockFd)) continue;
    std::string ignored;
    DeleteAt(parentFd, name, 0, ignored);
    close(lockFd);
    struct stat st;
    if (fstatat(parentFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) removed.push_back(name);
  }
  close(parentFd);
  return removed;
}

bool DeleteFolderTree(const std::string& folder, std::string& error) {
  std::string name;
  std::string parent = Parent(folder, name);
  int parentFd = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parentFd < 0) {
    error = "Ordner nicht lesbar: " + parent;
    return false;
  }
  bool ok = DeleteAt(parentFd, name, 0, error);
  close(parentFd);
  return ok;
}

}  // namespace plat
