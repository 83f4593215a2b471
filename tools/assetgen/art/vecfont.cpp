// Stroke definitions of the font. Upper-case shapes serve the lower-case letters the game draws.
#include "art/vecfont.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

// Turns text into an antialiased coverage mask without a font file. TextMask asks GlyphStrokes for
// the polylines of each character, moves them into pixel space and takes the GlyphDistance of the
// pixels around them, so the pen width is just a threshold on a distance. The shapes are strings
// in kGlyphs, parsed anew on each lookup, so nothing has to be set up first. The lookup goes by
// character and doesn't depend on the order of kGlyphMap.
const char kGlyphMap[] = "abcdefghijklmnopqrstuvwxyz0123456789:,.@*#()~\"-/%";

namespace {

struct GlyphDef {
  char c;
  // A polyline needs at least two points, as GlyphDistance only measures segments. That is why the
  // dots of '.' and ':' are strokes 0.2 long: a single point would draw nothing.
  const char* strokes;  // "x,y x,y|x,y ..." on a 4 wide, 6 high grid, y down
};

const GlyphDef kGlyphs[] = {
    {'a', "0,6 0,1.5 1.5,0 2.5,0 4,1.5 4,6|0,3.6 4,3.6"},
    {'b', "0,0 3,0 4,1 4,2 3,2.9 0,2.9|3,2.9 4,3.8 4,5 3,6 0,6 0,0"},
    {'c', "4,0 1,0 0,1 0,5 1,6 4,6"},
    {'d', "0,0 2.8,0 4,1.2 4,4.8 2.8,6 0,6 0,0"},
    {'e', "4,0 0,0 0,6 4,6|0,2.9 3,2.9"},
    {'f', "4,0 0,0 0,6|0,2.9 3,2.9"},
    {'g', "4,0 1,0 0,1 0,5 1,6 4,6 4,3.2 2.2,3.2"},
    {'h', "0,0 0,6|4,0 4,6|0,2.9 4,2.9"},
    {'i', "1,0 3,0|2,0 2,6|1,6 3,6"},
    {'j', "4,0 4,5 3,6 1,6 0,5 0,4.2"},
    {'k', "0,0 0,6|4,0 1.1,2.9 0,2.9|1.1,2.9 4,6"},
    {'l', "0,0 0,6 4,6"},
    {'m', "0,6 0,0 2,2.4 4,0 4,6"},
    {'n', "0,6 0,0 4,6 4,0"},
    {'o', "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0"},
    {'p', "0,6 0,0 3,0 4,1 4,2 3,3 0,3"},
    {'q', "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0|2.4,4.4 4,6"},
    {'r', "0,6 0,0 3,0 4,1 4,2 3,3 0,3|1.6,3 4,6"},
    {'s', "4,0 1,0 0,1 0,2 1,2.9 3,2.9 4,3.8 4,5 3,6 0,6"},
    {'t', "0,0 4,0|2,0 2,6"},
    {'u', "0,0 0,5 1,6 3,6 4,5 4,0"},
    {'v', "0,0 0,2.6 2,6 4,2.6 4,0"},
    {'w', "0,0 0,6 2,3.6 4,6 4,0"},
    {'x', "0,0 0,1 4,5 4,6|4,0 4,1 0,5 0,6"},
    {'y', "0,0 0,1 2,3 4,1 4,0|2,3 2,6"},
    {'z', "0,0 4,0 4,1 0,5 0,6 4,6"},
    {'0', "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0|3.1,1.4 0.9,4.6"},
    {'1', "0.6,1.4 2,0 2,6|0.6,6 3.4,6"},
    {'2', "0,1 1,0 3,0 4,1 4,2.2 0,5.2 0,6 4,6"},
    {'3', "0,0 3,0 4,1 4,2 3,2.9 1.2,2.9|3,2.9 4,3.8 4,5 3,6 0,6"},
    {'4', "3,6 3,0 0,3.8 0,4.2 4,4.2"},
    {'5', "4,0 0,0 0,2.9 3,2.9 4,3.8 4,5 3,6 0,6"},
    {'6', "4,0 1,0 0,1 0,5 1,6 3,6 4,5 4,3.8 3,2.9 0,2.9"},
    {'7', "0,0 4,0 4,1 1.6,6"},
    {'8', "1,0 3,0 4,1 4,2 3,2.9 1,2.9 0,2 0,1 1,0|1,2.9 0,3.8 0,5 1,6 3,6 4,5 4,3.8 3,2.9"},
    {'9', "4,3.1 1,3.1 0,2.2 0,1 1,0 3,0 4,1 4,5 3,6 0,6"},
    {':', "2,1.4 2,1.6|2,4.6 2,4.8"},
    {',', "2.2,5 2.2,5.6 1.4,6.6"},
    {'.', "2,5.6 2,5.8"},
    {'@', "3,4.2 3,1.8 1,1.8 1,4.2 3,4.2 4,4.2 4,1 3,0 1,0 0,1 0,5 1,6 4,6"},
    {'*', "2,1 2,5|0.3,2 3.7,4|0.3,4 3.7,2"},
    {'#', "1.3,0.3 1.3,5.7|2.7,0.3 2.7,5.7|0,2 4,2|0,4 4,4"},
    {'(', "2.8,0 1.6,1.2 1.6,4.8 2.8,6"},
    {')', "1.2,0 2.4,1.2 2.4,4.8 1.2,6"},
    {'~', "0,3.6 1,2.6 3,3.4 4,2.4"},
    {'"', "1.2,0 1.2,1.6|2.8,0 2.8,1.6"},
    {'-', "0.6,3 3.4,3"},
    {'/', "0.6,6 3.4,0"},
    {'%', "0.2,0.2 1.3,0.2 1.3,1.4 0.2,1.4 0.2,0.2|2.7,4.6 3.8,4.6 3.8,5.8 2.7,5.8 2.7,4.6|0.2,6 3.8,0"},
};

float SegDist(P2 p, P2 a, P2 b) {
  float dx = b.x - a.x, dy = b.y - a.y;
  float l2 = dx * dx + dy * dy;
  // Clamping t keeps the nearest point on the segment, which gives the strokes round ends. Two
  // equal points would divide by zero, so they count as one point.
  float t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0f, 1.0f) : 0.0f;
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

}  // namespace

