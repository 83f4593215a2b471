// SDL2 window, GL context and event translation.
#include "platform/app.h"

#include <SDL.h>
#include <dirent.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <memory>
#include <set>
#include <thread>

#include "platform/codepage.h"
#include "platform/input.h"
#include "platform/signals.h"
#include "platform/window_system.h"

namespace plat {

namespace {
SDL_Window* window = nullptr;
SDL_GLContext glContext = nullptr;
SDL_Cursor* waitCursor = nullptr;
bool sdlStarted = false;
// Full screen as configured, and whether it came out as desktop full screen with a fitted picture.
bool fullscreenWanted = false;
bool desktopFullscreen = false;
int fullscreenW = 0, fullscreenH = 0;
// Full screen made by hand (no window manager): where the window was before.
bool filledByHand = false;
SDL_Rect windowedRect{};
// The size of the picture the game draws (its aspect is kept in any window).
int pictureW = 0, pictureH = 0;
// Keys that switched full screen, until released.
bool keyTaken[SDL_NUM_SCANCODES] = {};
// Pressed since the keyboard was last read: a tap shorter than a frame still shows for one.
bool keyTapped[SDL_NUM_SCANCODES] = {};
std::deque<AppEvent> pending;

// The GL attributes are process-wide and anything that makes a context of its own (SDL's
// renderer behind an accelerated window surface leaves 2.1 compatibility) changes them, so they
// are set again right before each use.
void SetGameGLAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
}

// Alt+Enter and F11 belong to the window, never to the game's keys.
bool IsFullscreenKey(const SDL_Keysym& k) {
  if (k.scancode == SDL_SCANCODE_F11) return true;
  return (k.scancode == SDL_SCANCODE_RETURN || k.scancode == SDL_SCANCODE_KP_ENTER) && (k.mod & KMOD_ALT);
}

void Translate(const SDL_Event& e) {
  AppEvent ev;
  switch (e.type) {
    case SDL_QUIT:
      ev.type = AppEvent::Close;
      pending.push_back(ev);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        ev.type = AppEvent::Close;
        pending.push_back(ev);
      } else if ((e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                  e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) &&
                 window && e.window.windowID == SDL_GetWindowID(window)) {
        // NOTE: only the game's own window's focus counts. The splash's window gains and loses the
        // focus as it goes, and its loss may come after the game's window gained it: taken for the
        // game's, it would hold a level or pause a replay the player is looking at.
        ev.type = AppEvent::FocusChange;
        ev.focused = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        // A key released elsewhere sends no key-up here.
        if (!ev.focused) {
          std::fill(std::begin(keyTaken), std::end(keyTaken), false);
          std::fill(std::begin(keyTapped), std::end(keyTapped), false);
        }
        pending.push_back(ev);
      }
      break;
    case SDL_KEYUP:
      if (e.key.keysym.scancode >= 0 && e.key.keysym.scancode < SDL_NUM_SCANCODES)
        keyTaken[e.key.keysym.scancode] = false;
      if (e.key.keysym.scancode == SDL_SCANCODE_PAUSE) {
        ev.type = AppEvent::KeyUp;
        ev.virtualKey = 19;
        pending.push_back(ev);
      }
      break;
    case SDL_KEYDOWN: {
      if (IsFullscreenKey(e.key.keysym)) {
        if (e.key.keysym.scancode >= 0 && e.key.keysym.scancode < SDL_NUM_SCANCODES)
          keyTaken[e.key.keysym.scancode] = true;
        if (!e.key.repeat) {
          ev.type = AppEvent::ToggleFullscreen;
          pending.push_back(ev);
        }
        break;
      }
      if (!e.key.repeat && e.key.keysym.scancode >= 0 && e.key.keysym.scancode < SDL_NUM_SCANCODES)
        keyTapped[e.key.keysym.scancode] = true;
      // Keys that carry a character but no text event.
      uint8_t ch = 0;
      switch (e.key.keysym.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
          ch = 13;
          break;
        case SDLK_BACKSPACE:
          ch = 8;
          break;
        case SDLK_ESCAPE:
          ch = 27;
          break;
        default:
          break;
      }
      if (ch) {
        ev.type = AppEvent::Char;
        ev.ch = ch;
        pending.push_back(ev);
      }
      break;
    }
    case SDL_TEXTINPUT: {
      std::string bytes = W1252(e.text.text);
      for (char c : bytes) {
        AppEvent cev;
        cev.type = AppEvent::Char;
        cev.ch = static_cast<uint8_t>(c);
        pending.push_back(cev);
      }
      break;
    }
    case SDL_DROPFILE:
      if (e.drop.file) {
        ev.type = AppEvent::DropFile;
        ev.path = e.drop.file;
        SDL_free(e.drop.file);
        pending.push_back(ev);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      ev.type = e.type == SDL_MOUSEBUTTONDOWN ? AppEvent::MouseDown : AppEvent::MouseUp;
      ev.button = e.button.button == SDL_BUTTON_LEFT ? 1 : (e.button.button == SDL_BUTTON_RIGHT ? 3 : 2);
      pending.push_back(ev);
      break;
    default:
      break;
  }
}
}  // namespace

