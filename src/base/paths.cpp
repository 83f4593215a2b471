// Case-insensitive path resolution over backslash or slash separated game paths.
#include "base/paths.h"

#include <strings.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

std::string programFolder = "./";
std::string dataFolder = "./";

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
