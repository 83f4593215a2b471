// Temporary file, fsync, rename, fsync of the folder: the standard order for a file that must
// survive a crash whole.
#include "base/atomicfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool Fail(std::string& error, const std::string& what, const std::string& tmp) {
  error = what + ": " + std::strerror(errno);
  int saved = errno;
  if (!tmp.empty()) unlink(tmp.c_str());
  errno = saved;
  return false;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}
}  // namespace

std::string AtomicTempPath(const std::string& path) {
  return path + ".tmp";
}

bool WriteFileAtomic(const std::string& path, const std::string& bytes, std::string& error) {
  const std::string tmp = AtomicTempPath(path);
  // NOTE: unlink, then create exclusively: a stale temporary file, or a link planted under its
  // name, is replaced rather than written through.
  if (unlink(tmp.c_str()) != 0 && errno != ENOENT) return Fail(error, "Alte Zwischendatei " + tmp, "");
  int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return Fail(error, tmp, "");
  if (!WriteAll(fd, bytes)) {
    int saved = errno;
    close(fd);
    errno = saved;
    return Fail(error, tmp, tmp);
  }
  // Without this a crash after the rename can leave the new name pointing at no data at all.
  if (fsync(fd) != 0) {
    int saved = errno;
    close(fd);
    errno = saved;
    return Fail(error, tmp, tmp);
  }
  if (close(fd) != 0) return Fail(error, tmp, tmp);
  if (rename(tmp.c_str(), path.c_str()) != 0) return Fail(error, path, tmp);
  // The rename itself lives in the folder: flush it too, or the old name may come back.
  int dirFd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return Fail(error, FolderOf(path), "");
  // Some file systems can't flush a folder (EINVAL); the rename is then as safe as they allow.
  bool ok = fsync(dirFd) == 0 || errno == EINVAL;
  int saved = errno;
  close(dirFd);
  errno = saved;
  if (!ok) return Fail(error, FolderOf(path), "");
  return true;
}
