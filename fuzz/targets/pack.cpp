// The data pack on any archive bytes: nothing lands outside the extraction folder, no link in
// it, no file over the limits, no log line that could forge another; the folder goes whole.
#include "platform/pack.h"

#include <sys/stat.h>

#include <filesystem>

#include "fuzz/fuzz_target.h"

namespace fs = std::filesystem;

FUZZ_TARGET(pack) {
  const std::string root = FuzzScratch() + "pack/";
  std::error_code ec;
  fs::remove_all(root, ec);
  fs::create_directories(root);
  FuzzWriteFile(root + "data.pak", std::string(reinterpret_cast<const char*>(data), size));
  const std::string out = root + "tmp00000/";
  FUZZ_CHECK(mkdir(out.c_str(), 0700) == 0);

  // Small limits: the same code, without a bomb making every run write a quarter gigabyte.
  plat::PackLimits limits;
  limits.entryBytes = 1 << 20;
  limits.totalBytes = 4 << 20;
  limits.entries = 2000;
  std::string error;
  plat::ExtractPack(
      root + "data.pak", out, "Sk0rv4ne", error,
      [](const std::string& line) { FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos); }, limits);

  for (auto& e : fs::directory_iterator(root)) {
    std::string name = e.path().filename().string();
    FUZZ_CHECK(name == "data.pak" || name == "tmp00000");
  }
  uint64_t total = 0;
  for (auto& e : fs::recursive_directory_iterator(out)) {
    FUZZ_CHECK(!e.is_symlink());
    if (e.is_regular_file()) {
      FUZZ_CHECK(e.file_size() <= limits.entryBytes);
      total += e.file_size();
    }
  }
  FUZZ_CHECK(total <= limits.totalBytes);
  FUZZ_CHECK(plat::DeleteFolderTree(out, error));
  FUZZ_CHECK(!fs::exists(out));
  return 0;
}
