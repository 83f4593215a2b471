// Start-up log file.
#include "base/log.h"

#include <cstdio>

#include "base/paths.h"

namespace {
std::string logPath;
}

bool LogCreate(const std::string& folder) {
  std::string dir = ResolvePath(folder);
  // ResolvePath drops a trailing slash except for the root, so "logs/" comes back as "logs".
  if (!dir.empty() && dir.back() != '/') dir += '/';
  // Stays set even if the open below fails, so later LogWrite calls still try this path.
  logPath = ResolvePath(dir + "skorvane.log");
  FILE* f = std::fopen(logPath.c_str(), "wb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

bool LogWrite(const std::string& text) {
  if (logPath.empty()) return true;
  FILE* f = std::fopen(logPath.c_str(), "ab");
  if (!f) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = std::fwrite("\r\n", 1, 2, f) == 2 && ok;
  // fclose comes before && so the file is closed even after a failed write; buffered bytes may
  // fail only here.
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

const std::string& LogPath() { return logPath; }
