// The application window on SDL2: creation, size and position, the GL context, events, the
// message box and the cursor.
#pragma once
#include <cstdint>
#include <string>

namespace plat {

struct AppEvent {
  enum Type {
    None,
    Char,
    KeyUp,
    MouseDown,
    MouseUp,
    Close,
    FocusChange,
    ToggleFullscreen,
    DropFile
  } type = None;
  uint8_t ch = 0;        // Char: a Windows-1252 byte (13 Enter, 8 Backspace, 27 Escape)
  int virtualKey = 0;    // KeyUp: Windows virtual key code (19 = Pause)
  int button = 0;        // MouseDown/MouseUp: 1 left, 2 middle, 3 right
  bool focused = false;  // FocusChange: gained (true) or lost
  std::string path;      // DropFile: the file dropped onto the window, as the desktop names it
};

// Starts SDL's video and events. headlessOk: no display needed (offscreen driver or none).
bool AppInit(std::string& error);
void AppQuit();
// The video driver SDL chose ("" before AppInit).
const char* VideoDriverName();
// SDL fell back to a driver nobody can see (offscreen, dummy) without being asked to through
// SDL_VIDEODRIVER: no desktop session reached.
bool UnseenDisplayByFallback();

// The main window, hidden until ShowMainWindow. withGL: the window can carry a GL context.
bool CreateMainWindow(const std::string& caption, int width, int height, bool withGL, std::string& error);
bool HasMainWindow();
// Also the size of the picture the game draws: its aspect is kept however the window is sized.
void SetClientSize(int width, int height);
void CenterMainWindow();
// Full screen at the picture's size, or windowed. Full screen takes the display mode of that
// size where the screen has one; otherwise (one mode only, or a compositor that only pretends
// to switch modes) desktop full screen with the picture fitted. An X server without a window
// manager resizes nobody: there the window covers the screen itself, borderless.
void SetFullscreen(bool fullscreen);
bool IsFullscreen();
// Showing the window is when full screen really happens: a display mode that did not take is
// replaced by desktop full screen here.
void ShowMainWindow(bool show);
bool MainWindowHasFocus();
void DestroyMainWindow();

// Creates the OpenGL 3.3 core context on the main window (vsync where the driver offers it).
bool CreateGLContext(std::string& error);
// Makes the main window's context current again; false when there is none or it fails.
bool MakeGLContextCurrent();
bool GLContextIsCurrent();
void DestroyGLContext();
void SwapMainWindow();
void DrawableSize(int& w, int& h);

bool PollAppEvent(AppEvent& ev);
// Blocks until an event arrives, however long that takes (the loop without focus), or a stop
// signal does.
void WaitAppEvent();
// Where the 1024 x 768 picture lies in an area of the window, in that area's units.
struct PictureRect {
  int x = 0, y = 0, w = 0, h = 0;
};
// The largest aspectW:aspectH rectangle in w x h, centred (an odd margin leaves the extra unit
// right/below).
PictureRect FitPicture(int w, int h, int aspectW = 4, int aspectH = 3);
// The picture's place in the main window's drawable w x h: fitted at the picture's aspect, so
// all of it at exactly the picture's size.
PictureRect PictureArea(int w, int h);
// A point of the area in virtual-screen units through the picture's place, halves to even.
void VirtualFromPoint(int px, int py, const PictureRect& r, int32_t& x, int32_t& y);
// Cursor position mapped to the 1024 x 768 virtual screen over the picture.
void CursorVirtual(int32_t& x, int32_t& y);
// A key that switched full screen is the window's until it is released: the keyboard state
// shows it up (SDL scancode).
bool KeyTakenByWindow(int scancode);
// True once for a key pressed (not repeated) in the window since the last call for it, even if it
// is up again: the keyboard read shows a tap shorter than a frame for one frame.
bool TakeKeyTap(int scancode);
void ShowCursor(bool show);
// The system's wait cursor over every window of the game, until ShowCursor changes it.
void ShowWaitCursor();
bool WaitCursorShown();

// Shows the box and returns once it is closed, or at once after a stop signal, which closes it.
// On a driver nobody sees (or where no box can be shown) the text goes to stderr instead.
void ShowMessage(const std::string& title, const std::string& text);

// The small borderless start-up window (104 x 50) with the game's emblem, centred on the screen.
void ShowSplash(bool show);

}  // namespace plat
