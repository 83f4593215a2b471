// The display and the one drawing primitive of the game, DrawSprite.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/render.h"

// The render device in use (OpenGL or recording); null before InitDisplay.
extern plat::RenderDevice* renderDevice;

// Neither masks its inputs: a channel outside 0..255 (a negative one as its 32-bit pattern) spills
// into the neighbouring channels. Colours read from files rely on that.
inline uint32_t ColorRGB(uint32_t r, uint32_t g, uint32_t b) {
  return 0xFF000000u | (r << 16) | (g << 8) | b;
}
inline uint32_t ColorARGB(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// Which device InitDisplay creates.
enum class DisplayKind { OpenGL, Recording };
extern DisplayKind displayKind;
// Off: the OpenGL device draws every quad as given, blended, even where that cannot change a
// pixel. The picture is the same either way; tests compare the two.
extern bool drawLess;

// Creates the device for the main window; false after logging the reason (also into error).
bool InitDisplay(uint8_t windowed, int32_t resX, int32_t resY, int32_t displayFormat,
                 std::string* error = nullptr);
void ReleaseDisplay();

void DrawSprite(int32_t textureIndex, int32_t depth, int32_t frame, double x, double y, double width,
                double height, double angle, uint32_t color, uint8_t intensityMode, uint8_t colorKeyed,
                int32_t intensity, double pivotX, double pivotY);

// Scene brackets used by the frame loop, the loading screen and the intro layer.
void BeginScene();
void ClearScene();
void EndScene();
void PresentScene();

// A frame run but not shown (fast replay playback, a frame re-run for a rollback or the sync
// test): every draw, clear and present is dropped, hooks included, so the harness's logs see only
// what reaches the screen.
extern bool sceneHidden;
// While set, the DrawSprite calls since the scene's last clear are kept, so a replay that pauses
// or runs slower than the screen can show its last picture again without running the game.
void KeepSceneDraws(bool keep);
// The calls kept so far become the held picture (the frame's level picture, not the menu of its
// last frame); RedrawHeldScene draws that picture again into the current scene.
void HoldKeptScene();
void RedrawHeldScene();
void ForgetHeldScene();

// The harness's draw log sees every DrawSprite call with its arguments as passed.
struct DrawSpriteCall {
  int32_t textureIndex, depth, frame;
  double x, y, width, height, angle;
  uint32_t color;
  uint8_t intensityMode, colorKeyed;
  int32_t intensity;
  double pivotX, pivotY;
};
extern std::function<void(const DrawSpriteCall&)> drawSpriteHook;
// Called after a scene's last draw, before it is presented (harness screenshots).
extern std::function<void()> beforePresentHook;

// Text of a Direct3D-style result code for the log lines.
std::string ResultText(int32_t code);
