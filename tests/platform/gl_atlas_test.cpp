/*
 * Drives the atlas packer through its public calls and judges it by the slots it returns.
 * Rectangles must stay inside their page with their padding, a page more opens when the open ones
 * are full, and sizes no page can hold are refused. Each packer here gets a padding of 2, which
 * counts to the right of and below a rectangle.
 */
#include "platform/gl_atlas.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Placed {
  plat::AtlasSlot slot;
  int w, h;
};

// Touching paddings are no overlap: with a at x 0, 62 wide and a gap of 2, b at x 64 is clear
// because 64 < 64 is false.
bool Overlap(const Placed& a, const Placed& b, int gap) {
  if (a.slot.page != b.slot.page) return false;
  return a.slot.x < b.slot.x + b.w + gap && b.slot.x < a.slot.x + a.w + gap &&
         a.slot.y < b.slot.y + b.h + gap && b.slot.y < a.slot.y + a.h + gap;
}

TEST(ShelfPacker, PlacesWithoutOverlapInsideThePagesAndOpensPagesWhenFull) {
  struct Case {
    std::vector<std::pair<int, int>> sizes;
    int pages;
  } cases[] = {
      {{{16, 16}, {16, 16}, {16, 16}}, 1},
      {{{100, 20}, {30, 100}, {100, 20}, {1, 1}, {126, 126}}, 1},
      {std::vector<std::pair<int, int>>(16, {62, 62}), 1},  // exactly fills 4 x 4 of 64 x 64 cells
      {std::vector<std::pair<int, int>>(17, {62, 62}), 2},
      {{{200, 200}, {10, 10}, {200, 60}}, 2},
  };
  for (const Case& c : cases) {
    plat::ShelfPacker packer(256, 2);
    std::vector<Placed> placed;
    for (auto [w, h] : c.sizes) {
      Placed p{packer.Place(w, h), w, h};
      ASSERT_GE(p.slot.page, 0);
      EXPECT_LE(p.slot.x + w + 2, 256);
      EXPECT_LE(p.slot.y + h + 2, 256);
      for (const Placed& q : placed) EXPECT_FALSE(Overlap(p, q, 2)) << w << "x" << h;
      placed.push_back(p);
    }
    EXPECT_EQ(packer.Pages(), c.pages);
  }
}

TEST(ShelfPacker, RefusesWhatCannotFitAnyPage) {
  plat::ShelfPacker packer(64, 2);
  // 63 + 2 makes 65, one more than the page; 62 + 2 below fills it exactly.
  EXPECT_EQ(packer.Place(63, 10).page, -1);
  EXPECT_EQ(packer.Place(10, 0).page, -1);
  EXPECT_EQ(packer.Place(62, 62).page, 0);
  EXPECT_EQ(packer.Pages(), 1);
}

TEST(ShelfPacker, ExtentIsWhatThePageHoldsAndAClosedPageTakesNothing) {
  plat::ShelfPacker packer(256, 2);
  int w = -1, h = -1;
  packer.Extent(0, w, h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  packer.Place(30, 10);
  packer.Place(40, 8);   // same shelf, beside the first
  packer.Place(20, 50);  // a taller shelf below
  packer.Extent(0, w, h);
  EXPECT_EQ(w, 30 + 2 + 40 + 2);
  EXPECT_EQ(h, 10 + 2 + 50 + 2);
  packer.Close(0);
  // Page 0 has room left for 4 x 4, so only its closing sends this to page 1.
  plat::AtlasSlot slot = packer.Place(4, 4);
  EXPECT_EQ(slot.page, 1);
  EXPECT_EQ(slot.x, 0);
  EXPECT_EQ(slot.y, 0);
  packer.Extent(0, w, h);
  EXPECT_EQ(h, 10 + 2 + 50 + 2);
}

}  // namespace
