// SDL2 window, GL context and event translation.
#include "platform/app.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <deque>

#include "base/text.h"

namespace plat {

namespace {
SDL_Window* window = nullptr;
SDL_GLContext glContext = nullptr;
bool sdlStarted = false;
std::deque<AppEvent> pending;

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
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                 e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        ev.type = AppEvent::FocusChange;
        pending.push_back(ev);
      }
      break;
    case SDL_KEYUP:
      if (e.key.keysym.scancode == SDL_SCANCODE_PAUSE) {
        ev.type = AppEvent::KeyUp;
        ev.virtualKey = 19;
        pending.push_back(ev);
      }
      break;
    case SDL_KEYDOWN: {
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
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return false;
  }
  SDL_InitSubSystem(SDL_INIT_JOYSTICK);
  sdlStarted = true;
  return true;
}

void AppQuit() {
  DestroyGLContext();
  DestroyMainWindow();
  if (sdlStarted) SDL_Quit();
  sdlStarted = false;
}

bool CreateMainWindow(const std::string& caption, int width, int height, bool withGL, std::string& error) {
  if (window) return true;
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (withGL) {
    flags |= SDL_WINDOW_OPENGL;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  }
  window = SDL_CreateWindow(Utf8From1252(caption).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            width, height, flags);
  if (!window) {
    error = SDL_GetError();
    return false;
  }
  return true;
}

bool HasMainWindow() {
  return window != nullptr;
}

void SetClientSize(int width, int height) {
  if (!window) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  if (w == width && h == height) return;
  if (!glContext) {
    // Before the GL context exists the window is still hidden: make it anew at the final size.
    // Some drivers (offscreen among them) keep the surface of the first size after a resize.
    Uint32 flags = SDL_GetWindowFlags(window) & (SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    std::string caption = SDL_GetWindowTitle(window);
    SDL_Window* fresh =
        SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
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

void SetFullscreen(bool fullscreen) {
  if (!window) return;
  if (fullscreen) {
    int w, h;
    SDL_GetWindowSize(window, &w, &h);
    SDL_DisplayMode want{SDL_PIXELFORMAT_UNKNOWN, w, h, 0, nullptr}, got;
    int display = SDL_GetWindowDisplayIndex(window);
    if (SDL_GetClosestDisplayMode(display < 0 ? 0 : display, &want, &got))
      SDL_SetWindowDisplayMode(window, &got);
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0)
      SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(window, 0);
  }
}

void ShowMainWindow(bool show) {
  if (!window) return;
  if (show) {
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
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
}

bool CreateGLContext(std::string& error) {
  if (!window) {
    error = "no window";
    return false;
  }
  if (glContext) return true;
  glContext = SDL_GL_CreateContext(window);
  if (!glContext) {
    error = SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window, glContext);
  if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  return true;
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
  if (SDL_WaitEventTimeout(&e, 100)) Translate(e);
}

void CursorVirtual(int32_t& x, int32_t& y) {
  int mx = 0, my = 0;
  SDL_GetMouseState(&mx, &my);
  int w = 1, h = 1;
  if (window) SDL_GetWindowSize(window, &w, &h);
  if (w <= 0) w = 1;
  if (h <= 0) h = 1;
  x = static_cast<int32_t>(std::nearbyint(static_cast<double>(mx) / w * 1024.0));
  y = static_cast<int32_t>(std::nearbyint(static_cast<double>(my) / h * 768.0));
}

namespace {
SDL_Window* splash = nullptr;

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
}  // namespace

void ShowSplash(bool show) {
  if (!sdlStarted) return;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) return;
  if (!show) {
    if (splash) SDL_DestroyWindow(splash);
    splash = nullptr;
    return;
  }
  if (splash) return;
  splash = SDL_CreateWindow("Skorvane:Kalvendrith", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 104, 50,
                            SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR);
  if (!splash) return;
  SDL_Surface* surface = SDL_GetWindowSurface(splash);
  if (surface) {
    PaintSplash(surface);
    SDL_UpdateWindowSurface(splash);
  }
  SDL_PumpEvents();
}

void ShowCursor(bool show) {
  SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void ShowMessage(const std::string& title, const std::string& text) {
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, Utf8From1252(title).c_str(),
                               Utf8From1252(text).c_str(), window) != 0) {
    SDL_Log("%s", Utf8From1252(text).c_str());
  }
}

}  // namespace plat