std::vector<std::vector<P2>> GlyphStrokes(char c) {
  if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  std::vector<std::vector<P2>> out;
  for (const GlyphDef& g : kGlyphs) {
    if (g.c != c) continue;
    std::string s = g.strokes;
    std::stringstream lines(s);
    std::string poly;
    while (std::getline(lines, poly, '|')) {
      std::vector<P2> pts;
      std::stringstream ps(poly);
      std::string pt;
      while (ps >> pt) {
        // Each point must be written as x,y without a space inside, because spaces separate
        // points; stof throws on text that is no number.
        size_t comma = pt.find(',');
        pts.push_back({std::stof(pt.substr(0, comma)), std::stof(pt.substr(comma + 1))});
      }
      out.push_back(pts);
    }
  }
  return out;
}

float GlyphDistance(const std::vector<std::vector<P2>>& strokes, float x, float y) {
  // This large value is returned when there are no segments. The result is in the unit of the
  // strokes, which is pixels when TextMask calls.
  float best = 1e9f;
  for (auto& line : strokes)
    for (size_t i = 0; i + 1 < line.size(); ++i) best = std::min(best, SegDist({x, y}, line[i], line[i + 1]));
  return best;
}

float TextWidthUnits(const std::string& text, float spacing) {
  if (text.empty()) return 0;
  // The last glyph has no gap after it: five characters at 1.4 take 5 * 5.4 - 1.4 = 25.6 units.
  // Without the check above, empty text would get a negative width.
  return text.size() * (4 + spacing) - spacing;
}

Img TextMask(const std::string& text, int w, int h, float x0, float y0, float sx, float sy, float stroke,
             float spacing, float slant) {
  Img mask(w, h);
  for (size_t i = 0; i < text.size(); ++i) {
    auto strokes = GlyphStrokes(text[i]);
    // A space has no strokes and draws nothing, but still takes its place, since gx is computed
    // from i.
    if (strokes.empty()) continue;
    float gx = x0 + i * (4 + spacing) * sx;
    // strokes in pixel space so the pen is round whatever the grid's aspect
    for (auto& line : strokes)
      for (auto& p : line) p = {gx + (p.x - slant * (p.y - 3)) * sx, y0 + p.y * sy};
    float r = stroke / 2;
    // Only pixels near the glyph are visited. The slant pivots on y = 3 and moves the top and the
    // baseline by 3 * slant units in opposite directions, hence the extra margin on both sides.
    int bx0 = std::max(0, int(gx - r - 2 - std::fabs(slant) * 3 * sx)),
        bx1 = std::min(w - 1, int(gx + 4 * sx + r + 2 + std::fabs(slant) * 3 * sx));
    // The box goes down to 7 units rather than 6 because the comma's tail reaches 6.6.
    int by0 = std::max(0, int(y0 - r - 2)), by1 = std::min(h - 1, int(y0 + 7 * sy + r + 2));
    for (int y = by0; y <= by1; ++y)
      for (int x = bx0; x <= bx1; ++x) {
        float d = GlyphDistance(strokes, x + 0.5f, y + 0.5f);
        // Gives an edge one pixel wide: with a stroke of 4, r is 2 and coverage is 1 at d = 1.5,
        // 0.5 at 2 and 0 at 2.5.
        float cov = Clamp01(r + 0.5f - d);
        float* p = mask.at(x, y);
        // The maximum keeps neighbouring glyphs from erasing or doubling each other where their
        // boxes overlap.
        p[3] = std::max(p[3], cov);
      }
  }
  for (size_t i = 0; i < mask.px.size(); i += 4)
    mask.px[i] = mask.px[i + 1] = mask.px[i + 2] = mask.px[i + 3];
  return mask;
}
