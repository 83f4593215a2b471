// A fuzz target is one function over a byte string. It is built two ways: as a libFuzzer binary
// (make fuzz, with SKORVANE_LIBFUZZER defined), and into the test binary, which replays every
// input that once crashed or hung (fuzz/regressions/<target>/).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

using FuzzFunction = int (*)(const uint8_t* data, size_t size);

// Fails the run the way a crash does, so libFuzzer keeps the input and the replay test fails.
#define FUZZ_CHECK(cond)                                     \
  do {                                                       \
    if (!(cond)) FuzzCheckFailed(#cond, __FILE__, __LINE__); \
  } while (0)
[[noreturn]] void FuzzCheckFailed(const char* what, const char* file, int line);

// A folder of the target's own for files it writes (the readers under test read files). The
// libFuzzer build makes one and removes it at exit; the replay test hands in the test's folder.
const std::string& FuzzScratch();
void SetFuzzScratch(const std::string& folder);

// Writes bytes to path (folders made as needed); a failure fails the run.
void FuzzWriteFile(const std::string& path, const std::string& bytes);

// The targets linked into this binary, by name.
bool RegisterFuzzTarget(const char* name, FuzzFunction fn);
FuzzFunction FindFuzzTarget(const std::string& name);

#ifdef SKORVANE_LIBFUZZER
#define FUZZ_TARGET(name)                                                   \
  static int FuzzOne_##name(const uint8_t* data, size_t size);              \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { \
    return FuzzOne_##name(data, size);                                      \
  }                                                                         \
  static int FuzzOne_##name(const uint8_t* data, size_t size)
#else
#define FUZZ_TARGET(name)                                                                               \
  static int FuzzOne_##name(const uint8_t* data, size_t size);                                          \
  [[maybe_unused]] static const bool fuzzRegistered_##name = RegisterFuzzTarget(#name, FuzzOne_##name); \
  static int FuzzOne_##name(const uint8_t* data, size_t size)
#endif
