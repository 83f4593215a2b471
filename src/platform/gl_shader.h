// The one program that draws every quad of the GL device: all five blend families in one shader,
// told apart per vertex.
#pragma once
#include <string>

#include "platform/gl_api.h"

namespace plat {

// Compiles and links the quad program in the current context; 0 with the reason in error. Its
// attribute locations (0 position, 1 colour, 2 uv, 3 factor and family, 4 texture rectangle) are
// the vertex layout of gl_batch.h; its uniforms are uTex (the sampler) and uMap (virtual screen to
// clip space).
GLuint BuildQuadProgram(std::string& error);

}  // namespace plat
