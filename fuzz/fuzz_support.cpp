// Scratch folders, the check that fails a run, and the table of targets.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "fuzz_target.h"

namespace {
// Empty until a folder is chosen; otherwise it ends in '/', so callers can append a file name
// directly.
std::string scratch;

// Built on first use, so targets can register during static initialisation, whatever order the
// source files are initialised in.
std::map<std::string, FuzzFunction>& Targets() {
  static std::map<std::string, FuzzFunction> targets;
  return targets;
}

void RemoveScratch() {
  // With an error code the removal doesn't throw, which would end the program during exit.
  std::error_code ec;
  if (!scratch.empty()) std::filesystem::remove_all(scratch, ec);
}
}  // namespace

void FuzzCheckFailed(const char* what, const char* file, int line) {
  std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, file, line);
  // Abort skips the exit handlers, so the scratch folder and the input files in it stay behind.
  std::abort();
}

const std::string& FuzzScratch() {
  if (scratch.empty()) {
    // Memory-backed where there is one: the targets write a file or more per input.
    std::string base = std::filesystem::is_directory("/dev/shm")
                           ? "/dev/shm"
                           : std::filesystem::temp_directory_path().string();
    std::string pattern = base + "/skorvane-fuzz-XXXXXX";
    // mkdtemp replaces the six X's in place, so it needs the string's own writable buffer.
    if (!mkdtemp(pattern.data())) {
      std::perror("mkdtemp");
      std::abort();
    }
    scratch = pattern + "/";
    std::atexit(RemoveScratch);
  }
  return scratch;
}

// Call this before the first FuzzScratch, with a non-empty name. The folder is then used as given,
// and no removal at exit is registered for it.
void SetFuzzScratch(const std::string& folder) {
  scratch = folder.back() == '/' ? folder : folder + "/";
}

void FuzzWriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  FILE* f = std::fopen(path.c_str(), "wb");
  FUZZ_CHECK(f != nullptr);
  FUZZ_CHECK(std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
  // Closing writes out buffered bytes, so a full disk may only show up here.
  FUZZ_CHECK(std::fclose(f) == 0);
}

// A second target of the same name replaces the first. The result lets a registration initialise a
// variable.
bool RegisterFuzzTarget(const char* name, FuzzFunction fn) {
  Targets()[name] = fn;
  return true;
}

FuzzFunction FindFuzzTarget(const std::string& name) {
  auto it = Targets().find(name);
  return it == Targets().end() ? nullptr : it->second;
}