bool AppInit(std::string& error) {
  if (sdlStarted) return true;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // On Wayland, libdecor asks the compositor how the window is decorated and draws the frame
  // itself where the compositor wants the client to. SDL alone takes libdecor only where the
  // compositor has no decoration protocol at all (GNOME's); one that has it but asks the client to
  // decorate (sway's "border csd") would get a bare window. The environment may say otherwise.
  SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_PREFER_LIBDECOR, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return false;
  }
  SDL_InitSubSystem(SDL_INIT_JOYSTICK);
  InitPadLayer();
  sdlStarted = true;
  return true;
}

void AppQuit() {
  DestroyGLContext();
  DestroyMainWindow();
  if (waitCursor) SDL_FreeCursor(waitCursor);
  waitCursor = nullptr;
  if (sdlStarted) SDL_Quit();
  sdlStarted = false;
}

bool CreateMainWindow(const std::string& caption, int width, int height, bool withGL, std::string& error) {
  if (window) return true;
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (withGL) {
    // The X11 visual is chosen from the attributes when the window is made.
    flags |= SDL_WINDOW_OPENGL;
    SetGameGLAttributes();
  }
  window = SDL_CreateWindow(Utf8From1252(caption).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            width, height, flags);
  if (!window) {
    error = SDL_GetError();
    return false;
  }
  return true;
}

const char* VideoDriverName() {
  const char* driver = sdlStarted ? SDL_GetCurrentVideoDriver() : nullptr;
  return driver ? driver : "";
}

bool UnseenDisplayByFallback() {
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (asked && *asked) return false;
  const std::string driver = VideoDriverName();
  return driver == "offscreen" || driver == "dummy";
}

bool HasMainWindow() {
  return window != nullptr;
}

void SetClientSize(int width, int height) {
  if (!window) return;
  pictureW = width;
  pictureH = height;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  if (w == width && h == height) return;
  if (!glContext) {
    // Before the GL context exists the window is still hidden: make it anew at the final size.
    // Some drivers (offscreen among them) keep the surface of the first size after a resize.
    Uint32 flags = SDL_GetWindowFlags(window) &
                   (SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (flags & SDL_WINDOW_OPENGL) SetGameGLAttributes();
    std::string caption = SDL_GetWindowTitle(window);
    SDL_Window* fresh = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                         width, height, flags);
    if (fresh) {
      SDL_DestroyWindow(window);
      window = fresh;
      return;
    }
  }
  SDL_SetWindowSize(window, width, height);
}

