// Display set-up and DrawSprite: one textured, coloured, rotated quad in the 1024 x 768 screen.
#include "graphics/display.h"

#include <cmath>
#include <memory>
#include <vector>

#include "base/log.h"
#include "base/text.h"
#include "graphics/textures.h"
#include "platform/app.h"

// Turns each sprite request into one textured quad for a render device and keeps that device's
// lifetime. InitDisplay must succeed before anything reaches a device; without one, DrawSprite
// still feeds the kept scene and the hook, then returns. A frame runs through BeginScene,
// ClearScene, the DrawSprite calls, EndScene and PresentScene, and sceneHidden silences them all.
// With keeping switched on, the calls since the last clear gather in a list that HoldKeptScene
// turns into the held picture and RedrawHeldScene sends through DrawSprite again.
plat::RenderDevice* renderDevice = nullptr;
DisplayKind displayKind = DisplayKind::OpenGL;
bool drawLess = true;
std::function<void(const DrawSpriteCall&)> drawSpriteHook;
std::function<void()> beforePresentHook;

bool sceneHidden = false;

namespace {
// Owns the device; renderDevice is only a plain pointer to the same object, so the two have to be
// set and cleared together.
std::unique_ptr<plat::RenderDevice> ownedDevice;
constexpr double kPi = 3.14159265358979323846;

// Two lists, so that gathering the next picture leaves the held one untouched until HoldKeptScene
// replaces it.
struct tkeptscene {
  bool keep = false;
  bool redrawing = false;
  std::vector<DrawSpriteCall> collecting, held;
};
tkeptscene kept;
}  // namespace

// The codes have their top bit set and arrive as negative int32_t values, hence the cast to
// unsigned before they are compared with the labels.
std::string ResultText(int32_t code) {
  switch (static_cast<uint32_t>(code)) {
    case 0:
      return "No error occurred.";
    case 0x80004005u:
      return "An undetermined error occurred inside the Direct3D subsystem.";
    case 0x8007000Eu:
      return "Direct3D could not allocate sufficient memory to complete the call.";
    case 0x80070057u:
      return "An invalid parameter was passed to the returning function";
    case 0x8876017Cu:
      return "Direct3D does not have enough display memory to perform the operation.";
    case 0x88760818u:
      return "The pixel format of the texture surface is not valid.";
    case 0x88760819u:
      return "The device does not support a specified texture-blending operation for color values.";
    case 0x8876081Au:
      return "The device does not support a specified texture-blending argument for color values.";
    case 0x8876081Bu:
      return "The device does not support a specified texture-blending operation for the alpha channel.";
    case 0x8876081Cu:
      return "The device does not support a specified texture-blending argument for the alpha channel.";
    case 0x8876081Du:
      return "The application is requesting more texture-filtering operations than the device";
    case 0x8876081Eu:
      return "The current texture filters cannot be used together.";
    case 0x8876081Fu:
      return "The device does not support the specified texture factor value.";
    case 0x88760821u:
      return "The currently set render states cannot be used together.";
    case 0x88760822u:
      return "The device does not support the specified texture filter.";
    case 0x88760826u:
      return "The current textures cannot be used simultaneously. This generally occurs when a multitexture "
             "device requires that all palletized textures simultaneously enabled also share the same "
             "palette.";
    case 0x88760827u:
      return "Internal driver error.";
    case 0x88760866u:
      return "The requested item was not found.";
    case 0x88760867u:
      return "There is more data available than the specified buffer size can hold.";
    case 0x88760868u:
      return "The device is lost and cannot be restored at the current time, so rendering is not possible.";
    case 0x88760869u:
      return "The device cannot be reset.";
    case 0x8876086Au:
      return "This device does not support the queried technique.";
    case 0x8876086Bu:
      return "The requested device type is not valid.";
    case 0x8876086Cu:
      return "The method call is invalid. For example, a method's parameter may have an invalid value.";
    default:
      return "Unknown Error";
  }
}

