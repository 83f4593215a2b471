// Contact sheets for review. Key-coloured texels show the checkerboard; large pictures are shown
// at half size.
#include "sheets.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "gfx/io.h"

namespace {

// Builds one picture per texture group in two passes. The first places each frame as a Tile in
// rows and finds the sheet's size; the second walks the sheet pixels of each tile and maps them
// back to texels, with IsKey choosing between texel and checkerboard. Both passes depend on the
// same scale code, so a new zoom step has to be handled in each.
bool IsKey(const WrittenTexture& t, const uint8_t* p) {
  switch (t.key) {
    case Key::Black:
      return p[0] == 0 && p[1] == 0 && p[2] == 0;
    case Key::Magenta:
      return p[0] == 255 && p[1] == 0 && p[2] == 255;
    case Key::Green:
      return p[0] == 0 && p[1] == 255 && p[2] == 0;
    default:
      return false;
  }
}

struct Tile {
  const WrittenTexture* tex;
  int frame, x0, fw, scale;  // 1 = native, 2 = half size, -n = n times enlarged
};

}  // namespace

bool WriteContactSheets(const std::string& folder) {
  // Holds pointers into output.textures, which must therefore stay unchanged until the sheets are
  // written.
  std::map<std::string, std::vector<const WrittenTexture*>> groups;
  for (auto& t : output.textures) groups[t.group].push_back(&t);
  bool ok = true;
  for (auto& [name, list] : groups) {
    const int maxW = 1500, pad = 6;
    // lay out frames in rows
    struct Placed {
      Tile tile;
      int x, y, w, h;
    };
    std::vector<Placed> placed;
    int x = pad, y = pad, rowH = 0, sheetW = 0;
    for (const WrittenTexture* t : list) {
      int fw = t->w / std::max(1, t->frames);
      // zoom: negative = enlarge by that factor, 2 = half size
      int scale =
          (fw > 700 || t->h > 500) ? 2 : (fw <= 24 && t->h <= 32 ? -3 : (fw <= 128 && t->h <= 128 ? -2 : 1));
      int dw = scale == 2 ? fw / 2 : (scale < 0 ? fw * -scale : fw);
      int dh = scale == 2 ? t->h / 2 : (scale < 0 ? t->h * -scale : t->h);
      for (int f = 0; f < t->frames; ++f) {
        // The x > pad test keeps a frame wider than the sheet from leaving an empty row; sheetW
        // then grows past maxW to hold it.
        if (x + dw + pad > maxW && x > pad) x = pad, y += rowH + pad, rowH = 0;
        placed.push_back({{t, f, fw * f, fw, scale}, x, y, dw, dh});
        x += dw + 2;
        rowH = std::max(rowH, dh);
        sheetW = std::max(sheetW, x + pad);
      }
      x += pad * 2;  // gap between textures
    }
    int sheetH = y + rowH + pad;
    std::vector<uint8_t> img(size_t(sheetW) * sheetH * 3, 12);
    for (auto& p : placed) {
      const WrittenTexture& t = *p.tile.tex;
      for (int j = 0; j < p.h; ++j)
        for (int i = 0; i < p.w; ++i) {
          int sx = p.tile.scale == 2 ? i * 2 : (p.tile.scale < 0 ? i / -p.tile.scale : i);
          int sy = p.tile.scale == 2 ? j * 2 : (p.tile.scale < 0 ? j / -p.tile.scale : j);
          // Clamped before x0 is added, so a tile can't pick up texels of the next frame in the
          // strip.
          sx = std::min(sx, p.tile.fw - 1) + p.tile.x0;
          sy = std::min(sy, t.h - 1);
          const uint8_t* s = &t.rgb[(size_t(sy) * t.w + sx) * 3];
          uint8_t* d = &img[(size_t(p.y + j) * sheetW + p.x + i) * 3];
          if (IsKey(t, s)) {
            // Squares are 6 sheet pixels wide whatever the zoom, counted from the tile's corner.
            uint8_t c = ((i / 6 + j / 6) & 1) ? 70 : 45;
            d[0] = c, d[1] = c, d[2] = uint8_t(c + 10);
          } else {
            d[0] = s[0], d[1] = s[1], d[2] = s[2];
          }
        }
    }
    // WritePng stands first so that the remaining groups are still written after a failure.
    ok = WritePng(folder + "/" + name + ".png", sheetW, sheetH, img) && ok;
  }
  return ok;
}
