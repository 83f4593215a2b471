#include "platform/largepages.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <exception>
#include <iterator>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#endif

// A sanitizer brings its own allocator: the C library's settings mean nothing to it.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(__SANITIZE_MEMORY__)
#define SKORVANE_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define SKORVANE_OWN_ALLOCATOR 1
#endif
#endif

namespace plat {

namespace {
bool on = false;
bool prefaultWanted = true;
}  // namespace

void SetLargePagePrefault(bool wanted) { prefaultWanted = wanted; }

bool LargePagesWorthAsking(const std::string& thpSetting) {
  return thpSetting.find("[madvise]") != std::string::npos;
}

bool LargePagesOn() { return on; }

#if defined(__GLIBC__) && !defined(SKORVANE_OWN_ALLOCATOR)

namespace {
constexpr uintptr_t kLargePage = 2u << 20;
// Blocks up to this size come from the heap while the reserve is open: the largest the start-up
// makes (an atlas page is 16 MB), within what the C library allows.
constexpr int kMmapThresholdOpen = 32 << 20;
// The C library's own starting value: every memory pool but the reserve gives back what is freed
// at its end as usual.
constexpr int kTrimThresholdOpen = 128 << 10;
// Where the allocator's sliding threshold ends up in a long run: the furthest it goes (32 MB on
// 64-bit systems) and twice that kept at the heap's end.
constexpr int kMmapThresholdAfter = 32 << 20;
constexpr int kTrimThresholdAfter = 64 << 20;
// Keeps the reserve off the heap's end, where a trim would give it back.
void* guard = nullptr;

// Faults the reserve in from its bottom, where the allocator cuts the start-up's blocks, one 2 MB
// page at a time, until the start-up ends or the stretch asked for is done. Fresh memory can be
// slow to touch: a virtual machine's balloon hands free memory back to its host a few seconds
// after it was freed, and touching it again waits for the host. This thread takes that wait
// beside the loading instead of in its way. Held by pointer: a process that ends without
// EndLargePages must not meet a joinable thread's destructor on its way out.
std::thread* prefaulter = nullptr;
std::atomic<bool> prefaultStop{false};

void Prefault(uintptr_t start, uintptr_t end) {
  for (uintptr_t at = start; at < end && !prefaultStop.load(std::memory_order_relaxed); at += kLargePage)
    if (madvise(reinterpret_cast<void*>(at), kLargePage, MADV_POPULATE_WRITE) != 0)
      return;  // before Linux 5.14
}

void StopPrefault() {
  prefaultStop = true;
  if (!prefaulter) return;
  prefaulter->join();
  delete prefaulter;
  prefaulter = nullptr;
}

void Restore() {
  StopPrefault();
  mallopt(M_MMAP_THRESHOLD, kMmapThresholdAfter);
  mallopt(M_TRIM_THRESHOLD, kTrimThresholdAfter);
  std::free(guard);
  guard = nullptr;
  malloc_trim(0);
}
}  // namespace

bool BeginLargePages(size_t bytes, size_t prefault) {
  if (on || bytes < 2 * kLargePage || bytes > (size_t{1} << 30)) return false;
  std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
  const std::string setting((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!LargePagesWorthAsking(setting)) return false;

  // The reserve is one free block in the middle of the heap, with a small block above it: what is
  // allocated next is cut from it, and no trim of the heap's end reaches it.
  // C libraries before 2.35 refuse a threshold above 32 MB, and change nothing then.
  if (mallopt(M_MMAP_THRESHOLD, static_cast<int>(bytes + kLargePage)) != 1) return false;
  const size_t mappedBefore = mallinfo2().hblkhd;
  char* const block = static_cast<char*>(std::malloc(bytes));
  guard = std::malloc(64 << 10);
  // A heap that cannot grow in one piece gives the block a mapping of its own; a guard cut from
  // some free block below the reserve does not guard it.
  int advised = -1;
  if (block && guard && mallinfo2().hblkhd == mappedBefore && static_cast<char*>(guard) >= block + bytes) {
    const uintptr_t start = (reinterpret_cast<uintptr_t>(block) + kLargePage - 1) & ~(kLargePage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(kLargePage - 1);
    if (end > start) advised = madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
  }
  std::free(block);
  if (advised != 0 || mallopt(M_MMAP_THRESHOLD, kMmapThresholdOpen) != 1 ||
      mallopt(M_TRIM_THRESHOLD, kTrimThresholdOpen) != 1) {
    Restore();
    return false;
  }
  on = true;
  if (prefaultWanted && prefault > 0) {
    const uintptr_t start = (reinterpret_cast<uintptr_t>(block) + kLargePage - 1) & ~(kLargePage - 1);
    const uintptr_t end =
        (reinterpret_cast<uintptr_t>(block) + std::min(bytes, prefault)) & ~(kLargePage - 1);
    prefaultStop = false;
    try {
      prefaulter = new std::thread(Prefault, start, end);
    } catch (const std::exception&) {
      // No thread: the start-up touches its pages itself, as without the prefault.
    }
  }
  return true;
}

void EndLargePages() {
  if (!on) return;
  on = false;
  Restore();
}

#else

bool BeginLargePages(size_t, size_t) { return false; }
void EndLargePages() { on = false; }

#endif

}  // namespace plat