void CenterMainWindow() {
  if (window) SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

namespace {
// Without a window manager nobody answers the request for full screen: the window is moved over
// the whole screen and loses its border instead, which is all full screen is there.
void FillScreenByHand() {
  int display = SDL_GetWindowDisplayIndex(window);
  if (display < 0) display = 0;
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(display, &bounds) != 0) return;
  SDL_SetWindowFullscreen(window, 0);
  SDL_SetWindowBordered(window, SDL_FALSE);
  SDL_SetWindowPosition(window, bounds.x, bounds.y);
  SDL_SetWindowSize(window, bounds.w, bounds.h);
  filledByHand = true;
}

void UseDesktopFullscreen() {
  desktopFullscreen = true;
  if (!HasWindowManager(window)) {
    FillScreenByHand();
    return;
  }
  SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// A display mode of exactly w x h that really switches the screen. Wayland switches none: SDL's
// wayland driver offers emulated modes whose buffer the compositor may show unscaled in the middle
// of the output (sway does), and under Xwayland the compositor scales them, often blurred. There
// desktop full screen with the picture fitted does better.
bool FindDisplayMode(int w, int h, SDL_DisplayMode& found) {
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  if (SDL_strcmp(VideoDriverName(), "wayland") == 0 ||
      (wayland && *wayland && SDL_strcmp(VideoDriverName(), "x11") == 0))
    return false;
  int display = SDL_GetWindowDisplayIndex(window);
  if (display < 0) display = 0;
  for (int i = 0, n = SDL_GetNumDisplayModes(display); i < n; ++i) {
    SDL_DisplayMode m;
    if (SDL_GetDisplayMode(display, i, &m) == 0 && m.w == w && m.h == h) {
      found = m;  // modes come highest refresh rate first
      return true;
    }
  }
  return false;
}

// While the window is hidden the flags only say what was asked for; once shown they say what
// the screen did.
void ConfirmFullscreen() {
  if (!fullscreenWanted || desktopFullscreen || (SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN)) return;
  SDL_PumpEvents();
  SDL_DisplayMode current;
  const int display = SDL_GetWindowDisplayIndex(window);
  const bool realMode = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN;
  if (!realMode || display < 0 || SDL_GetCurrentDisplayMode(display, &current) != 0 ||
      current.w != fullscreenW || current.h != fullscreenH) {
    UseDesktopFullscreen();
  }
}
}  // namespace

void SetFullscreen(bool fullscreen) {
  if (!window || fullscreen == fullscreenWanted) return;
  fullscreenWanted = fullscreen;
  desktopFullscreen = false;
  if (!fullscreen) {
    if (filledByHand) {
      filledByHand = false;
      SDL_SetWindowBordered(window, SDL_TRUE);
      SDL_SetWindowSize(window, windowedRect.w, windowedRect.h);
      SDL_SetWindowPosition(window, windowedRect.x, windowedRect.y);
    } else {
      SDL_SetWindowFullscreen(window, 0);
    }
    return;
  }
  SDL_GetWindowPosition(window, &windowedRect.x, &windowedRect.y);
  SDL_GetWindowSize(window, &windowedRect.w, &windowedRect.h);
  // The mode sought is the picture's size, whatever size the window was dragged to.
  fullscreenW = pictureW > 0 ? pictureW : windowedRect.w;
  fullscreenH = pictureH > 0 ? pictureH : windowedRect.h;
  SDL_DisplayMode mode;
  if (HasWindowManager(window) && FindDisplayMode(fullscreenW, fullscreenH, mode) &&
      SDL_SetWindowDisplayMode(window, &mode) == 0 &&
      SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0) {
    ConfirmFullscreen();
    return;
  }
  UseDesktopFullscreen();
}

bool IsFullscreen() {
  return fullscreenWanted;
}

void ShowMainWindow(bool show) {
  if (!window) return;
  if (show) {
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    ConfirmFullscreen();
  } else {
    SDL_HideWindow(window);
  }
}

bool MainWindowHasFocus() {
  if (!window) return false;
  Uint32 flags = SDL_GetWindowFlags(window);
  // The offscreen driver never hands out focus; a window nobody can see counts as focused.
  if (flags & SDL_WINDOW_HIDDEN) return true;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) return true;
  return (flags & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void DestroyMainWindow() {
  if (window) SDL_DestroyWindow(window);
  window = nullptr;
  fullscreenWanted = desktopFullscreen = filledByHand = false;
}

bool CreateGLContext(std::string& error) {
  if (!window) {
    error = "no window";
    return false;
  }
  if (glContext) return MakeGLContextCurrent();
  SetGameGLAttributes();
  glContext = SDL_GL_CreateContext(window);
  if (!glContext) {
    error = SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window, glContext);
  // Vsync in every mode: the game is frame-rate independent, so waiting for the retrace costs
  // nothing but spares the CPU. Adaptive where the driver has it.
  if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  return true;
}

bool MakeGLContextCurrent() {
  if (!window || !glContext) return false;
  if (SDL_GL_GetCurrentContext() == glContext && SDL_GL_GetCurrentWindow() == window) return true;
  return SDL_GL_MakeCurrent(window, glContext) == 0;
}

bool GLContextIsCurrent() {
  return glContext && SDL_GL_GetCurrentContext() == glContext;
}

void DestroyGLContext() {
  if (glContext) SDL_GL_DeleteContext(glContext);
  glContext = nullptr;
}

void SwapMainWindow() {
  if (window && glContext) SDL_GL_SwapWindow(window);
}

void DrawableSize(int& w, int& h) {
  w = h = 0;
  if (window) SDL_GL_GetDrawableSize(window, &w, &h);
}

bool PollAppEvent(AppEvent& ev) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Translate(e);
  if (pending.empty()) return false;
  ev = pending.front();
  pending.pop_front();
  return true;
}

void WaitAppEvent() {
  SDL_Event e;
  // NOTE: a signal does not wake SDL's wait (its poll restarts), so a stop signal would wait for
  // the next event, which a window without focus may never get: look a few times a second.
  while (!StopRequested()) {
    if (SDL_WaitEventTimeout(&e, 100)) {
      Translate(e);
      return;
    }
  }
}

PictureRect FitPicture(int w, int h, int aspectW, int aspectH) {
  PictureRect r;
  if (aspectW <= 0 || aspectH <= 0) aspectW = 4, aspectH = 3;
  if (static_cast<int64_t>(w) * aspectH > static_cast<int64_t>(h) * aspectW) {
    r.h = h;
    r.w = static_cast<int>(static_cast<int64_t>(h) * aspectW / aspectH);
  } else {
    r.w = w;
    r.h = static_cast<int>(static_cast<int64_t>(w) * aspectH / aspectW);
  }
  r.x = (w - r.w) / 2;
  r.y = (h - r.h) / 2;
  return r;
}

PictureRect PictureArea(int w, int h) {
  if (pictureW <= 0 || pictureH <= 0) return FitPicture(w, h);
  return FitPicture(w, h, pictureW, pictureH);
}

void VirtualFromPoint(int px, int py, const PictureRect& r, int32_t& x, int32_t& y) {
  const double w = r.w > 0 ? r.w : 1, h = r.h > 0 ? r.h : 1;
  x = static_cast<int32_t>(std::nearbyint((px - r.x) / w * 1024.0));
  y = static_cast<int32_t>(std::nearbyint((py - r.y) / h * 768.0));
}

void CursorVirtual(int32_t& x, int32_t& y) {
  int mx = 0, my = 0;
  SDL_GetMouseState(&mx, &my);
  int w = 1, h = 1, dw = 0, dh = 0;
  if (window) {
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
  }
  // The cursor comes in window units; a high-DPI drawable has more pixels than that.
  if (w <= 0 || h <= 0 || dw <= 0 || dh <= 0) {
    dw = w;
    dh = h;
  } else {
    mx = static_cast<int>(static_cast<int64_t>(mx) * dw / w);
    my = static_cast<int>(static_cast<int64_t>(my) * dh / h);
  }
  VirtualFromPoint(mx, my, PictureArea(dw, dh), x, y);
}

bool KeyTakenByWindow(int scancode) {
  return scancode >= 0 && scancode < SDL_NUM_SCANCODES && keyTaken[scancode];
}

bool TakeKeyTap(int scancode) {
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES || !keyTapped[scancode]) return false;
  keyTapped[scancode] = false;
  return true;
}

