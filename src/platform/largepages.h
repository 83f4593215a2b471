// Start-up on large pages. The start-up allocates most of the game's memory in one go: the
// driver's texture storage above all, which it clears as it allocates. Fresh memory costs a page
// fault every 4 KB, and on kernels that hand out 2 MB pages only where asked (transparent huge
// pages in "madvise" mode, the default of many distributions) those faults are much of what the
// start-up costs. Between BeginLargePages and EndLargePages, large allocations of every thread
// come from one stretch of the heap that asks for 2 MB pages: one fault per 2 MB.
#pragma once
#include <cstddef>
#include <string>

namespace plat {

// Whether asking for large pages changes anything, by the kernel's setting as
// /sys/kernel/mm/transparent_hugepage/enabled reads ("always [madvise] never"): only in "madvise"
// mode ("always" gives them unasked, "never" not at all).
bool LargePagesWorthAsking(const std::string& thpSetting);

// Reserves `bytes` of address space in the heap for what is allocated next (one free block, kept
// from the heap's end by a small block above it), marked for 2 MB pages, and sends large
// allocations to the heap. Only what is prefaulted is resident before it is used: the first
// `prefault` bytes of the reserve, where the next blocks are cut, are faulted in ahead of their use
// on a thread of its own until EndLargePages (none with 0, or after SetLargePagePrefault(false)).
// False (and nothing changed) where it cannot help or cannot be done: another allocator than the
// C library's (a sanitizer's), the kernel's setting, a heap that cannot grow.
bool BeginLargePages(size_t bytes, size_t prefault = 0);

// Back to the allocator's usual ways; the unused rest of the reserve goes back to the system.
// Does nothing unless BeginLargePages took effect.
void EndLargePages();

// Whether BeginLargePages may fault its reserve in ahead (on unless turned off; the benchmarks set
// one against the other).
void SetLargePagePrefault(bool wanted);

// Whether BeginLargePages took effect and EndLargePages has not yet been called.
bool LargePagesOn();

}  // namespace plat
