// Menu and HUD textures. Everything is drawn additively by the game, so shapes glow on black.
#include "art/ui_textures.h"

#include <algorithm>
#include <cmath>

#include "art/vecfont.h"
#include "gfx/io.h"
#include "gfx/noise.h"

namespace {

// Paints the menu and HUD pictures in memory and saves them, often several frames to a file. Many
// are a function of the pixel position: Paint runs it over the picture, and ChamferRect supplies a
// distance d that becomes light, a narrow bell around d = 0 for the rim, a flat value inside and a
// decay outside. Others are built from lines and polygons. ToneMap usually follows once the light
// is summed, then Strip joins the frames and SaveTexture writes them. GenerateUiTextures drives it
// all, and no state passes from one picture to the next.
const float kPi = 3.14159265f;
const Col kBlue = {0.40f, 0.80f, 1.0f};

// f receives the pixel centre, so x runs from 0.5 to w - 0.5 and a shape centred on w / 2 comes
// out symmetric. Alpha is 1 everywhere; a caller that wants holes has to set them afterwards.
template <typename F>
Img Paint(int w, int h, F f) {
  Img img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.Set(x, y, f(x + 0.5f, y + 0.5f), 1);
  return img;
}

// Signed distance to a rectangle with chamfered corners (negative inside).
float ChamferRect(float x, float y, float cx, float cy, float hw, float hh, float ch) {
  float dx = std::fabs(x - cx) - hw, dy = std::fabs(y - cy) - hh;
  float box = std::max(dx, dy);
  // The cut is a 45 degree line taking ch off both sides of a corner, and 0.7071 turns the summed
  // offsets into a distance. With hw = hh = 15 and ch = 5, the point 15 right and 15 down of the
  // centre gives (30 - 25) * 0.7071 = 3.5: outside, although box is 0 there.
  float corner = (std::fabs(x - cx) + std::fabs(y - cy) - (hw + hh - ch)) * 0.7071f;
  return std::max(box, corner);
}

Img ButtonFace(int w, int h) {
  Img img = Paint(w, h, [&](float x, float y) {
    // The outline stays 4 pixels short of the picture on each side, which leaves room for the
    // outer glow.
    float d = ChamferRect(x, y, w / 2.0f, h / 2.0f, w / 2.0f - 4, h / 2.0f - 4, h * 0.32f);
    // Squaring d makes the line equally soft on both sides: 0.95 at d = 0, about 0.15 two pixels
    // away.
    float rim = std::exp(-d * d / 2.2f) * 0.95f;
    float outer = d > 0 ? std::exp(-d / 3.0f) * 0.25f : 0.0f;
    float inside = d < 0 ? 1.0f : 0.0f;
    float v = (y / h);
    float body = inside * (0.10f + 0.10f * (1 - v) + 0.04f * (int(y) % 3 == 0));
    float sheen = inside * std::exp(-std::pow((y - h * 0.22f) / (h * 0.12f), 2.0f)) * 0.12f;
    Col c = kBlue * (rim + outer) + Col{0.10f, 0.22f, 0.38f} * (body * 2.2f) + Col{0.6f, 0.8f, 1.0f} * sheen;
    // bright corner ticks
    float tick = 0;
    for (int s = -1; s <= 1; s += 2) {
      float tx = w / 2.0f + s * (w / 2.0f - 14);
      tick += std::exp(-(std::pow((x - tx) / 8.0f, 2.0f) + std::pow((y - 5) / 1.6f, 2.0f)));
      tick += std::exp(-(std::pow((x - tx) / 8.0f, 2.0f) + std::pow((y - (h - 5)) / 1.6f, 2.0f)));
    }
    return c + Col{0.8f, 0.95f, 1.0f} * (tick * 0.7f);
  });
  ToneMap(img, 1.4f);
  return img;
}

// Works on a copy, so the face can still be used as the first frame. The blurred colours are
// averaged to one grey and tinted blue, which drops the hues of the face.
Img ShadowOf(const Img& face, float blur, float level) {
  Img s = face;
  Blur(s, blur, false);
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) {
      float* p = s.at(x, y);
      // fades to nothing at the border, where the blur ran out of picture
      float edge = Clamp01(std::min({x, y, s.w - 1 - x, s.h - 1 - y}) / 3.0f);
      float l = (p[0] + p[1] + p[2]) / 3 * level * edge;
      p[0] = l * 0.3f, p[1] = l * 0.55f, p[2] = l;
    }
  return s;
}

