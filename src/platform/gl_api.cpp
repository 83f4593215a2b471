// Run-time loading of the GL entry points through SDL.
#include "platform/gl_api.h"

#include <SDL.h>

namespace plat {

GlApi gl;

bool LoadGlApi(std::string& error) {
  // Loaded into a local table first: on failure the global gl keeps what it held before.
  GlApi loaded;
  std::string missing;
// Doesn't stop at the first null pointer, so the error names the absent functions together,
// separated by commas.
#define SKORVANE_GL_LOAD(type, name)                                       \
  loaded.name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
  if (!loaded.name) missing += (missing.empty() ? "gl" : ", gl") + std::string(#name);
  SKORVANE_GL_FUNCS(SKORVANE_GL_LOAD)
#undef SKORVANE_GL_LOAD
  if (!missing.empty()) {
    error = "OpenGL functions missing: " + missing;
    return false;
  }
  gl = loaded;
  return true;
}

}  // namespace plat
