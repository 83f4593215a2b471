// The X11 questions SDL leaves open: whether a window manager runs.
#include "platform/window_system.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace plat {

// A conforming window manager names its check window on the root window (EWMH); without the
// property no manager runs.
bool HasWindowManager(SDL_Window* window) {
  if (!window) return true;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
    return true;
  Display* display = info.info.x11.display;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                        &type, &format, &items, &after, &data);
  const bool found = status == Success && type == XA_WINDOW && format == 32 && items == 1 && data &&
                     *reinterpret_cast<Window*>(data) != None;
  if (data) XFree(data);
  return found;
}

}  // namespace plat