namespace {
SDL_Window* splash = nullptr;
SDL_Renderer* splashRenderer = nullptr;

// The emblem is drawn rather than stored: a dark hull plate with an ember ring and two wing
// stripes, in the game's blue and orange.
void PaintSplash(SDL_Surface* s) {
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      double fx = (x - s->w / 2.0) / (s->h / 2.0), fy = (y - s->h / 2.0) / (s->h / 2.0);
      double r = std::sqrt(fx * fx + fy * fy);
      double ring = std::exp(-std::pow((r - 0.62) / 0.09, 2.0));
      double stripe = (std::fabs(fy) < 0.12 && std::fabs(fx) > 0.8 && std::fabs(fx) < 1.9) ? 0.8 : 0.0;
      double base = 0.10 + 0.10 * (1.0 - y / static_cast<double>(s->h));
      int red = static_cast<int>(255 * std::min(1.0, base * 0.4 + ring * 1.0 + stripe * 0.4));
      int green = static_cast<int>(255 * std::min(1.0, base * 0.8 + ring * 0.55 + stripe * 0.8));
      int blue = static_cast<int>(255 * std::min(1.0, base * 1.6 + ring * 0.15 + stripe * 1.0));
      row[x] =
          SDL_MapRGB(s->format, static_cast<Uint8>(red), static_cast<Uint8>(green), static_cast<Uint8>(blue));
    }
  }
  SDL_UnlockSurface(s);
}
// Drivers without a software window surface (SDL's native Wayland driver) paint the splash
// through a renderer of its own. Its GL context is made before the game's and goes with the
// splash; ShowSplash(false) makes the game's current again.
bool PaintSplashThroughRenderer() {
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 104, 50, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!picture) return false;
  PaintSplash(picture);
  bool painted = false;
  splashRenderer = SDL_CreateRenderer(splash, -1, 0);
  if (splashRenderer) {
    if (SDL_Texture* texture = SDL_CreateTextureFromSurface(splashRenderer, picture)) {
      painted = SDL_RenderCopy(splashRenderer, texture, nullptr, nullptr) == 0;
      SDL_RenderPresent(splashRenderer);
      // The window keeps what was presented.
      SDL_DestroyTexture(texture);
    }
  }
  SDL_FreeSurface(picture);
  return painted;
}
}  // namespace