Img Cursor(int size, int frame) {
  // The pointer is drawn for 40 pixels; s scales its points and the blur together, so other sizes
  // keep the proportions.
  float s = size / 40.0f;
  std::vector<P2> arrow = {{6, 6},         {6, 33},        {12.5f, 27}, {17.5f, 37.5f},
                           {22.5f, 35.5f}, {17.5f, 25.5f}, {26, 25.5f}};
  for (auto& p : arrow) p.x *= s, p.y *= s;
  Img mask(size, size);
  PaintPolygon(mask, arrow, {1, 1, 1});
  Img glow = mask;
  Blur(glow, 3 * s, false);
  // The divisor has to match the number of frames the caller renders. Frame 25 would then pulse
  // exactly like frame 0, and the loop closes without a jump.
  float phase = frame / 25.0f;
  Img img(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float m = mask.at(x, y)[3], g = glow.at(x, y)[3];
      // a bright sheen runs down the pointer; the halo breathes
      float along = (x + y) / (size * 1.6f);
      // The band is centred on along = 1.4 * phase - 0.2. The pointer covers roughly 0.19 to 0.86,
      // while the centre travels from -0.2 in frame 0 to 1.14 in frame 24, so the sheen has almost
      // left it when the loop restarts.
      float sheen = std::exp(-std::pow((along - phase * 1.4f + 0.2f) * 6, 2.0f));
      float pulse = 0.55f + 0.45f * std::sin(phase * 2 * kPi);
      // Zero for m = 0 and m = 1 and highest at 0.5, so only the partly covered pixels along the
      // outline light up.
      float edge = m * (1 - m) * 4;
      Col c = Col{0.55f, 0.85f, 1.0f} * (m * 0.75f) + Col{1, 1, 1} * (m * sheen * 0.8f + edge * 0.4f) +
              kBlue * (g * (1 - m) * pulse * 0.9f);
      img.Set(x, y, c, 1);
    }
  ToneMap(img, 1.5f);
  return img;
}

Img RingArrow(int w, int h, int frame) {
  float phase = frame / 20.0f;
  Img img = Paint(w, h, [&](float x, float y) {
    float u = (x - w / 2.0f) / (w / 2.0f), v = y / h;  // v 0 top (tip) .. 1 bottom
    // The head opens from 0 at the tip to 0.85 of the half width at v = 0.35; below that the shaft
    // is a constant 0.32.
    float half = v < 0.35f ? v / 0.35f * 0.85f : 0.32f;
    float d = std::fabs(u) - half;
    float body = Smooth(0.12f, -0.05f, d) * (v < 0.95f ? 1.0f : 0.0f);
    // The pulse is centred on v = 1.3 * phase - 0.15. Over the caller's 20 frames it moves from
    // above the tip to 1.085, below the arrow, so the jump back happens off the shape.
    float pulse = std::exp(-std::pow((v - std::fmod(phase * 1.3f, 1.3f) + 0.15f) * 7, 2.0f));
    float glow = std::exp(-std::max(d, 0.0f) * 8) * 0.3f;
    float g = body * (0.45f + 0.25f * (1 - v) + pulse * 0.9f) + glow * (1 - v * 0.7f);
    return kBlue * g + Col{1, 1, 1} * (body * pulse * 0.4f);
  });
  ToneMap(img, 1.4f);
  return img;
}

