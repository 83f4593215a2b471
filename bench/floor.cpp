// The floor: what no SDL + OpenGL game can go below on this machine. It starts SDL video, makes a
// hidden 1024 x 768 GL 3.3 core window and either presents one cleared frame and quits
// (`floor startup`), or fills the screen with N textured, blended full-screen quads a frame and
// prints the median frame time in milliseconds (`floor fill N [frames]`). Nothing of the game is
// linked in, so the figures are the machine's, not ours.
#include <GL/glcorearb.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

#define FLOOR_GL_FUNCS(X)                                  \
  X(PFNGLCLEARPROC, Clear)                                 \
  X(PFNGLCLEARCOLORPROC, ClearColor)                       \
  X(PFNGLVIEWPORTPROC, Viewport)                           \
  X(PFNGLENABLEPROC, Enable)                               \
  X(PFNGLBLENDFUNCPROC, BlendFunc)                         \
  X(PFNGLREADPIXELSPROC, ReadPixels)                       \
  X(PFNGLGENTEXTURESPROC, GenTextures)                     \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                     \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                       \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                 \
  X(PFNGLCREATESHADERPROC, CreateShader)                   \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                   \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                 \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                 \
  X(PFNGLATTACHSHADERPROC, AttachShader)                   \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                     \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                       \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)             \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)             \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                       \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                       \
  X(PFNGLBUFFERDATAPROC, BufferData)                       \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)     \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray) \
  X(PFNGLDRAWARRAYSPROC, DrawArrays)

#define FLOOR_DECLARE(type, name) type gl##name = nullptr;
FLOOR_GL_FUNCS(FLOOR_DECLARE)

bool LoadGl() {
  bool ok = true;
#define FLOOR_LOAD(type, name)                                               \
  gl##name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
  ok = ok && gl##name != nullptr;
  FLOOR_GL_FUNCS(FLOOR_LOAD)
  return ok;
}

int Fail(const char* what) {
  std::fprintf(stderr, "floor: %s: %s\n", what, SDL_GetError());
  return 1;
}

GLuint Shader(GLenum kind, const char* src) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  return s;
}

// N blended full-screen quads of a 256 x 256 texture, frames times; the median frame in ms. A
// one-pixel read waits for the software rasteriser, as the game's frame benchmark does.
double Fill(SDL_Window* window, int quads, int frames) {
  const char* vs =
      "#version 330 core\nlayout(location=0) in vec2 p;\nout vec2 uv;\n"
      "void main(){uv=p*0.5+0.5;gl_Position=vec4(p,0.0,1.0);}\n";
  const char* fs =
      "#version 330 core\nin vec2 uv;\nuniform sampler2D t;\nout vec4 c;\n"
      "void main(){c=texture(t,uv);}\n";
  GLuint prog = glCreateProgram();
  glAttachShader(prog, Shader(GL_VERTEX_SHADER, vs));
  glAttachShader(prog, Shader(GL_FRAGMENT_SHADER, fs));
  glLinkProgram(prog);
  glUseProgram(prog);

  std::vector<uint32_t> texels(256 * 256);
  for (size_t i = 0; i < texels.size(); ++i) texels[i] = 0x80000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 256, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());

  const float strip[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
  GLuint vao = 0, vbo = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof strip, strip, GL_STATIC_DRAW);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glEnableVertexAttribArray(0);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  std::vector<double> ms;
  uint32_t pixel = 0;
  for (int f = 0; f < frames; ++f) {
    auto t0 = std::chrono::steady_clock::now();
    glClear(GL_COLOR_BUFFER_BIT);
    for (int q = 0; q < quads; ++q) glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    SDL_GL_SwapWindow(window);
    glReadPixels(0, 0, 1, 1, GL_BGRA, GL_UNSIGNED_BYTE, &pixel);
    auto t1 = std::chrono::steady_clock::now();
    if (f >= frames / 10) ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  return ms.empty() ? 0 : ms[ms.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "startup";
  if (mode != "startup" && mode != "fill") {
    std::fprintf(stderr, "usage: floor startup | floor fill QUADS [FRAMES]\n");
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("SDL_Init");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1024, 768,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) return Fail("SDL_CreateWindow");
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) return Fail("SDL_GL_CreateContext");
  if (!LoadGl()) return Fail("GL entry points");
  SDL_GL_SetSwapInterval(0);
  glViewport(0, 0, 1024, 768);
  glClearColor(0, 0, 0, 1);

  int status = 0;
  if (mode == "startup") {
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
  } else {
    int quads = argc > 2 ? std::atoi(argv[2]) : 3;
    int frames = argc > 3 ? std::atoi(argv[3]) : 300;
    if (quads < 0 || frames < 1) {
      std::fprintf(stderr, "floor: QUADS >= 0 and FRAMES >= 1\n");
      status = 2;
    } else {
      std::printf("%.4f\n", Fill(window, quads, frames));
    }
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return status;
}
