// The application window on SDL2: creation, size and position, the GL context, events, the
// message box and the cursor.
#pragma once
#include <cstdint>
#include <string>

namespace plat {

struct AppEvent {
  enum Type { None, Char, KeyUp, MouseDown, MouseUp, Close, FocusChange } type = None;
  uint8_t ch = 0;       // Char: a Windows-1252 byte (13 Enter, 8 Backspace, 27 Escape)
  int virtualKey = 0;   // KeyUp: Windows virtual key code (19 = Pause)
  int button = 0;       // MouseDown/MouseUp: 1 left, 2 middle, 3 right
};

// Starts SDL's video and events. headlessOk: no display needed (offscreen driver or none).
bool AppInit(std::string& error);
void AppQuit();

// The main window, hidden until ShowMainWindow. withGL: the window can carry a GL context.
bool CreateMainWindow(const std::string& caption, int width, int height, bool withGL, std::string& error);
bool HasMainWindow();
void SetClientSize(int width, int height);
void CenterMainWindow();
// Full screen at the window's client size, or windowed.
void SetFullscreen(bool fullscreen);
void ShowMainWindow(bool show);
bool MainWindowHasFocus();
void DestroyMainWindow();

// Creates the OpenGL 3.3 core context on the main window (vsync where the driver offers it).
bool CreateGLContext(std::string& error);
void DestroyGLContext();
void SwapMainWindow();
void DrawableSize(int& w, int& h);

bool PollAppEvent(AppEvent& ev);
// Blocks until an event arrives (the loop without focus).
void WaitAppEvent();
// Cursor position mapped to the 1024 x 768 virtual screen over the client area.
void CursorVirtual(int32_t& x, int32_t& y);
void ShowCursor(bool show);

void ShowMessage(const std::string& title, const std::string& text);

// The small borderless start-up window (104 x 50) with the game's emblem, centred on the screen.
void ShowSplash(bool show);

}  // namespace plat
