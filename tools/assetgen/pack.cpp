// Data pack writer. Entries keep their folder names (Data/font.bmp) in a fixed, sorted order with
// a fixed time stamp; AES-256 encryption salts each entry, so the encrypted bytes differ per run
// while the content does not.
#include "pack.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

// Checks the password, the libzip build and the four folders before creating anything, so those
// failures leave the disk untouched. The file list is then sorted and added to a temporary
// archive, which replaces data.pak only after it closes without error; until then an existing pack
// stays as it was. The folder must end in '/', as main ensures, because paths are formed by plain
// concatenation.
bool WriteDataPack(const std::string& folder, const std::string& password) {
  if (password.empty()) {
    std::fprintf(stderr, "assetgen: no pack password given\n");
    return false;
  }
  zip_uint16_t method = ZIP_EM_AES_256;
  if (!zip_encryption_method_supported(method, 1)) {
    std::fprintf(stderr, "assetgen: this libzip cannot write AES-encrypted entries\n");
    return false;
  }
  std::vector<std::string> files;
  for (const char* sub : {"Data", "Gfx", "Level", "Enm"}) {
    fs::path dir = fs::path(folder) / sub;
    if (!fs::is_directory(dir)) {
      std::fprintf(stderr, "assetgen: missing folder %s\n", dir.string().c_str());
      return false;
    }
    for (auto& entry : fs::recursive_directory_iterator(dir))
      if (entry.is_regular_file() && !entry.is_symlink())
        files.push_back(fs::relative(entry.path(), folder).generic_string());
  }
  // Directory iteration has no specified order, so the sort is what makes the entry order the same
  // on each run.
  std::sort(files.begin(), files.end());
  std::string target = folder + "data.pak", temp = folder + "data.pak.tmp";
  std::remove(temp.c_str());
  int err = 0;
  zip_t* za = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!za) {
    std::fprintf(stderr, "assetgen: cannot create %s (libzip error %d)\n", temp.c_str(), err);
    return false;
  }
  bool ok = true;
  for (const std::string& name : files) {
    std::string path = folder + name;
    // libzip only notes the path here (offset 0, length -1 for the whole file) and reads the data
    // in zip_close.
    zip_source_t* src = zip_source_file(za, path.c_str(), 0, -1);
    zip_int64_t idx = src ? zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
    if (idx < 0) {
      // A successful zip_file_add takes ownership of the source; after a failed one it must be
      // freed here.
      if (src) zip_source_free(src);
      std::fprintf(stderr, "assetgen: cannot add %s: %s\n", name.c_str(), zip_strerror(za));
      ok = false;
      break;
    }
    if (zip_file_set_encryption(za, zip_uint64_t(idx), method, password.c_str()) < 0 ||
        zip_file_set_mtime(za, zip_uint64_t(idx), 1262304000, 0) < 0) {  // 2010-01-01, every run
      std::fprintf(stderr, "assetgen: cannot encrypt %s: %s\n", name.c_str(), zip_strerror(za));
      ok = false;
      break;
    }
  }
  if (!ok) {
    zip_discard(za);
    return false;
  }
  // Reading, compressing and encrypting happen in this call. On failure the archive stays open, so
  // it still has to be discarded.
  if (zip_close(za) < 0) {
    std::fprintf(stderr, "assetgen: cannot write %s: %s\n", temp.c_str(), zip_strerror(za));
    zip_discard(za);
    return false;
  }
  std::error_code ec;
  fs::rename(temp, target, ec);
  if (ec) {
    std::fprintf(stderr, "assetgen: cannot move %s into place: %s\n", temp.c_str(), ec.message().c_str());
    return false;
  }
  std::printf("assetgen: %s: %zu files\n", target.c_str(), files.size());
  return true;
}