// Difficulty emblem from gentle (green, round, calm) to fierce (red, spiked, burning).
Img Difficulty(int size, int frame) {
  // The caller's 33 frames make t reach both 0 and 1, with yellow exactly at frame 16. This is a
  // scale from one end to the other, not a loop.
  float t = frame / 32.0f;
  Col col = t < 0.5f ? Mix(Col{0.3f, 1.0f, 0.45f}, Col{1.0f, 0.9f, 0.25f}, t * 2)
                     : Mix(Col{1.0f, 0.9f, 0.25f}, Col{1.0f, 0.18f, 0.08f}, (t - 0.5f) * 2);
  // The cast keeps the count whole: 5 at t = 0, 9 at 0.5, 14 at 1. A fraction would leave a
  // misshapen spike on the left, where atan2 jumps from pi to -pi.
  int spikes = 5 + int(t * 9);
  float amp = 0.02f + 0.32f * t;
  Img img = Paint(size, size, [&](float x, float y) {
    float u = (x - size / 2.0f) / (size / 2.0f), v = (y - size / 2.0f) / (size / 2.0f);
    float r = std::hypot(u, v), a = std::atan2(v, u);
    // The absolute cosine of half the multiplied angle peaks once per spike in a full turn; the
    // growing power makes the peaks narrower.
    float spike = std::pow(std::fabs(std::cos(a * spikes / 2.0f)), 6.0f + 10 * t);
    // The tips reach at most 0.55 + 0.34 = 0.89 in the last frame, so they stay within the
    // picture.
    float outline = 0.55f + amp * spike;
    float ring = std::exp(-std::pow((r - outline) / 0.05f, 2.0f));
    float fill = Smooth(outline, outline - 0.1f, r) * 0.22f;
    // eyes: round and calm first, narrowing into slanted slits
    float eyes = 0;
    for (int s = -1; s <= 1; s += 2) {
      float ex = u - s * 0.2f, ey = v + 0.05f + s * ex * 0.9f * t * 0;
      // u * s grows outwards on both sides, so the eyes tilt as mirror images, and t = 0 keeps
      // them level.
      float slant = (u * s) * 0.9f * t;
      ey = v + 0.08f - slant * 0.6f;
      float rx = 0.1f, ry = 0.11f * (1 - 0.65f * t);
      float e = ex * ex / (rx * rx) + ey * ey / (ry * ry);
      eyes += Smooth(1.1f, 0.8f, e);
    }
    float mouth = 0;
    {
      // At t = 0 curve is 0.25: the middle of the mouth lies at v = 0.3625 and its ends (u = 0.3)
      // at 0.2725, which is higher because v points down. At t = 0.5 it is flat at 0.3, and after
      // that the ends sink below the middle.
      float curve = (0.5f - t) * 0.5f;  // smile turns into a grim line
      float my = v - 0.3f + curve * u * u * 4 - curve * 0.25f;
      mouth = Smooth(0.05f, 0.02f, std::fabs(my)) * Smooth(0.3f, 0.25f, std::fabs(u));
    }
    float flame = 0;
    // The strength is scaled by t - 0.55, so the flames grow from almost nothing at frame 18
    // instead of popping up.
    if (t > 0.55f) {
      float n = Fbm2(u * 3, v * 3 + t * 4, 3, 5);
      flame =
          Smooth(0.25f, 0.0f, std::fabs(r - outline - 0.12f - n * 0.1f)) * (t - 0.55f) * 1.6f * (0.6f + n);
    }
    float g = ring + fill + (eyes + mouth) * 0.9f;
    return col * g + Col{1.0f, 0.45f, 0.1f} * std::max(0.0f, flame) + Col{1, 1, 1} * ((eyes + mouth) * 0.25f);
  });
  ToneMap(img, 1.3f);
  for (size_t i = 0; i < img.px.size(); i += 4) img.px[i + 3] = 1;
  return img;
}

