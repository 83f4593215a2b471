// Built without sanitizers (they bring their own allocator): asks for large pages as the start-up
// does, allocates a block as the driver's texture storage would be, and prints what the kernel
// made of it, for largepages_test.cpp to check.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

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

}  // namespace

int main() {
  std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
  const std::string setting((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!plat::LargePagesWorthAsking(setting)) {
    std::printf("not asked\n");
    return 0;
  }
  constexpr size_t kReserve = size_t{64} << 20, kBlock = size_t{8} << 20;
  const bool began = plat::BeginLargePages(kReserve);
  const bool again = plat::BeginLargePages(kReserve);
  char* block = static_cast<char*>(std::malloc(kBlock));
  std::memset(block, 1, kBlock);
  std::string name;
  int eligible = -1;
  Describe(block + kBlock / 2, name, eligible);
  const long heldBefore = static_cast<long>((static_cast<char*>(sbrk(0)) - (block + kBlock)) >> 20);
  plat::EndLargePages();
  const long heldAfter = static_cast<long>((static_cast<char*>(sbrk(0)) - (block + kBlock)) >> 20);
  std::printf("began %d again %d on %d mapping %s eligible %d held_mb %ld held_after_mb %ld\n", began, again,
              plat::LargePagesOn(), name.c_str(), eligible, heldBefore, heldAfter);
  std::free(block);
  return 0;
}
