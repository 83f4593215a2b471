// Built without sanitizers (they bring their own allocator): asks for large pages as the start-up
// does, allocates a block as the driver's texture storage would be, and prints what the kernel
// made of it, for largepages_test.cpp to check. With --no-prefault the reserve is not faulted in
// ahead.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "platform/largepages.h"

namespace {

// The smaps record of the mapping that holds p: its name and whether it may get 2 MB pages.
void Describe(const void* p, std::string& name, int& eligible) {
  std::ifstream in("/proc/self/smaps");
  std::string line;
  bool inside = false;
  name.clear();
  eligible = -1;
  const auto at = reinterpret_cast<uintptr_t>(p);
  while (std::getline(in, line)) {
    unsigned long lo = 0, hi = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx ", &lo, &hi) == 2 && line.find(':') > line.find(' ')) {
      inside = at >= lo && at < hi;
      if (inside) {
        std::istringstream fields(line);
        std::string f;
        for (int k = 0; k < 6 && fields >> f; ++k) name = k == 5 ? f : "anon";
      }
    } else if (inside && line.rfind("THPeligible:", 0) == 0) {
      eligible = std::atoi(line.c_str() + 12);
    }
  }
}

// The megabytes of the mapping that holds p that are in memory.
long ResidentMb(const void* p) {
  std::ifstream in("/proc/self/smaps");
  std::string line;
  bool inside = false;
  const auto at = reinterpret_cast<uintptr_t>(p);
  while (std::getline(in, line)) {
    unsigned long lo = 0, hi = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx ", &lo, &hi) == 2 && line.find(':') > line.find(' '))
      inside = at >= lo && at < hi;
    else if (inside && line.rfind("Rss:", 0) == 0)
      return std::atol(line.c_str() + 4) >> 10;
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool prefault = !(argc == 2 && std::string(argv[1]) == "--no-prefault");
  plat::SetLargePagePrefault(prefault);
  std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
  const std::string setting((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!plat::LargePagesWorthAsking(setting)) {
    std::printf("not asked\n");
    return 0;
  }
  constexpr size_t kReserve = size_t{64} << 20, kPrefault = size_t{56} << 20, kBlock = size_t{8} << 20;
  const bool began = plat::BeginLargePages(kReserve, kPrefault);
  const bool again = plat::BeginLargePages(kReserve, kPrefault);
  char* block = static_cast<char*>(std::malloc(kBlock));
  // How much of the reserve is in memory before anything touched it (the block is cut from the
  // reserve's bottom), waiting up to 5 s for a prefault to get through it.
  long ahead = ResidentMb(block + kBlock / 2);
  for (int i = 0; prefault && i < 500 && ahead < 48; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ahead = ResidentMb(block + kBlock / 2);
  }
  std::memset(block, 1, kBlock);
  std::string name;
  int eligible = -1;
  Describe(block + kBlock / 2, name, eligible);
  const long heldBefore = static_cast<long>((static_cast<char*>(sbrk(0)) - (block + kBlock)) >> 20);
  plat::EndLargePages();
  const long heldAfter = static_cast<long>((static_cast<char*>(sbrk(0)) - (block + kBlock)) >> 20);
  std::printf(
      "began %d again %d on %d mapping %s eligible %d held_mb %ld held_after_mb %ld ahead_mb %ld "
      "rss_after_mb %ld\n",
      began, again, plat::LargePagesOn(), name.c_str(), eligible, heldBefore, heldAfter, ahead,
      ResidentMb(block + kBlock / 2));
  std::free(block);
  return 0;
}
