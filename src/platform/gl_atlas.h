// Shelf packing of small textures into shared atlas pages, so that sprites of different images
// (and the frames of one strip) can share a draw call.
#pragma once
#include <vector>

namespace plat {

struct AtlasSlot {
  int page = -1;
  int x = 0, y = 0;
};

class ShelfPacker {
 public:
  // Pages are side x side texels; gap texels stay free right of and below every rectangle.
  ShelfPacker(int side, int gap) : side_(side), gap_(gap) {}
  // A free place for w x h texels, opening a page when none has room; page -1 when it never fits.
  AtlasSlot Place(int w, int h);
  int Pages() const { return static_cast<int>(pages_.size()); }
  int Side() const { return side_; }
  // The texels a page's rectangles reach (gaps included), from its top-left corner.
  void Extent(int page, int& w, int& h) const;
  // A closed page takes nothing more: its texture has been made at the size it holds.
  void Close(int page);

 private:
  struct Shelf {
    int y, height, x;
  };
  struct Page {
    std::vector<Shelf> shelves;
    int top = 0;
    bool closed = false;
  };
  bool PlaceIn(Page& page, int w, int h, AtlasSlot& slot);
  int side_, gap_;
  std::vector<Page> pages_;
};

}  // namespace plat
