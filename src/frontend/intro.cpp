// The intro: its render-target layer and its timeline.
#include "frontend/intro.h"

#include <algorithm>

#include "audio/audio.h"
#include "base/config.h"
#include "base/numeric.h"
#include "base/timer.h"
#include "effects/flares.h"
#include "effects/particles.h"
#include "graphics/display.h"
#include "graphics/textures.h"
#include "world/frontend.h"

namespace {
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kMenuBlue = 0xFF66CCFFu;  // ColorRGB(102, 204, 255)

int32_t PowerOfTwo(int32_t v) {
  int32_t p = 1;
  while (p < v && p < (1 << 30)) p <<= 1;
  return p;
}

// Fade-out of name and logo from 1100 to 1300.
int32_t FadeOut(double p) {
  return RoundHalfEven((1300 - p) / 200 * 255);
}

// Strength of the echoes: in over 100..312, full to 712, out by 924.
double EchoFactor(double p) {
  if (p > 100 && p < 312) return (p - 100) / 212;
  if (p >= 312 && p <= 712) return 1;
  if (p > 712 && p <= 924) return (924 - p) / 212;
  return 0;
}

void DrawEchoes(double p) {
  if (!(p > 100 && p <= 924)) return;
  const double pd = PartDensDivisor();
  const double c = EchoFactor(p);
  const int32_t count = RoundHalfEven(40 / pd);
  for (int32_t i = 1; i <= count; ++i) {
    const double k = i / 35.0 * pd + 1;
    DrawSprite(FixedTexture(fixedtex::introLayer), 200, 0, 512 + (512 - p) * i / 80 * pd, 384, k * 400,
               k * 100, 0, kWhite, 1, 0, RoundHalfEven(c * (10 - 0.25 * i * pd)), 0.5, 0.5);
  }
}

void DrawLogo(double p) {
  const int32_t logo = FixedTexture(fixedtex::tovalogo);
  if (p > 700 && p <= 955)
    DrawSprite(logo, 198, 0, 755, 384, 70, 76, 0, kWhite, 1, 0, RoundHalfEven(p - 700), 0.5, 0.5);
  else if (p > 955 && p < 1100)
    DrawSprite(logo, 198, 0, 755, 384, 70, 76, 0, kWhite, 0, 0, 0, 0.5, 0.5);
  else if (p >= 1100)
    DrawSprite(logo, 198, 0, 755, 384, 70, 76, 0, kWhite, 1, 0, FadeOut(p), 0.5, 0.5);

  if (p > 650 && p < 950) {
    const double size = p - 650;
    DrawSprite(FixedTexture(fixedtex::light), 190, 0, 755, 384, size, size, RoundHalfEven(p), kWhite, 1, 0,
               RoundHalfEven((950 - p) / 300 * 255), 0.5, 0.5);
  }
  if (p > 650 && p < 800 && tickFlag) {
    const double direction = Random(400);
    const double speed = (5 + Random(3)) / 2.0;
    const double fade = -1 - Random(3);
    AddParticle(logo, kMenuBlue, 755, 384, direction, speed, (p - 650) / 2, (p - 650) / 2, 800 - p, fade);
  }
}
}  // namespace

void InitIntroLayer() {
  texture entry;
  entry.file = "introLayer";
  entry.frameCount = 1;
  entry.frames.assign(1, 0);
  entry.imageWidth = 400;
  entry.imageHeight = 100;
  if (renderDevice) {
    // A device that cannot hold 400 texels across gets a square layer of its largest size.
    const int32_t maxW = renderDevice->MaxTextureSize(), maxH = renderDevice->MaxTextureSize();
    int32_t s = 0;
    if (maxW < 400) s = maxW;
    if (maxH < 100 && maxH < s) s = maxH;
    const int32_t w = s == 0 ? 400 : s, h = s == 0 ? 100 : s;
    // The layer is composed for a texture rounded up to powers of two (512 x 128): the name's
    // 800 x 600 virtual units then fill exactly the 400 x 100 texels that are shown, and the
    // shadow band's right edge keeps pace with the reveal.
    auto fit = [maxW](int32_t v) { return PowerOfTwo(v) <= maxW ? PowerOfTwo(v) : v; };
    int realW = 0, realH = 0;
    entry.frames[0] = renderDevice->CreateRenderTarget(fit(w), fit(h), realW, realH);
    entry.texWidth = realW;
    entry.texHeight = realH;
    if (s != 0) entry.imageWidth = entry.imageHeight = s;
  }
  textureTable.push_back(entry);
}

void RenderIntroLayer() {
  // Nothing shows the layer once the intro is over.
  if (!introActive || !menuActive || !renderDevice) return;
  const size_t index = static_cast<size_t>(FixedTexture(fixedtex::introLayer));
  if (index >= textureTable.size() || textureTable[index].frames.empty()) return;
  const plat::TextureId target = textureTable[index].frames[0];
  if (target == 0) return;

  const double p = introPos;
  // The frame's own scene has not begun yet: the back buffer is the target to return to.
  renderDevice->SetRenderTarget(target);
  renderDevice->Clear(0x00000000u, 1.0f);
  BeginScene();
  if (p < 1100)
    DrawSprite(FixedTexture(fixedtex::tovatext), 200, 0, 0, 0, 800, 600, 0, kWhite, 0, 0, 0, 0, 0);
  else
    DrawSprite(FixedTexture(fixedtex::tovatext), 200, 0, 0, 0, 800, 600, 0, kWhite, 1, 0, FadeOut(p), 0, 0);
  // Everything right of the edge at p - 112 texels is erased again: the name is uncovered from
  // the left.
  const int32_t edge = std::max(0, RoundHalfEven(p - 112));
  if (edge < 400) renderDevice->ClearRect(edge, 0, 400 - edge, 100, 0xFF000000u, 1.0f);
  DrawSprite(FixedTexture(fixedtex::sub), 199, 0, (p - 312) * 2, 0, 410, 600, 0, kWhite, 1, 0, -255, 0, 0);
  EndScene();
  renderDevice->SetRenderTarget(0);
}

void ReleaseIntroLayer() {
  const size_t index = static_cast<size_t>(FixedTexture(fixedtex::introLayer));
  if (index >= textureTable.size()) return;
  for (plat::TextureId& id : textureTable[index].frames) {
    if (id && renderDevice) renderDevice->ReleaseTexture(id);
    id = 0;
  }
}

void RunIntro() {
  const double p = introPos;
  ClearLights();
  if (p > 924) PlayMusic(musicCount);
  DrawSprite(FixedTexture(fixedtex::introLayer), 200, 0, 512, 384, 400, 100, 0, kWhite, 1, 0, 255, 0.5, 0.5);
  DrawEchoes(p);
  DrawLogo(p);
  introPos += 3 * FrameTime;
  if (introPos > 1300) introActive = false;
  DrawLensFlares();
  UpdateParticles();
}
