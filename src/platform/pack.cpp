// Data pack extraction on libzip, and the removal of the extraction folder.
#include "platform/pack.h"

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace plat {

namespace {
// A stored name split into safe parts; false when it would leave the destination.
bool SafeParts(const std::string& name, std::vector<std::string>& parts) {
  parts.clear();
  if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
  if (name.size() > 1 && name[1] == ':') return false;
  std::string cur;
  auto flush = [&]() -> bool {
    if (cur == "..") return false;
    if (!cur.empty() && cur != ".") parts.push_back(cur);
    cur.clear();
    return true;
  };
  for (char c : name) {
    if (c == '/' || c == '\\') {
      if (!flush()) return false;
    } else {
      cur += c;
    }
  }
  return flush();
}
}  // namespace

bool ExtractPack(const std::string& zipPath, const std::string& destFolder, const std::string& password,
                 std::string& error) {
  int err = 0;
  zip_t* za = zip_open(zipPath.c_str(), ZIP_RDONLY, &err);
  if (!za) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, err);
    error = zip_error_strerror(&ze);
    zip_error_fini(&ze);
    return false;
  }
  if (!password.empty()) zip_set_default_password(za, password.c_str());
  zip_int64_t count = zip_get_num_entries(za, 0);
  std::vector<char> buffer(1 << 16);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* rawName = zip_get_name(za, static_cast<zip_uint64_t>(i), 0);
    if (!rawName) continue;
    std::string name = rawName;
    std::vector<std::string> parts;
    if (!SafeParts(name, parts) || parts.empty()) continue;
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(za, static_cast<zip_uint64_t>(i), 0, &opsys, &attributes) == 0 &&
        opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & 0170000) == 0120000) {
      continue;  // symbolic link
    }
    fs::path target = fs::path(destFolder);
    for (const std::string& p : parts) target /= p;
    std::error_code ec;
    if (name.back() == '/' || name.back() == '\\') {
      fs::create_directories(target, ec);
      continue;
    }
    fs::create_directories(target.parent_path(), ec);
    zip_file_t* zf = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
    if (!zf) continue;
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    zip_int64_t n;
    while (out && (n = zip_fread(zf, buffer.data(), buffer.size())) > 0) out.write(buffer.data(), n);
    zip_fclose(zf);
  }
  zip_close(za);
  return true;
}

bool DeleteFolderTree(const std::string& folder, std::string& error) {
  std::error_code ec;
  fs::path root(folder);
  if (fs::is_symlink(root, ec)) {
    fs::remove(root, ec);
    return true;
  }
  bool ok = true;
  for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    std::string name = p.filename().string();
    if (!name.empty() && name[0] == '.') continue;
    std::error_code e2;
    // A link is removed itself, never followed.
    if (!fs::is_symlink(p, e2) && fs::is_directory(p, e2)) {
      if (!DeleteFolderTree(p.string(), error)) ok = false;
    } else if (!fs::remove(p, e2)) {
      error = "Datei konnte nicht geloescht werden: " + p.string();
      ok = false;
    }
  }
  fs::remove(root, ec);
  return ok;
}

}  // namespace plat