bool InitDisplay(uint8_t windowed, int32_t resX, int32_t resY, int32_t /*displayFormat*/,
                 std::string* reason) {
  std::string error;
  // The recording device needs neither a window nor an OpenGL context, so this branch comes before
  // the window check.
  if (displayKind == DisplayKind::Recording) {
    LogWrite("Direct3D Device intialisiert.");
    ownedDevice = std::make_unique<plat::RecordingDevice>();
    ownedDevice->Init(resX, resY, error);
    renderDevice = ownedDevice.get();
    LogWrite("Darstellungsmodus eingestellt.");
    return true;
  }
  if (!plat::HasMainWindow()) {
    LogWrite(W1252("DirectX konnte nicht initialisiert werden. Skorvane benötigt DirectX 8.1!"));
    return false;
  }
  LogWrite("Direct3D Device intialisiert.");
  if (!windowed) plat::SetFullscreen(true);
  if (!plat::CreateGLContext(error)) {
    LogWrite("DirectX Initialisierungsfehler (CreateDevice): " +
             ResultText(static_cast<int32_t>(0x80004005u)));
    LogWrite(error);
    if (reason) *reason = error;
    return false;
  }
  ownedDevice = plat::CreateGLDevice(true, drawLess);
  // renderDevice is assigned only after Init succeeds, so drawing code never gets a half-made
  // device from here.
  if (!ownedDevice->Init(resX, resY, error)) {
    LogWrite("DirectX Initialisierungsfehler (CreateDevice): " +
             ResultText(static_cast<int32_t>(0x80004005u)));
    LogWrite(error);
    if (reason) *reason = error;
    ownedDevice.reset();
    return false;
  }
  renderDevice = ownedDevice.get();
  LogWrite("Darstellungsmodus eingestellt.");
  return true;
}

// Textures are released while the device still exists, and the OpenGL context goes last because
// the device's objects live in it. Zeroed ids keep a later release of the table from handing stale
// ones to another device.
void ReleaseDisplay() {
  if (renderDevice) {
    for (texture& t : textureTable) {
      for (plat::TextureId& id : t.frames) {
        if (id) renderDevice->ReleaseTexture(id);
        id = 0;
      }
    }
    renderDevice->Shutdown();
  }
  renderDevice = nullptr;
  ownedDevice.reset();
  plat::DestroyGLContext();
}

