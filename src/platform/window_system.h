// What the desktop around the main window does for it, asked of the window system itself where
// SDL does not say.
#pragma once
#include <SDL.h>

namespace plat {

// False only where it is known that no window manager runs (an X server without one): nobody
// then resizes a window for full screen. Other drivers count as managed.
bool HasWindowManager(SDL_Window* window);

}  // namespace plat