Img WeaponIcon(int size, int level) {
  // All shapes are laid out on a 32 x 32 grid that s scales to the picture, in white only. The
  // caller asks for levels 0 to 9, so the default case serves level 9.
  Img img(size, size);
  float c = size / 2.0f, s = size / 32.0f;
  Col w = {1, 1, 1};
  switch (level) {
    case 0:
      for (int i = 0; i < 4; ++i) {
        // Makes a fan: the outer lines run from 6 units beside the centre at the bottom to 12 at
        // the top, the inner ones from 2 to 4.
        float x = c + (i - 1.5f) * 6 * s, tilt = (i - 1.5f) * 2.0f * s;
        AddLine(img, x - tilt, 24 * s, x + tilt, 9 * s, 2.0f * s, w, 1.2f);
      }
      break;
    case 1:
      for (int i = 0; i < 2; ++i) {
        float x = c + (i - 0.5f) * 9 * s;
        AddLine(img, x, 26 * s, x, 7 * s, 3.2f * s, w, 1.5f);
        AddGauss(img, x, 9 * s, 3 * s, w * 0.8f);
      }
      break;
    case 2:
      for (int i = 0; i < 3; ++i)
        AddLine(img, c + (i - 1) * 8 * s, 29 * s, c + (i - 1) * 8 * s, 3 * s, 1.6f * s, w, 1.0f);
      break;
    case 3:
      AddLine(img, c, 29 * s, c, 3 * s, 6 * s, w * 0.9f, 3.0f);
      AddLine(img, c, 29 * s, c, 3 * s, 2 * s, w, 1.0f);
      break;
    case 4:
      AddGauss(img, c, c, 5 * s, w * 1.3f);
      for (int k = 0; k < 60; ++k) {
        float a = k * 2 * kPi / 60;
        img.Add(int(c + std::cos(a) * 11 * s), int(c + std::sin(a) * 11 * s), w * 0.6f);
      }
      AddGlow(img, c, c, 13 * s, w * 0.25f, 1.0f);
      break;
    case 5:
      for (int i = 0; i < 4; ++i) {
        float x0 = c + (i - 1.5f) * 6.5f * s;
        float px = x0, py = 29 * s;
        for (int k = 1; k <= 12; ++k) {
          // Each strand climbs from 29 to 2.6 in 12 steps; adding i shifts its wave by one radian,
          // so the four don't swing together.
          float y = 29 * s - k * 2.2f * s, x = x0 + std::sin(k * 0.9f + i) * 2.2f * s;
          AddLine(img, px, py, x, y, 1.8f * s, w, 1.2f);
          px = x, py = y;
        }
      }
      break;
    case 6: {  // rocket
      std::vector<P2> r = {{c, 3 * s},          {c + 4 * s, 10 * s}, {c + 4 * s, 22 * s}, {c + 8 * s, 28 * s},
                           {c - 8 * s, 28 * s}, {c - 4 * s, 22 * s}, {c - 4 * s, 10 * s}};
      PaintPolygon(img, r, w * 0.9f);
      break;
    }
    case 7:  // shield
      for (int k = 0; k < 80; ++k) {
        float a = k * 2 * kPi / 80;
        AddGauss(img, c + std::cos(a) * 11 * s, c + std::sin(a) * 11 * s, 1.0f * s, w * 0.25f);
      }
      break;
    case 8:  // plus
      AddLine(img, c, 7 * s, c, 25 * s, 5 * s, w, 1.2f);
      AddLine(img, 7 * s, c, 25 * s, c, 5 * s, w, 1.2f);
      break;
    default:  // star
      for (int k = 0; k < 5; ++k) {
        // y points down, so starting at -90 degrees sends the first ray straight up.
        float a = -kPi / 2 + k * 2 * kPi / 5;
        AddLine(img, c, c, c + std::cos(a) * 12 * s, c + std::sin(a) * 12 * s, 2.5f * s, w, 1.5f);
      }
  }
  ToneMap(img, 1.5f);
  return img;
}

}  // namespace