void ShowSplash(bool show) {
  if (!sdlStarted) return;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) return;
  if (!show) {
    if (splashRenderer) SDL_DestroyRenderer(splashRenderer);
    splashRenderer = nullptr;
    if (splash) SDL_DestroyWindow(splash);
    splash = nullptr;
    // Whatever the splash's window did to the current context, the game's is current again.
    MakeGLContextCurrent();
    return;
  }
  if (splash) return;
  splash = SDL_CreateWindow("Skorvane:Kalvendrith", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 104, 50,
                            SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR);
  if (!splash) return;
  // NOTE: an accelerated window surface is an SDL renderer with a GL context of its own: making it
  // rewrites the process-wide GL attributes, and destroying it leaves no context current. The
  // splash is painted in software instead; SDL reads this once, at the first window surface.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
  SDL_Surface* surface = SDL_GetWindowSurface(splash);
  if (surface) {
    PaintSplash(surface);
    SDL_UpdateWindowSurface(splash);
  } else if (!PaintSplashThroughRenderer()) {
    // Nothing to show it with: no splash rather than an empty frame.
    if (splashRenderer) SDL_DestroyRenderer(splashRenderer);
    splashRenderer = nullptr;
    SDL_DestroyWindow(splash);
    splash = nullptr;
  }
  SDL_PumpEvents();
}

