#include "platform/largepages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

TEST(LargePages, AskedOnlyWhereTheKernelWaitsToBeAsked) {
  struct Case {
    const char* setting;
    bool ask;
  };
  const Case cases[] = {
      {"always [madvise] never\n", true},
      {"[always] madvise never\n", false},  // given unasked
      {"always madvise [never]\n", false},  // not given at all
      {"", false},                          // no such file: a kernel without them
  };
  for (const Case& c : cases) EXPECT_EQ(plat::LargePagesWorthAsking(c.setting), c.ask) << c.setting;
}

// The probe is built without sanitizers, whose allocators would ignore the C library's settings.
// With the prefault the reserve is in memory before the start-up touches it; either way the unused
// rest goes back at the end.
TEST(LargePages, TheStartupsAllocationsLandOnLargePagesAndTheRestGoesBack) {
  for (const bool prefault : {true, false}) {
    SCOPED_TRACE(prefault ? "prefault" : "no prefault");
    FILE* probe = popen(
        prefault ? SKORVANE_LARGEPAGES_PROBE " 2>&1" : SKORVANE_LARGEPAGES_PROBE " --no-prefault 2>&1", "r");
    ASSERT_NE(probe, nullptr);
    char text[512] = {};
    const bool read = std::fgets(text, sizeof text, probe) != nullptr;
    ASSERT_EQ(pclose(probe), 0);
    ASSERT_TRUE(read);
    if (std::string(text) == "not asked\n")
      GTEST_SKIP() << "this kernel's transparent huge pages are not in madvise mode";
    int began = -1, again = -1, on = -1, eligible = -1;
    long held = -1, heldAfter = -1, ahead = -1, rssAfter = -1;
    char mapping[64] = {};
    ASSERT_EQ(
        std::sscanf(
            text,
            "began %d again %d on %d mapping %63s eligible %d held_mb %ld held_after_mb %ld ahead_mb %ld "
            "rss_after_mb %ld",
            &began, &again, &on, mapping, &eligible, &held, &heldAfter, &ahead, &rssAfter),
        9)
        << text;
    EXPECT_EQ(began, 1);
    EXPECT_EQ(again, 0) << "a second start while the first holds";
    EXPECT_EQ(on, 0) << "still on after the end";
    // The block came from the heap's reserve, which the kernel may back with 2 MB pages.
    EXPECT_STREQ(mapping, "[heap]");
    EXPECT_EQ(eligible, 1);
    // The unused reserve (64 MB less the 8 MB block) was held, and went back at the end.
    EXPECT_GE(held, 40);
    EXPECT_LE(heldAfter, 1);
    if (prefault)
      EXPECT_GE(ahead, 48) << "the reserve was not faulted in ahead";
    else
      EXPECT_LE(ahead, 8) << "faulted in though the prefault was off";
    // What stays in memory is the 8 MB block, not the prefaulted rest.
    EXPECT_LE(rssAfter, 24);
  }
}

}  // namespace
