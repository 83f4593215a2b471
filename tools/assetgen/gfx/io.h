// Writing the generated pictures (BMP, JPEG) and keeping a decoded copy of each for the contact sheets.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/raster.h"

enum class Key { None, Black, Magenta, Green };

// One written texture as the game will decode it.
struct WrittenTexture {
  std::string path;   // relative to the program folder, forward slashes
  std::string group;  // contact sheet it belongs to
  int frames = 1;
  Key key = Key::None;
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;  // decoded pixels (after JPEG compression)
};

// The program folder being written and everything written so far.
struct OutputSet {
  std::string root;  // ends with '/'
  std::vector<WrittenTexture> textures;
  bool ok = true;
};
extern OutputSet output;

// Converts and writes img to root + relPath (.bmp: 24-bit, .jpg: quality 95, 4:4:4).
// With coverage set, pixels whose a < 0.5 become exactly the key colour and the others keep their
// own colour, nudged off the key so that no wanted texel turns transparent by accident.
void SaveTexture(const std::string& relPath, const Img& img, int frames, Key key, const std::string& group,
                 bool coverage = false);
bool WriteTextFile(const std::string& relPath, const std::string& bytes);
bool WriteBinaryFile(const std::string& relPath, const std::vector<uint8_t>& bytes);
bool WritePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb);
// Straight (not premultiplied) RGBA, best compression: pictures that get installed.
bool WritePngRgba(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba);