void DrawSprite(int32_t textureIndex, int32_t depth, int32_t frame, double x, double y, double width,
                double height, double angle, uint32_t color, uint8_t intensityMode, uint8_t colorKeyed,
                int32_t intensity, double pivotX, double pivotY) {
  if (sceneHidden) return;
  // Stores the arguments as passed, before any index is corrected. The redrawing test keeps a
  // replayed picture from being gathered a second time.
  if (kept.keep && !kept.redrawing) {
    kept.collecting.push_back({textureIndex, depth, frame, x, y, width, height, angle, color, intensityMode,
                               colorKeyed, intensity, pivotX, pivotY});
  }
  if (drawSpriteHook) {
    drawSpriteHook({textureIndex, depth, frame, x, y, width, height, angle, color, intensityMode, colorKeyed,
                    intensity, pivotX, pivotY});
  }
  if (!renderDevice || textureTable.empty()) return;
  // A bad texture or frame index falls back to entry 0 instead of dropping the sprite.
  if (textureIndex < 0 || textureIndex >= static_cast<int32_t>(textureTable.size())) textureIndex = 0;
  const texture& tex = textureTable[static_cast<size_t>(textureIndex)];
  if (frame < 0 || frame >= static_cast<int32_t>(tex.frames.size())) frame = 0;
  plat::TextureId id = tex.frames.empty() ? 0 : tex.frames[static_cast<size_t>(frame)];
  // A frame that holds no texture (level bitmaps under "noanim") shows frame 0.
  if (id == 0 && !tex.frames.empty()) id = tex.frames[0];

  plat::BlendMode mode;
  float factor = 1.0f;
  // The sign and size of intensity choose the blend: 128 adds at about 0.50, -100 subtracts at
  // about 0.39, and -300 is translucent at 45/255, about 0.18. The border is -255, which still
  // subtracts at full strength, while -256 starts translucency at 1/255. Nothing is clamped here,
  // so values above 255 or below -510 give a factor above 1.
  if (intensityMode == 1) {
    if (intensity >= 0) {
      mode = plat::BlendMode::Additive;
      factor = static_cast<float>(intensity / 255.0);
    } else if (intensity >= -255) {
      mode = plat::BlendMode::Subtractive;
      factor = static_cast<float>(-intensity / 255.0);
    } else {
      mode = plat::BlendMode::Translucent;
      factor = static_cast<float>((-intensity - 255) / 255.0);
    }
  } else {
    mode = colorKeyed == 1 ? plat::BlendMode::ColorKeyed : plat::BlendMode::Opaque;
  }

  // The device's texture may be larger than the image in it, so the far edge stops half a texel
  // inside the image: 100 texels in a 128 wide texture give 99.5 / 128, about 0.777.
  double uMax = tex.texWidth > 0 ? (tex.imageWidth - 0.5) / tex.texWidth : 1.0;
  double vMax = tex.texHeight > 0 ? (tex.imageHeight - 0.5) / tex.texHeight + 0.0001 : 1.0;
  const double w = width, h = height, px = pivotX, py = pivotY;
  // Corners in device space (y up), rotated about the pivot, then moved to the virtual screen.
  const double lx[4] = {-px * w, (1 - px) * w, -px * w, (1 - px) * w};
  const double ly[4] = {py * h, py * h, -(1 - py) * h, -(1 - py) * h};
  const double us[4] = {0, uMax, 0, uMax};
  const double vs[4] = {0, 0, vMax, vMax};
  // Angles count 400 units to a full turn, so 100 becomes pi / 2, a quarter turn.
  const double rad = angle * kPi / 200.0;
  const double c = std::cos(rad), s = std::sin(rad);
  plat::Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    double dx = lx[i] * c - ly[i] * s;
    double dy = lx[i] * s + ly[i] * c;
    v[i].x = static_cast<float>(x + dx);
    // The corners were built with y pointing up but the screen's y points down, hence the minus; a
    // positive angle therefore turns the sprite counter-clockwise.
    v[i].y = static_cast<float>(y - dy);
    v[i].z = static_cast<float>(depth);
    v[i].color = color;
    v[i].u = static_cast<float>(us[i]);
    v[i].v = static_cast<float>(vs[i]);
  }
  renderDevice->DrawQuad(id, mode, factor, v);
}

void BeginScene() {
  if (renderDevice && !sceneHidden) renderDevice->BeginScene();
}

void ClearScene() {
  if (sceneHidden) return;
  // A clear starts a new picture, so draws gathered before it no longer belong to what is shown.
  kept.collecting.clear();
  if (renderDevice) renderDevice->Clear(0xFF000000u, 1.0f);
}

void EndScene() {
  if (renderDevice && !sceneHidden) renderDevice->EndScene();
}

void PresentScene() {
  if (sceneHidden) return;
  if (beforePresentHook) beforePresentHook();
  if (renderDevice) renderDevice->Present();
}

// Switching either way empties the list being gathered but leaves a picture already held.
void KeepSceneDraws(bool keep) {
  kept.keep = keep;
  kept.collecting.clear();
}

void HoldKeptScene() {
  // Swapping avoids copying the calls; the old held picture lands in the gathering list and is
  // cleared next.
  kept.held.swap(kept.collecting);
  kept.collecting.clear();
}

// Goes through the normal path, so drawSpriteHook sees these draws too and a hidden scene drops
// them. The held list stays as it is and can be drawn again.
void RedrawHeldScene() {
  kept.redrawing = true;
  for (const DrawSpriteCall& c : kept.held)
    DrawSprite(c.textureIndex, c.depth, c.frame, c.x, c.y, c.width, c.height, c.angle, c.color,
               c.intensityMode, c.colorKeyed, c.intensity, c.pivotX, c.pivotY);
  kept.redrawing = false;
}

// Resets the keep flag along with both lists, so gathering resumes only after another
// KeepSceneDraws(true).
void ForgetHeldScene() {
  kept = tkeptscene{};
}