void ShowCursor(bool show) {
  SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void ShowWaitCursor() {
  if (!sdlStarted) return;
  // SDL has one cursor for all its windows: the splash and the main window alike.
  if (!waitCursor) waitCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
  if (waitCursor) SDL_SetCursor(waitCursor);
  SDL_ShowCursor(SDL_ENABLE);
}

bool WaitCursorShown() {
  return waitCursor && SDL_GetCursor() == waitCursor && SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}

namespace {
// This process's children, from /proc: SDL shows its message box in a process of its own (or
// through a helper program), which is one of them.
std::set<pid_t> ChildProcesses() {
  std::set<pid_t> children;
  const pid_t self = getpid();
  DIR* proc = opendir("/proc");
  if (!proc) return children;
  while (dirent* entry = readdir(proc)) {
    const std::string name = entry->d_name;
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    FILE* stat = std::fopen(("/proc/" + name + "/stat").c_str(), "r");
    if (!stat) continue;
    char line[512] = {};
    const size_t n = std::fread(line, 1, sizeof line - 1, stat);
    std::fclose(stat);
    // "pid (name) state ppid ...": the name may hold spaces and parentheses, the last ')' ends it.
    const std::string text(line, n);
    const size_t close = text.rfind(')');
    char state = 0;
    int parent = 0;
    if (close != std::string::npos && std::sscanf(text.c_str() + close + 1, " %c %d", &state, &parent) == 2 &&
        parent == self)
      children.insert(static_cast<pid_t>(std::stoi(name)));
  }
  closedir(proc);
  return children;
}

bool UnseenDriver() {
  const std::string driver = VideoDriverName();
  return driver == "offscreen" || driver == "dummy";
}
}  // namespace

void ShowMessage(const std::string& title, const std::string& text) {
  const std::string caption = Utf8From1252(title), body = Utf8From1252(text);
  // A driver nobody sees has nobody to click the box away; SDL would try the desktop's anyway.
  if (sdlStarted && UnseenDriver()) {
    SDL_Log("%s", body.c_str());
    return;
  }
  // The box runs on a thread of its own while this one watches for a stop signal: the desktop
  // ending its session must not wait for a player who went away. The box's own process (or
  // helper program) goes with the signal; SDL's wait for it then ends.
  struct tbox {
    std::atomic<bool> done{false};
    int result = 0;
  };
  auto box = std::make_shared<tbox>();
  SDL_Window* parent = window && !(SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN) ? window : nullptr;
  const std::set<pid_t> before = ChildProcesses();
  std::thread shower([box, caption, body, parent] {
    box->result = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), body.c_str(), parent);
    box->done = true;
  });
  auto stopSeen = std::chrono::steady_clock::time_point::max();
  while (!box->done) {
    if (StopRequested()) {
      if (stopSeen == std::chrono::steady_clock::time_point::max())
        stopSeen = std::chrono::steady_clock::now();
      for (pid_t child : ChildProcesses())
        if (!before.count(child)) kill(child, SIGKILL);
      // A box drawn in this process itself cannot be closed from here: it is left to the end of
      // the process, which the shutdown brings about.
      if (std::chrono::steady_clock::now() - stopSeen > std::chrono::seconds(1)) {
        shower.detach();
        return;
      }
    }
    SDL_Delay(20);
  }
  shower.join();
  if (box->result != 0 && !StopRequested()) SDL_Log("%s", body.c_str());
}

}  // namespace plat
