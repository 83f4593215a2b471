// Shelf packer for the atlas pages.
#include "platform/gl_atlas.h"

#include <cstddef>

namespace plat {

bool ShelfPacker::PlaceIn(Page& page, int w, int h, AtlasSlot& slot) {
  // The lowest shelf that takes the rectangle wastes the least height.
  Shelf* best = nullptr;
  for (Shelf& s : page.shelves) {
    if (h <= s.height && s.x + w <= side_ && (!best || s.height < best->height)) best = &s;
  }
  if (!best) {
    // A new shelf is as tall as the rectangle that opens it and keeps that height.
    if (page.top + h > side_ || w > side_) return false;
    page.shelves.push_back({page.top, h, 0});
    page.top += h;
    best = &page.shelves.back();
  }
  slot.x = best->x;
  slot.y = best->y;
  best->x += w;
  return true;
}

AtlasSlot ShelfPacker::Place(int w, int h) {
  AtlasSlot slot;
  if (w < 1 || h < 1) return slot;
  // The gap is packed as part of the rectangle. With side 64 and gap 1, 10x10 lands at (0, 0) on a
  // shelf 11 high, 20x8 joins it at (11, 0), and 5x20 opens the next shelf at (0, 11).
  const int pw = w + gap_, ph = h + gap_;
  if (pw > side_ || ph > side_) return slot;
  for (std::size_t p = 0; p < pages_.size(); ++p) {
    if (!pages_[p].closed && PlaceIn(pages_[p], pw, ph, slot)) {
      slot.page = static_cast<int>(p);
      return slot;
    }
  }
  pages_.emplace_back();
  // Can't fail: the size was checked against the side above and the page is empty.
  PlaceIn(pages_.back(), pw, ph, slot);
  slot.page = static_cast<int>(pages_.size()) - 1;
  return slot;
}

void ShelfPacker::Extent(int page, int& w, int& h) const {
  w = h = 0;
  if (page < 0 || page >= Pages()) return;
  const Page& p = pages_[static_cast<std::size_t>(page)];
  // Shelves fill from the left, so the widest fill mark is the page's used width.
  for (const Shelf& s : p.shelves) w = s.x > w ? s.x : w;
  h = p.top;
}

void ShelfPacker::Close(int page) {
  if (page >= 0 && page < Pages()) pages_[static_cast<std::size_t>(page)].closed = true;
}

}  // namespace plat