void GenerateUiTextures() {
  const std::string g = "menu";
  Img face = ButtonFace(438, 84);
  // The number after the strip is its frame count and has to change together with the list given
  // to Strip.
  SaveTexture("Data/buttons.jpg", Strip({face, ShadowOf(face, 8, 0.9f)}), 2, Key::Black, g);

  Img track = Paint(300, 16, [](float x, float y) {
    float d = ChamferRect(x, y, 150, 8, 146, 4.5f, 4);
    float rim = std::exp(-d * d / 1.2f) * 0.9f;
    // One column in twelve is lifted from 0.08 to 0.14, which gives the groove its scale marks.
    float groove = d < 0 ? 0.08f + 0.06f * (int(x) % 12 < 1) : 0.0f;
    return kBlue * rim + Col{0.2f, 0.4f, 0.6f} * groove;
  });
  ToneMap(track, 1.3f);
  SaveTexture("Data/scrollbar.jpg", Strip({track, ShadowOf(track, 3, 0.8f)}), 2, Key::Magenta, g);

  Img knob = Paint(54, 34, [](float x, float y) {
    float d = ChamferRect(x, y, 27, 17, 23, 13, 7);
    float rim = std::exp(-d * d / 2.0f);
    float body = d < 0 ? 0.25f + 0.25f * (1 - y / 34) : 0.0f;
    float line = d < 0 ? std::exp(-std::pow((x - 27) / 1.5f, 2.0f)) * 0.8f : 0.0f;
    return kBlue * (rim + body) + Col{1, 1, 1} * line;
  });
  ToneMap(knob, 1.4f);
  SaveTexture("Data/scrollbuttons.jpg", Strip({knob, ShadowOf(knob, 3, 0.8f)}), 2, Key::Black, g);

  Img tick(40, 40);
  AddLine(tick, 9, 21, 17, 30, 4.5f, {0.7f, 1.0f, 0.9f}, 1.5f);
  AddLine(tick, 17, 30, 32, 9, 4.5f, {0.7f, 1.0f, 0.9f}, 1.5f);
  Img tickGlow = tick;
  Blur(tickGlow, 3, false);
  // This runs over all four channels, so the halo adds to alpha as well as to the colours.
  for (size_t i = 0; i < tick.px.size(); ++i) tick.px[i] += tickGlow.px[i] * 0.8f;
  ToneMap(tick, 1.5f);
  Img box = Paint(40, 40, [](float x, float y) {
    float d = ChamferRect(x, y, 20, 20, 15, 15, 5);
    return kBlue * (std::exp(-d * d / 1.5f) * 0.9f) + Col{0.1f, 0.2f, 0.3f} * (d < 0 ? 0.6f : 0.0f);
  });
  ToneMap(box, 1.3f);
  SaveTexture("Data/check.jpg", Strip({tick, box}), 2, Key::Black, g);

  std::vector<Img> cur;
  for (int f = 0; f < 25; ++f) cur.push_back(Cursor(40, f));
  SaveTexture("Data/cursor.jpg", Strip(cur), 25, Key::None, g);
  std::vector<Img> arr;
  for (int f = 0; f < 20; ++f) arr.push_back(RingArrow(24, 54, f));
  SaveTexture("Data/arrow.jpg", Strip(arr), 20, Key::Black, g);

  std::vector<Img> diff;
  for (int f = 0; f < 33; ++f) diff.push_back(Difficulty(70, f));
  // Replaces the alpha of 1 that Difficulty left by a hard mask with no values in between. It has
  // to be done before Strip, which takes the finished frames.
  for (auto& d : diff)
    for (size_t i = 0; i < d.px.size(); i += 4)  // near-black adds nothing: hand it to the key
      d.px[i + 3] = (d.px[i] + d.px[i + 1] + d.px[i + 2]) > 0.012f ? 1.0f : 0.0f;
  SaveTexture("Data/diff.bmp", Strip(diff), 33, Key::Magenta, "difficulty", true);

  std::vector<Img> icons;
  for (int l = 0; l < 10; ++l) icons.push_back(WeaponIcon(32, l));
  SaveTexture("Data/weapicon.jpg", Strip(icons), 10, Key::Black, "hud");
  Img wg = Paint(64, 64, [](float x, float y) {
    float d = ChamferRect(x, y, 32, 32, 22, 22, 8);
    float g =
        std::exp(-d * d / 12) * 0.8f + (d < 0 ? 0.15f : 0.0f) + (d > 0 ? std::exp(-d / 4) * 0.3f : 0.0f);
    // The light fades out between 27.2 and 32 pixels from the centre, so the square picture shows
    // no edge.
    float r = std::hypot(x - 32, y - 32) / 32;
    return Col{g, g, g} * Clamp01((1 - r) / 0.15f);
  });
  ToneMap(wg, 1.3f);
  SaveTexture("Data/weapglow.jpg", wg, 1, Key::Black, "hud");

  Img bar0 = Paint(412, 40, [](float x, float y) {
    float d = ChamferRect(x, y, 206, 20, 202, 16, 12);
    float rim = std::exp(-d * d / 2.0f) * 0.9f;
    // A second, smaller outline forms the slot, from x = 14 to 398 and y = 10 to 30.
    float inner = ChamferRect(x, y, 206, 20, 192, 10, 8);
    float slot = std::exp(-inner * inner / 1.0f) * 0.35f + (inner < 0 ? 0.05f : 0.0f);
    float cap = (x < 10 || x > 402) && d < 0 ? 0.35f : 0.0f;
    float g = rim + slot + cap;
    return Col{g, g, g};
  });
  ToneMap(bar0, 1.4f);
  SaveTexture("Data/bar0.jpg", bar0, 1, Key::Black, "hud");
  Img bar1 = Paint(30, 24, [](float x, float y) {
    float d = ChamferRect(x, y, 15, 12, 11, 9, 4);
    float g = d < 0 ? 0.8f + 0.4f * (1 - y / 24) : std::exp(-d / 1.5f) * 0.6f;
    return Col{g, g, g};
  });
  ToneMap(bar1, 1.5f);
  SaveTexture("Data/bar1.jpg", bar1, 1, Key::Black, "hud");
  Img rsw(20, 64);
  PaintPolygon(rsw, {{10, 2}, {14, 10}, {14, 46}, {19, 56}, {19, 61}, {1, 61}, {1, 56}, {6, 46}, {6, 10}},
               {0.85f, 0.85f, 0.85f});
  Img rswg = rsw;
  Blur(rswg, 2.5f, false);
  for (size_t i = 0; i < rsw.px.size(); ++i) rsw.px[i] = rsw.px[i] + rswg.px[i] * 0.5f;
  AddLine(rsw, 10, 12, 10, 44, 1.2f, {0.4f, 0.4f, 0.4f}, 1);
  ToneMap(rsw, 1.5f);
  SaveTexture("Data/rocketsw.jpg", rsw, 1, Key::Black, "hud");

  Img border = Paint(256, 192, [](float x, float y) {
    float d = ChamferRect(x, y, 128, 96, 124, 92, 14);
    float rim = std::exp(-d * d / 1.8f) * 0.9f + (d > 0 ? std::exp(-d / 2.5f) * 0.2f : 0.0f);
    float fill = d < 0 ? 0.06f + 0.03f * (int(y) % 4 == 0) + 0.05f * Smooth(-30, 0, d) : 0.0f;
    float bracket = 0;
    // Folding both axes to the distance from the nearest side lets one test draw all four corner
    // brackets, each an L with arms 40 pixels long and 9 deep.
    float ax = std::min(x, 256 - x), ay = std::min(y, 192 - y);
    if ((ax < 40 && ay < 9) || (ay < 40 && ax < 9)) bracket = d < 0 ? 0.5f * Smooth(-8, -3, d) : 0.0f;
    float g = rim + fill + bracket;
    return Col{g * 0.75f, g * 0.9f, g};
  });
  ToneMap(border, 1.3f);
  SaveTexture("Data/border.jpg", border, 1, Key::Black, g);

  Img marker = Paint(32, 32, [](float x, float y) {
    float u = std::fabs(x - 16) + std::fabs(y - 16);
    float g = std::exp(-std::pow((u - 10) / 1.6f, 2.0f)) +
              std::exp(-(std::pow(x - 16, 2.0f) + std::pow(y - 16, 2.0f)) / 10) * 1.2f;
    // The factor is 1 up to 13 pixels from the centre and 0 from 15 on. The outermost pixel
    // centres lie at 15.5, so the border is black.
    return Col{g, g, g} * Clamp01((15 - std::max(std::fabs(x - 16), std::fabs(y - 16))) / 2);
  });
  ToneMap(marker, 1.5f);
  SaveTexture("Data/marker.jpg", marker, 1, Key::Black, g);

  Img grad = Paint(128, 256, [](float x, float y) {
    float t = x / 128;
    float g = std::pow(t, 2.2f) * 0.7f + std::exp(-std::pow((x - 126) / 2.0f, 2.0f)) * 0.9f;
    return Col{g, g, g} * (0.92f + 0.08f * (int(y) % 3 == 0));
  });
  SaveTexture("Data/gradient.jpg", grad, 1, Key::Black, g);

  Img textfx = Paint(256, 32, [](float x, float y) {
    float t = x / 256;
    float head = std::exp(-std::pow((x - 8) / 5.0f, 2.0f));
    float tail = std::pow(Clamp01(1 - t), 2.5f) * 0.55f;
    float prof = std::exp(-std::pow((y - 16) / 7.0f, 2.0f));
    float g = (head * 1.2f + tail) * prof;
    return Col{0.55f, 0.8f, 1.0f} * g + Col{1, 1, 1} * (head * prof * 0.6f);
  });
  ToneMap(textfx, 1.4f);
  SaveTexture("Data/textfx.jpg", textfx, 1, Key::Black, g);

  Img sub = Paint(64, 64, [](float x, float) {
    float u = (x - 32) / 32;
    // The bell alone is still 0.03 at the sides, enough for a faint step; the clamp takes the last
    // fifth of each half down to 0.
    float g = std::exp(-u * u * 3.5f) * Clamp01((1 - std::fabs(u)) / 0.2f);
    return Col{g, g, g};
  });
  SaveTexture("Data/sub.jpg", sub, 1, Key::None, "intro");
}
